/*
 * Registers a console command that edits the stored ghost settings and answers with JSON. The
 * handler loads the settings, applies at most one word and saves them, then adds live data if the
 * active scene has a ghost with a track. It does not touch that ghost, so a reply can show a new
 * choice beside a car still driving under the old one.
 */
#include "game/level/GhostAutomation.h"

#include "engine/core/Automation.h"
#include "engine/core/CommandContext.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/level/GhostCar.h"
#include "game/settings/GhostSettings.h"
#include "game/trial/TrialRun.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace game {
namespace {

using engine::AutomationResult;
using Json = nlohmann::json;

constexpr const char* kUsage = "ghost [on|off|best|author]";

// ghost [on|off|best|author]: stores the choice (the next run drives with it), then says what is
// stored and what the running scene's ghost is doing.
AutomationResult ghost(engine::CommandContext& context, const std::vector<std::string>& args) {
    GhostSettings settings = GhostSettings::stored();
    if (!args.empty()) {
        const std::string& word = args[0];
        // The switch and the source change independently: choosing a source after "off" leaves the
        // ghost off.
        if (word == "on" || word == "off") {
            settings.on = word == "on";
        } else if (const std::optional<GhostSource> source = ghostSourceFrom(word)) {
            settings.source = *source;
        } else {
            // Returns before the store, so an unknown word leaves the saved settings unchanged.
            return AutomationResult::fail(std::string("usage: ") + kUsage);
        }
        settings.store();
    }
    Json result = {{"on", settings.on}, {"source", std::string(ghostSourceName(settings.source))}, {"driving", false}};
    const engine::Scene* scene = context.engine().activeScene();
    const GhostCar* car = scene != nullptr ? scene->findComponent<GhostCar>() : nullptr;
    // Without a tracked ghost the reply holds just the two settings and driving = false.
    if (car != nullptr && car->track != nullptr) {
        const glm::vec3 p = car->transform().position();
        result["driving"] = car->object().activeInHierarchy();
        result["car"] = car->track->car();
        result["finish"] = car->track->finishTime();
        result["runTime"] = car->runTime();
        result["position"] = {p.x, p.y, p.z};
    }
    return AutomationResult::ok(result);
}

}  // namespace

void registerGhostAutomation(engine::Automation& a) {
    // A repeated registration keeps the command already there.
    if (a.command("ghost") == nullptr) {
        a.addCommand("ghost", kUsage, 0, 1, ghost);
    }
}

}  // namespace game
