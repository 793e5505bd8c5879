/*
 * Reads the level settings and the level files, and turns each good file into two prefabs, one for
 * the course and one for its intro. The settings are cached on first use, and each file is checked
 * on its own and then against them. registerCourses runs readCourse for the levels side by side,
 * then walks the results in level order to register and log them. The outcome stays in two tables,
 * one atomic and one behind a mutex, which courseRefused and registeredCourse read from other
 * threads.
 */
#include "game/scenes/Courses.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SideBySide.h"
#include "game/scenes/CourseBuilder.h"
#include "game/course/CourseReader.h"
#include "game/course/CourseTrack.h"
#include "game/scenes/CourseHooks.h"
#include "game/settings/GameSettings.h"
#include "game/trial/CourseDigest.h"
#include "game/scenes/IntroFlyover.h"
#include "game/scenes/Ship.h"

#include <fmt/format.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace game {
namespace {

using Json = nlohmann::json;

// One list of game.json's "level" section. An entry that fails `valid` (or does not convert to T)
// refuses the whole list, as does a per-level list longer than there are levels (`maxSize`):
// the built-in list is used, logged with the field. A short list is filled with defaults.
template <typename T>
std::vector<T> readList(const Json& section, const char* key, std::size_t minSize, std::size_t maxSize,
                        const std::function<bool(const Json&)>& valid, const std::function<T(int)>& defaultOf) {
    std::vector<T> out;
    const auto it = section.find(key);
    bool refused = false;
    // Refusing a list drops the entries already read, so the fill below makes all of it from
    // defaults. The `refused` flag keeps the warning about a short list from following the error.
    auto builtIn = [&](const std::string& why) {
        refused = true;
        engine::Log::error("levels", "game.json: level.{}{}; using the built-in list", key, why);
        out.clear();
    };
    if (it != section.end() && it->is_array()) {
        if (it->size() > maxSize) {
            builtIn(fmt::format(" has {} entries, but there are only {} levels", it->size(), maxSize));
        } else {
            for (std::size_t k = 0; k < it->size(); ++k) {
                const Json& v = (*it)[k];
                if (!valid(v)) {
                    // The offending value is cut to 80 characters, as an entry may be a whole
                    // nested object.
                    builtIn(fmt::format("[{}] = {} is not a valid entry", k, v.dump().substr(0, 80)));
                    break;
                }
                out.push_back(v.get<T>());
            }
        }
    } else if (it != section.end()) {
        engine::Log::error("levels", "game.json: level.{} must be a list", key);
    }
    // An absent key arrives here with an empty list and is filled without a warning. A list with
    // entries to spare, which only CamViewsString may have, is left as it is.
    if (out.size() < minSize) {
        if (it != section.end() && !refused) {
            engine::Log::warn("levels", "game.json: level.{} has {} entries, {} expected; the rest are defaults", key,
                              out.size(), minSize);
        }
        // Starts at the first missing index, so each default fits its own place: an AssignCamviews
        // of two entries goes on with 8, 12, 16 and so on.
        for (std::size_t i = out.size(); i < minSize; ++i) {
            out.push_back(defaultOf(static_cast<int>(i)));
        }
    }
    return out;
}

// A time limit: positive, finite and within an hour (no level is driven for longer).
bool isTimeLimit(const Json& v) { return v.is_number() && v.get<double>() > 0.0 && v.get<double>() <= 3600.0; }
// The check reads 64 bits and stops at 10000, so the later conversion to int cannot overflow.
bool isViewIndex(const Json& v) {
    return v.is_number_integer() && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() <= 10000;
}
bool isName(const Json& v) { return v.is_string(); }

// A level's share of camera views, as the settings number them.
std::optional<int> plannedViews(const LevelSettings& s, int level) {
    // A level of 0 or less wraps round to a huge index here and so takes the same way out as one
    // past the end.
    const std::size_t i = static_cast<std::size_t>(level - 1);
    if (i >= s.AssignCamviews.size()) {
        return std::nullopt;
    }
    // A level's share is the gap to the next level's entry; the last level takes what is left of
    // CamViewsString. With the built-in lists level 3 has 12 - 8 = 4 views and level 10 has 40 -
    // 36 = 4.
    const int next = i + 1 < s.AssignCamviews.size() ? s.AssignCamviews[i + 1]
                                                     : static_cast<int>(s.CamViewsString.size());
    return next - s.AssignCamviews[i];
}

// Compares a loaded course with the settings in three steps: its number of camera views, whether
// the names reach far enough, and the numbers written on the views. Each step adds its own line,
// with newlines only between lines, because registerCourses splits the text there. An empty result
// means agreement.
std::string agreementErrors(const CourseDesc& course, const std::filesystem::path& file) {
    const LevelSettings& s = levelSettings();
    // Keeps the folder and the file name only, such as "levels/03.json", so that messages do not
    // depend on where the data lies.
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
    // The views of all earlier levels, which is also the zero-based index of this course's first
    // view in CamViewsString.
    const int first = s.AssignCamviews[static_cast<std::size_t>(course.level - 1)];
    // Tested apart from the count above, since names can run out for the last views: with first =
    // 36, 5 views and 40 names, view 41 is reported.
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
        // Counts before comparing, because written view numbers start at 1 over the whole game:
        // with first = 8 the course's first camView must be 9.
        ++v;
        // A view of 0 is taken as not numbered; it still counts, but is not compared.
        if (item.view != 0 && item.view != v) {
            if (!out.empty()) {
                out += '\n';
            }
            out += fmt::format("{}: item {} (camView): field \"view\": is {}, but game.json's level.AssignCamviews "
                               "makes it {}",
                               name, item.index, item.view, v);
            // One wrong number usually shifts those after it too, so only the first is reported.
            break;
        }
    }
    return out;
}

// Written on the main thread by registerCourses, read by the menu builder on the loader thread.
std::array<std::atomic<bool>, kLevelCount> refusedLevels{};
// Guards `registered`, whose entries hold a string and so cannot be plain atomics like the flags
// above.
std::mutex registeredMutex;
std::array<RegisteredCourse, kLevelCount> registered{};

}  // namespace

// A level outside 1 to kLevelCount counts as not refused, and so does every level until
// registerCourses has set its flag.
bool courseRefused(int level) {
    return level >= 1 && level <= kLevelCount && refusedLevels[static_cast<std::size_t>(level - 1)].load();
}

RegisteredCourse registeredCourse(int level) {
    if (level < 1 || level > kLevelCount) {
        return {};
    }
    // The entry is copied while the lock is held, so the caller's title stays valid if
    // registerCourses writes the table again.
    std::lock_guard lock(registeredMutex);
    return registered[static_cast<std::size_t>(level - 1)];
}

LevelSettings readLevelSettings(const Json& section) {
    LevelSettings s;
    const std::size_t n = kLevelCount;
    s.leveltime = readList<float>(section, "leveltime", n, n, isTimeLimit, [](int) { return 120.0f; });
    // The defaults 0, 4, 8 up to 36 give four views to each level. Changing this step means
    // changing the 4 * n below with it, or the built-in lists no longer agree.
    s.AssignCamviews = readList<int>(section, "AssignCamviews", n, n, isViewIndex, [](int i) { return 4 * i; });
    // As many views as the built-in AssignCamviews gives out, so the built-in lists agree.
    s.CamViewsString = readList<std::string>(section, "CamViewsString", 4 * n, 10000, isName,
                                             [](int i) { return fmt::format("cam{}", i + 1); });
    s.Levels = readList<std::string>(section, "Levels", n, n, isName,
                                     [](int i) { return fmt::format("Course{:02}", i + 1); });
    s.StartScenes = readList<std::string>(section, "StartScenes", n, n, isName,
                                          [](int i) { return fmt::format("Intro{:02}", i + 1); });
    return s;
}

const LevelSettings& levelSettings() {
    // C++ makes this initialisation happen once even when threads race for it; after that the
    // settings are only read, so the side-by-side checks share them without a lock.
    static const LevelSettings settings = readLevelSettings(gameSection("level"));
    return settings;
}

std::filesystem::path courseFile(int level) { return dataDirectory() / "levels" / fmt::format("{:02}.json", level); }

CourseCheck validateCourseFile(const std::filesystem::path& file) {
    const CourseLoad load = loadCourseFile(file);
    if (!load.ok()) {
        return {false, load.errorText()};
    }
    // Agreement can be checked only now, because a file that failed to load may have no course to
    // compare.
    const std::string disagreement = agreementErrors(*load.course, file);
    return {disagreement.empty(), disagreement};
}

namespace {

// What registering one level needs from its file, read and checked off the main thread.
struct CourseReading {
    // Tells a missing file from a refused one: `problems` is empty for both a missing file and a
    // good one.
    bool present = false;
    std::string problems;  // the file's errors, one a line; empty when it is good
    std::string title;
    std::uint64_t digest = 0;
    // Set only when the file is present and without problems, as are the title, the digest and the
    // poses.
    std::shared_ptr<CourseAssets> assets;
    std::shared_ptr<const std::vector<IntroPose>> poses;
};

// Does the work for one level without touching shared state: it reads the file and the settings
// and returns all it found. Logging and registering are left to registerCourses, which keeps the
// log in level order.
CourseReading readCourse(int level, const LevelSettings& settings) {
    CourseReading r;
    const std::filesystem::path file = courseFile(level);
    r.present = std::filesystem::exists(file);
    if (!r.present) {
        return r;
    }
    CourseLoad load = loadCourseFile(file);
    r.problems = load.ok() ? agreementErrors(*load.course, file) : load.errorText();
    if (!r.problems.empty()) {
        return r;
    }
    const std::size_t i = static_cast<std::size_t>(level - 1);
    // Copied before the course is moved into the assets below; afterwards load.course must not be
    // read.
    r.title = load.course->title;
    r.digest = trial::courseDigest(file);
    r.assets = std::make_shared<CourseAssets>(std::move(*load.course), settings.Levels[i], settings.AssignCamviews[i],
                                              std::move(load.path));
    // Works from the course and path now held by the assets, since both have been moved out of
    // `load`. The poses are computed once here and shared by each build of the intro.
    r.poses = std::make_shared<const std::vector<IntroPose>>(introPoses(
        *r.assets->course(), *r.assets->path(), courseStartDistance(*r.assets->course(), *r.assets->path())));
    return r;
}

}  // namespace

// Runs in two phases: the files are read in parallel, then the results are handled one level at a
// time on the calling thread. A missing or refused file ends only its own level's turn, and the
// others are still registered.
void registerCourses(engine::Engine& engine) {
    engine::Resources& resources = engine.resources();
    resources.registerPrefab("ship", [](engine::Scene& scene, engine::Object* parent) { return buildShip(scene, parent); });

    // Made here, on the main thread, so that builds off it only read them.
    const CourseDecorators* decorators = &engine.system<CourseDecorators>();
    const LevelSettings& settings = levelSettings();
    // The files are read and checked side by side (each on its own), then registered and logged
    // in level order as one after another would.
    std::array<CourseReading, kLevelCount> readings;
    // Each task writes only its own slot of `readings`, so no lock is needed. The loop below
    // relies on all tasks being done when this call returns.
    engine::runSideBySide(readings.size(), [&](std::size_t i) { readings[i] = readCourse(static_cast<int>(i) + 1, settings); });
    for (int level = 1; level <= kLevelCount; ++level) {
        const std::size_t i = static_cast<std::size_t>(level - 1);
        CourseReading& r = readings[i];
        {
            std::lock_guard lock(registeredMutex);
            // Cleared first, so a level that is skipped below shows an empty title and digest 0
            // even if an earlier call had registered it.
            registered[i] = {};
        }
        if (!r.present) {
            engine::Log::warn("levels", "levels/{:02}.json is not there; level {} cannot be played", level, level);
            refusedLevels[i] = true;
            continue;
        }
        const std::string& problems = r.problems;
        if (!problems.empty()) {
            engine::Log::error("levels", "level {} is not registered and cannot be played; its file levels/{:02}.json is refused:",
                               level, level);
            refusedLevels[i] = true;
            // Logs each line of the problems as an entry of its own: "a\nb" gives "a", then "b",
            // and a newline at the very end adds no empty entry.
            std::size_t start = 0;
            while (start < problems.size()) {
                const std::size_t end = problems.find('\n', start);
                engine::Log::error("levels", "{}", problems.substr(start, end == std::string::npos ? end : end - start));
                start = end == std::string::npos ? problems.size() : end + 1;
            }
            continue;
        }
        // Resets the flag for a level that an earlier call may have refused.
        refusedLevels[i] = false;
        {
            std::lock_guard lock(registeredMutex);
            registered[i] = {r.title, r.digest};
        }
        // Takes the pointers out of `readings`, which is gone when this function returns; the
        // prefabs below hold their own copies.
        std::shared_ptr<CourseAssets> assets = std::move(r.assets);
        std::shared_ptr<const std::vector<IntroPose>> poses = std::move(r.poses);
        // The captured shared pointer keeps the course alive as long as the prefab exists.
        // `decorators` is a plain pointer, so the engine's system must outlive each build that
        // uses it.
        resources.registerPrefab(settings.Levels[i], [assets, decorators](engine::Scene& scene, engine::Object* parent) {
            return buildCourse(scene, parent, *assets, decorators);
        });
        const std::string introName = settings.StartScenes[i];
        // Shares the assets with the course prefab, so the course and its intro come from the same
        // reading of the file.
        resources.registerPrefab(introName, [assets, poses, introName](engine::Scene& scene, engine::Object* parent) {
            return buildIntro(scene, parent, introName, *poses, assets->course()->intro);
        });
        engine::Log::info("levels", "level {}: \"{}\" registered as {} and {} ({} pieces, {} items, {:.0f} m)", level,
                          assets->course()->title, settings.Levels[i], introName, assets->course()->pieces.size(),
                          assets->course()->items.size(), assets->path()->length());
    }
}

}  // namespace game
