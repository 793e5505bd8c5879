#include "game/scenes/GameplayGhost.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "game/content/CarVisual.h"
#include "game/garage/CarPaint.h"
#include "game/level/CustomCourseSlot.h"
#include "game/level/GamePlay.h"
#include "game/level/GhostCar.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"
#include "game/replay/AuthorRuns.h"
#include "game/replay/GhostLoad.h"
#include "game/replay/ReplayStore.h"
#include "game/settings/CarTable.h"
#include "game/settings/GhostSettings.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/UiPalette.h"
#include "game/trial/ProgressBar.h"
#include "game/trial/ResultsPanel.h"
#include "game/trial/TrialRun.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>
#include <utility>

namespace game::gameplay {
namespace {

// A cool glass look: the car's shape and a hint of its paint, the course showing through.
constexpr glm::vec4 kGhostTint{0.55f, 0.8f, 1.0f, 1.0f};
constexpr float kGhostOpacity = 0.4f;

std::shared_ptr<engine::Material> ghostMaterial(const glm::vec4& color, const glm::vec3& glow) {
    auto m = std::make_shared<engine::Material>(glm::vec4(glm::vec3(color), kGhostOpacity), "Ghost");
    m->setColor("_EmissionColor", glm::vec4(glow, 1.0f));
    m->transparent = true;
    m->castsShadows = false;
    m->gloss = 0.6f;
    return m;
}

// Asks for the level's author run on the main thread, once the scene runs.
class AuthorRunRequest : public engine::Component {
public:
    int level = 0;
    void start() override { engine().system<AuthorRuns>().request(level); }
};

int modelOf(int car) {
    const std::vector<vehicle::CarSettings> table = loadCarTable();
    const auto index = static_cast<std::size_t>(car - 1);
    return index < table.size() ? table[index].model : car - 1;
}

}  // namespace

std::filesystem::path ghostReplayPath(int level, std::uint64_t customDigest) {
    const GhostSettings settings = GhostSettings::stored();
    if (!settings.on) {
        return {};
    }
    if (level == 0) {
        return bestReplayPath(0, customDigest);  // a custom course keeps no author run
    }
    return settings.source == GhostSource::Author ? authorReplayPath(level) : bestReplayPath(level);
}

engine::Object* addGhost(engine::Scene& scene, trial::TrialRun& run, int level) {
    const bool newBest = std::exchange(GhostCar::nextRunRacesBest, false);
    const CustomCourseSlot* custom = playedCustomCourse(scene.engine());
    const std::uint64_t digest = custom != nullptr ? custom->digest : 0;
    const std::filesystem::path path = newBest ? bestReplayPath(level, digest) : ghostReplayPath(level, digest);
    if (!newBest && !GhostSettings::stored().on) {
        return nullptr;
    }
    std::string why;
    std::optional<GhostTrack> track = loadGhost(path, level, why, digest);
    if (!track) {
        engine::Log::info("ghost", "level {}: no ghost: {}", level, why);
        // None kept, or one of another course or game version: the author's run is made afresh.
        if (!newBest && !path.empty() && path == authorReplayPath(level)) {
            // The builder may run on a worker thread: the request is made from the scene's first frame.
            scene.createObject("AuthorRunRequest").add<AuthorRunRequest>().level = level;
        }
        return nullptr;
    }
    const int car = track->car();
    const glm::vec4 paint = CarPaint::of(scene.engine()).bodyMaterials()[static_cast<std::size_t>(car - 1)]->getColor(
        "_EmissionColor", defaultCarPaint(modelOf(car)));
    CarMaterials materials;
    materials.body = ghostMaterial(kGhostTint, glm::mix(glm::vec3(paint), glm::vec3(kGhostTint), 0.5f) * 0.6f);
    materials.trim = ghostMaterial(kGhostTint, glm::vec3(kGhostTint) * 0.25f);
    materials.lights = materials.trim;
    materials.tyre = materials.trim;
    materials.rim = materials.trim;

    engine::Object& ghost = scene.createObject("Ghost");
    addCarVisual(scene, &ghost, carModel(modelOf(car)), materials, ProfileStore::readInt(ProfileKeys::kRim));
    auto shared = std::make_shared<const GhostTrack>(std::move(*track));
    auto& driver = ghost.add<GhostCar>();
    driver.track = shared;
    driver.materials = {materials.body, materials.trim};
    driver.opacity = kGhostOpacity;
    run.ghost = shared;
    // The HUD is built by now (its hooks have not run, so it is found by its path).
    engine::Object* progress = scene.findPath("HUD/Progress");
    if (auto* bar = progress != nullptr ? progress->get<trial::ProgressBar>() : nullptr) {
        bar->ghost = &ghost;  // the bar's second marker follows the ghost rather than the record
    }
    engine::Log::info("ghost", "level {}: the ghost of car {} drives along ({:.2f} s)", level, car, shared->finishTime());
    return &ghost;
}

void addGhostResults(engine::Object& complete, trial::ResultsPanel& results, GamePlay& run) {
    engine::Scene& s = complete.scene();
    if (engine::Object* account = complete.findChild("Results")) {
        results.ghost = &ui::label(s, "Ghost", account, {0.0f, -258.0f}, {480.0f, 30.0f}, "", 22.0f, palette::kChoice);
    }
    // Under the run's account, left of "WATCH REPLAY".
    auto& race = ui::button(s, "RaceGhost", &complete, {178.0f, 42.0f}, {256.0f, 56.0f}, "RACE THE NEW GHOST",
                            palette::kGo, 19.0f);
    race.onClick.push_back([&run] {
        GhostCar::nextRunRacesBest = true;
        run.QuickRetry();
    });
    race.object().setActive(false);
    results.raceGhost = &race.object();
}

}  // namespace game::gameplay
