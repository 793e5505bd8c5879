#include "game/scenes/Courses.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/scenes/CourseBuilder.h"
#include "game/course/CourseReader.h"
#include "game/course/CourseTrack.h"
#include "game/scenes/CourseHooks.h"
#include "game/settings/GameSettings.h"
#include "game/scenes/IntroFlyover.h"
#include "game/scenes/Ship.h"

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <optional>

namespace game {
namespace {

using Json = nlohmann::json;

template <typename T>
std::vector<T> readList(const Json& section, const char* key, std::size_t minSize, const T& fill,
                        const std::function<T(int)>& defaultOf) {
    std::vector<T> out;
    const auto it = section.find(key);
    if (it != section.end() && it->is_array()) {
        for (const Json& v : *it) {
            try {
                out.push_back(v.get<T>());
            } catch (const Json::exception&) {
                engine::Log::error("levels", "game.json: level.{} holds {}, which is not the right type; using {}", key,
                                   v.dump(), Json(fill).dump());
                out.push_back(fill);
            }
        }
    } else if (it != section.end()) {
        engine::Log::error("levels", "game.json: level.{} must be a list", key);
    }
    if (out.size() < minSize) {
        if (it != section.end()) {
            engine::Log::warn("levels", "game.json: level.{} has {} entries, {} expected; the rest are defaults", key,
                              out.size(), minSize);
        }
        for (std::size_t i = out.size(); i < minSize; ++i) {
            out.push_back(defaultOf(static_cast<int>(i)));
        }
    }
    return out;
}

// A level's share of camera views, as the settings number them.
std::optional<int> plannedViews(const LevelSettings& s, int level) {
    const std::size_t i = static_cast<std::size_t>(level - 1);
    if (i >= s.AssignCamviews.size()) {
        return std::nullopt;
    }
    const int next = i + 1 < s.AssignCamviews.size() ? s.AssignCamviews[i + 1]
                                                     : static_cast<int>(s.CamViewsString.size());
    return next - s.AssignCamviews[i];
}

std::string agreementErrors(const CourseDesc& course, const std::filesystem::path& file) {
    const LevelSettings& s = levelSettings();
    const std::string name = (file.parent_path().filename() / file.filename()).string();
    std::string out;
    const int views = camViewCount(course);
    const auto planned = plannedViews(s, course.level);
    if (planned && *planned != views) {
        out += fmt::format("{}: items: {} camera views, but game.json's level.AssignCamviews gives level {} {} "
                           "(views {} to {})",
                           name, views, course.level, *planned, s.AssignCamviews[static_cast<std::size_t>(course.level - 1)] + 1,
                           s.AssignCamviews[static_cast<std::size_t>(course.level - 1)] + *planned);
    }
    const int first = s.AssignCamviews[static_cast<std::size_t>(course.level - 1)];
    if (first + views > static_cast<int>(s.CamViewsString.size())) {
        if (!out.empty()) {
            out += '\n';
        }
        out += fmt::format("{}: items: camera view {} has no entry in game.json's level.CamViewsString ({} entries)",
                           name, first + views, s.CamViewsString.size());
    }
    // Views written with their number must be the numbers the settings give them.
    int v = first;
    for (const ItemDesc& item : course.items) {
        if (item.kind != "camView") {
            continue;
        }
        ++v;
        if (item.view != 0 && item.view != v) {
            if (!out.empty()) {
                out += '\n';
            }
            out += fmt::format("{}: item {} (camView): field \"view\": is {}, but game.json's level.AssignCamviews "
                               "makes it {}",
                               name, item.index, item.view, v);
            break;
        }
    }
    return out;
}

}  // namespace

const LevelSettings& levelSettings() {
    static const LevelSettings settings = [] {
        const Json& section = gameSection("level");
        LevelSettings s;
        const std::size_t n = kLevelCount;
        s.leveltime = readList<float>(section, "leveltime", n, 120.0f, [](int) { return 120.0f; });
        s.AssignCamviews = readList<int>(section, "AssignCamviews", n, 0, [](int i) { return 4 * i; });
        s.CamViewsString = readList<std::string>(section, "CamViewsString", 0, "",
                                                 [](int i) { return fmt::format("cam{}", i + 1); });
        s.Levels = readList<std::string>(section, "Levels", n, "", [](int i) { return fmt::format("Course{:02}", i + 1); });
        s.StartScenes = readList<std::string>(section, "StartScenes", n, "",
                                              [](int i) { return fmt::format("Intro{:02}", i + 1); });
        return s;
    }();
    return settings;
}

std::filesystem::path courseFile(int level) { return dataDirectory() / "levels" / fmt::format("{:02}.json", level); }

CourseCheck validateCourseFile(const std::filesystem::path& file) {
    const CourseLoad load = loadCourseFile(file);
    if (!load.ok()) {
        return {false, load.errorText()};
    }
    const std::string disagreement = agreementErrors(*load.course, file);
    return {disagreement.empty(), disagreement};
}

void registerCourses(engine::Engine& engine) {
    engine::Resources& resources = engine.resources();
    resources.registerPrefab("ship", [](engine::Scene& scene, engine::Object* parent) { return buildShip(scene, parent); });

    // Made here, on the main thread, so that builds off it only read them.
    const CourseDecorators* decorators = &engine.system<CourseDecorators>();
    const LevelSettings& settings = levelSettings();
    for (int level = 1; level <= kLevelCount; ++level) {
        const std::filesystem::path file = courseFile(level);
        const std::size_t i = static_cast<std::size_t>(level - 1);
        if (!std::filesystem::exists(file)) {
            engine::Log::warn("levels", "levels/{:02}.json is not there; level {} cannot be played", level, level);
            continue;
        }
        CourseLoad load = loadCourseFile(file);
        std::string problems = load.ok() ? agreementErrors(*load.course, file) : load.errorText();
        if (!problems.empty()) {
            engine::Log::error("levels", "level {} is not registered; its file has problems:", level);
            std::size_t start = 0;
            while (start < problems.size()) {
                const std::size_t end = problems.find('\n', start);
                engine::Log::error("levels", "{}", problems.substr(start, end == std::string::npos ? end : end - start));
                start = end == std::string::npos ? problems.size() : end + 1;
            }
            continue;
        }
        auto assets = std::make_shared<CourseAssets>(std::move(*load.course), settings.Levels[i], settings.AssignCamviews[i]);
        auto poses = std::make_shared<const std::vector<IntroPose>>(introPoses(
            *assets->course(), *assets->path(), courseStartDistance(*assets->course(), *assets->path())));
        resources.registerPrefab(settings.Levels[i], [assets, decorators](engine::Scene& scene, engine::Object* parent) {
            return buildCourse(scene, parent, *assets, decorators);
        });
        const std::string introName = settings.StartScenes[i];
        resources.registerPrefab(introName, [assets, poses, introName](engine::Scene& scene, engine::Object* parent) {
            return buildIntro(scene, parent, introName, *poses, assets->course()->intro);
        });
        engine::Log::info("levels", "level {}: \"{}\" registered as {} and {} ({} pieces, {} items, {:.0f} m)", level,
                          assets->course()->title, settings.Levels[i], introName, assets->course()->pieces.size(),
                          assets->course()->items.size(), assets->path()->length());
    }
}

}  // namespace game
