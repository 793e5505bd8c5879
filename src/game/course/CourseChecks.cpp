/*
 * Looks for mistakes in a course description and adds each finding to a Problems list, so an
 * author sees many at once. checkGaps and checkViewNumbers need only the description.
 * checkAgainstPath also needs the path laid out from it, since clashes, slopes and the road's
 * width at a distance come from there. Within it, checkItemPlaces goes over the items once and
 * hands what it gathered to checkRaceOrder.
 */
#include "game/course/CourseChecks.h"

#include "game/course/CoursePath.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace game::course_read {
namespace {

// The road must not run into itself nor climb steeper than a car can drive.
void checkRoad(Problems& problems, const CoursePath& path) {
    for (const PathClash& c : findClashes(path)) {
        problems.add(fmt::format("piece {}", c.pieceB), "",
                     fmt::format("runs into piece {} (at {:.0f} m and {:.0f} m along the path); raise one of them or "
                                 "move it aside",
                                 c.pieceA, c.distanceA, c.distanceB));
    }
    for (const CenterSample& s : path.samples()) {
        // The absolute value covers descents as well: 35 degrees passes, -36 is reported. Samples
        // over a jump gap have no road and are skipped.
        if (s.road && std::abs(s.pitch) > 35.0f) {
            problems.add(fmt::format("piece {}", s.piece), "",
                         fmt::format("the road is too steep ({:.0f} degrees at {:.0f} m); at most 35", s.pitch,
                                     s.distance));
            // Neighbouring samples on one slope would repeat the same complaint, so only the first
            // steep one is reported.
            break;
        }
    }
}

// Where the race items lie along the path, gathered while each item's own place is checked.
struct RaceItems {
    int starts = 0;
    int finishes = 0;
    // Valid distances start at 0, so -1 marks a start or finish that was not found.
    float startAt = -1.0f;
    float finishAt = -1.0f;
    // These point into the course's own item list, so the course must outlive this struct and its
    // items must not be moved meanwhile.
    std::vector<const ItemDesc*> freezes;
    std::vector<const ItemDesc*> unfreezes;
};

// Every item along the path must lie on it, on the road where it needs one; names are unique.
RaceItems checkItemPlaces(Problems& problems, const CourseDesc& course, const CoursePath& path) {
    RaceItems race;
    const float length = path.length();
    std::set<std::string> names;
    for (const ItemDesc& item : course.items) {
        const std::string where = fmt::format("item {} ({})", item.index, item.kind);
        // insert reports false in its second part when the name is already there. Unnamed items
        // are exempt, and the first holder of a name is not reported.
        if (!item.name.empty() && !names.insert(item.name).second) {
            problems.add(where, "name", fmt::format("\"{}\" is used by another item", item.name));
        }
        // An item placed in absolute coordinates has no distance along the path, so only its name
        // is checked and it takes no part in the race order.
        if (item.place.absolute) {
            continue;
        }
        if (item.place.at < 0.0f || item.place.at > length) {
            problems.add(where, "at",
                         fmt::format("must lie on the path, 0 to {:.1f} m, is {:.1f}", length, item.place.at));
            // Leaving here keeps path.at from being asked for a distance off the path. The item is
            // not gathered either: a finish at 900 m on an 800 m path does not count as a finish.
            continue;
        }
        const CenterSample s = path.at(item.place.at);
        const bool onRoadKind = item.kind == "start" || item.kind == "coin" || item.kind == "noz" ||
                                item.kind == "checkpoint" || item.kind == "kickBall" || item.kind == "finish";
        // Half a metre is kept free at each edge: on a road 8 m wide an offset up to 3.5 passes
        // and 3.6 is reported.
        if (onRoadKind && std::abs(item.place.offset) > s.width * 0.5f - 0.5f) {
            problems.add(where, "offset",
                         fmt::format("puts it off the road ({:.1f} m wide there), is {:.1f}", s.width,
                                     item.place.offset));
        }
        // Coins and noz items are missing from this list on purpose of the rule: they may hang
        // over a jump gap, while these four may not.
        const bool needsRoad = item.kind == "start" || item.kind == "checkpoint" || item.kind == "finish" ||
                               item.kind == "kickBall";
        if (needsRoad && !s.road) {
            problems.add(where, "at", fmt::format("lies over a jump gap ({:.1f} m); it needs road under it", item.place.at));
        }
        if (item.kind == "start") {
            ++race.starts;
            race.startAt = item.place.at;
        } else if (item.kind == "finish") {
            ++race.finishes;
            race.finishAt = item.place.at;
        } else if (item.kind == "freez") {
            race.freezes.push_back(&item);
        } else if (item.kind == "unfreez") {
            race.unfreezes.push_back(&item);
        }
    }
    return race;
}

// One start and one finish, checkpoints between them, and every rotation lock freed again.
void checkRaceOrder(Problems& problems, const CourseDesc& course, RaceItems race) {
    // A course without a start item is allowed; race is a copy, so filling in the default distance
    // changes nothing for the caller.
    if (race.starts == 0) {
        race.startAt = kDefaultStartDistance;
    }
    if (race.finishes == 0) {
        problems.add("items", "", "the course has no finish (an item of kind \"finish\")");
    } else if (race.finishes > 1) {
        problems.add("items", "", "the course has more than one finish");
    }
    if (race.starts > 1) {
        problems.add("items", "", "the course has more than one start");
    }
    // Compared only when there is exactly one finish. With the start at 5 m, a finish at 25 m is
    // still reported and one at 26 m passes.
    if (race.finishes == 1 && race.finishAt <= race.startAt + 20.0f) {
        problems.add("items", "", fmt::format("the finish ({:.0f} m) must lie more than 20 m after the start ({:.0f} m)",
                                              race.finishAt, race.startAt));
    }
    for (const ItemDesc& item : course.items) {
        // Both ends are excluded, so a checkpoint at the very distance of the start or the finish
        // is reported.
        if (item.kind == "checkpoint" && !item.place.absolute &&
            (item.place.at <= race.startAt || item.place.at >= race.finishAt)) {
            problems.add(fmt::format("item {} (checkpoint)", item.index), "at",
                         "must lie between the start and the finish");
        }
    }
    // A rotation lock left on would keep the car from steering for the rest of the course.
    for (const ItemDesc* f : race.freezes) {
        // Distance decides, not the order in the list, and one unfreez can serve several locks: at
        // 250 m it frees those at 100 m and 200 m. One at the lock's own distance does not count.
        const bool freed = std::any_of(race.unfreezes.begin(), race.unfreezes.end(),
                                       [&](const ItemDesc* u) { return u->place.at > f->place.at; });
        if (!freed) {
            problems.add(fmt::format("item {} (freez)", f->index), "",
                         "needs an \"unfreez\" item further along the path to free the car again");
        }
    }
}

}  // namespace

void checkGaps(Problems& problems, const CourseDesc& course) {
    for (std::size_t i = 0; i < course.pieces.size(); ++i) {
        if (course.pieces[i].type != PieceType::Gap) {
            continue;
        }
        const std::string where = fmt::format("piece {} (gap)", i);
        // Testing for the last piece here also keeps the next branch from reading past the end of
        // the list.
        if (i == 0 || i + 1 == course.pieces.size()) {
            problems.add(where, "", "a jump gap needs road before and after it");
        } else if (course.pieces[i + 1].type == PieceType::Gap) {
            problems.add(where, "", "two gaps in a row: put a landing piece between them");
        }
    }
}

void checkViewNumbers(Problems& problems, const CourseDesc& course) {
    int view = 0;
    int firstNumbered = 0;
    for (const ItemDesc& item : course.items) {
        if (item.kind != "camView") {
            continue;
        }
        ++view;
        if (item.view != 0) {
            if (firstNumbered == 0) {
                // Works back to the number the first camera view would have. If the second view is
                // the first one numbered and says 5, this gives 5 - 2 + 1 = 4, and the fourth view
                // is then expected to be 4 + 4 - 1 = 7. Views left at 0 are counted but not
                // compared.
                firstNumbered = item.view - view + 1;
            } else if (item.view != firstNumbered + view - 1) {
                problems.add(fmt::format("item {} (camView)", item.index), "view",
                             fmt::format("is {}, but the camera views before it make it {}", item.view,
                                         firstNumbered + view - 1));
            }
        }
    }
}

void checkAgainstPath(Problems& problems, const CourseDesc& course) {
    // Lays out a path for this one call; a caller that already has one can use the other overload
    // and spare the work.
    checkAgainstPath(problems, course, CoursePath(course));
}

void checkAgainstPath(Problems& problems, const CourseDesc& course, const CoursePath& path) {
    checkRoad(problems, path);
    // The inner call finishes first, so problems with single places are listed before those of the
    // race order.
    checkRaceOrder(problems, course, checkItemPlaces(problems, course, path));
}

}  // namespace game::course_read
