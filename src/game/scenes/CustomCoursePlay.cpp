/*
 * Makes a custom course file playable as level number 0. registerCustomCourse reads the file,
 * fills the engine's CustomCourseSlot and registers a course and an intro prefab under two fixed
 * names; startCustomCourse does the same and then enters gameplay. The file is read before
 * anything is written, so a refused one leaves the slot and the prefabs as they were.
 */
#include "game/scenes/CustomCoursePlay.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/course/CoursePath.h"
#include "game/course/CourseTrack.h"
#include "game/editor/CustomCourses.h"
#include "game/level/CustomCourseSlot.h"
#include "game/level/LevelAutomation.h"
#include "game/scenes/CourseBuilder.h"
#include "game/scenes/CourseHooks.h"
#include "game/scenes/IntroFlyover.h"

#include <fmt/format.h>

#include <cmath>
#include <memory>

namespace game {

float customTimeLimit(const CourseDesc& course) {
    if (course.timeLimit > 0.0f) {
        return course.timeLimit;
    }
    // The path is built only when the course brings no limit of its own, as its length is needed
    // for the default finish.
    const CoursePath path(course);
    float start = kDefaultStartDistance;
    float finish = path.length();
    // Only items placed by distance count here; otherwise the default start and the path's end
    // stay in use.
    for (const ItemDesc& item : course.items) {
        if (item.kind == "start" && !item.place.absolute) {
            start = item.place.at;
        } else if (item.kind == "finish" && !item.place.absolute) {
            finish = item.place.at;
        }
    }
    // Over 620 m this gives 15 + 51.7 = 66.7 s, which the next line rounds up to 70 s. A finish
    // before the start counts as 0 m, so the result is never below 15 s.
    const float seconds = 15.0f + std::max(0.0f, finish - start) / 12.0f;
    return 5.0f * std::ceil(seconds / 5.0f);
}

bool startCustomCourse(engine::Engine& engine, const std::filesystem::path& file, int car, std::string& error) {
    // Checked before the file is registered, so that a wrong car number changes nothing.
    if (car < 1 || car > 10) {
        error = fmt::format("car {} does not exist: cars are 1 to 10", car);
        return false;
    }
    if (!registerCustomCourse(engine, file, error)) {
        return false;
    }
    enterGameplay(engine, 0, car);
    return true;
}

bool registerCustomCourse(engine::Engine& engine, const std::filesystem::path& file, std::string& error) {
    editor::CustomCourse read = editor::readCustomCourse(file);
    if (!read.ok()) {
        error = read.error;
        return false;
    }
    CustomCourseSlot& slot = engine.system<CustomCourseSlot>();
    slot.active = true;
    slot.file = file;
    slot.title = read.name;
    slot.digest = read.digest;
    // Must come before the course is moved into the assets below, because it reads the course's
    // items and path.
    slot.timeLimit = customTimeLimit(*read.course);

    const CourseDecorators* decorators = &engine.system<CourseDecorators>();
    // The 0 stands where a level passes its AssignCamviews entry: a custom course has no earlier
    // levels whose views must be skipped.
    auto assets = std::make_shared<CourseAssets>(std::move(*read.course), kCustomCourseResource, 0);
    auto poses = std::make_shared<const std::vector<IntroPose>>(introPoses(
        *assets->course(), *assets->path(), courseStartDistance(*assets->course(), *assets->path())));
    // Both prefabs hold the assets by shared pointer, so the course outlives this function and
    // stays until the last prefab using it is dropped.
    engine.resources().registerPrefab(kCustomCourseResource, [assets, decorators](engine::Scene& scene, engine::Object* parent) {
        return buildCourse(scene, parent, *assets, decorators);
    });
    engine.resources().registerPrefab(kCustomIntroResource, [assets, poses](engine::Scene& scene, engine::Object* parent) {
        return buildIntro(scene, parent, kCustomIntroResource, *poses, assets->course()->intro);
    });
    engine::Log::info("levels", "custom course \"{}\" ({}) registered: {} pieces, {} items, {:.0f} m, {:.0f} s on the clock",
                      slot.title, file.string(), assets->course()->pieces.size(), assets->course()->items.size(),
                      assets->path()->length(), slot.timeLimit);
    return true;
}

}  // namespace game
