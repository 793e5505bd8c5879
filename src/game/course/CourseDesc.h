// CourseDesc: what one level's course and intro are made of, as described by data/levels/NN.json.
#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace game {

// The road's shape along its path. Every piece continues where the previous one ended.
enum class PieceType {
    Straight,  // length
    Ramp,      // length and rise (a hill, or a kicker when it ends pitched up)
    Curve,     // direction, radius and angle
    Bank,      // a straight held at a roll angle
    Gap,       // no road: a jump from the previous piece's end to the next piece's start
    Narrow,    // a straight at a narrower width
};

// Where the car starts when a course names no start, m along the path.
inline constexpr float kDefaultStartDistance = 6.0f;

struct PieceDesc {
    PieceType type = PieceType::Straight;
    float length = 0.0f;      // m along the center-line seen from above (curves: radius × angle)
    float turn = 0.0f;        // total heading change, degrees, + left (curves only)
    float radius = 0.0f;      // m of the center-line (curves only)
    float rise = 0.0f;        // m gained from start to end (negative: down)
    float pitch = 0.0f;       // grade angle at the end, degrees, + nose up (a kicker's lip)
    float bank = 0.0f;        // roll held through the piece, degrees, + right edge down
    float width = 0.0f;       // m of drivable road between the barriers
    float transition = 0.0f;  // m at the piece's start over which bank and width blend in
    bool barrierLeft = true;
    bool barrierRight = true;
    bool pillars = true;
    std::string label;        // the writer's name for the piece, for messages
};

// Where an item stands: along the path (distance, lateral offset, height above the road) or at
// an absolute world position.
struct Placement {
    bool absolute = false;
    float at = 0.0f;        // m along the path
    float offset = 0.0f;    // m to the right of the center-line (negative: left)
    float height = 0.0f;    // m above the road surface (above the sea when `onSea`)
    bool onSea = false;     // stands on the sea beside the road, upright (props, scenery)
    glm::vec3 position{0.0f};   // absolute: world position, m
    float heading = 0.0f;   // degrees, compass-like: 0 along -Z, 90 along +X; added to the path's
    glm::vec3 tilt{0.0f};   // absolute: extra pitch (x) and roll (z) in degrees; y unused
};

struct ItemDesc {
    std::string kind;        // "coin", "noz", "checkpoint", ... (see docs/levels.md)
    int index = 0;           // in the file's item list, for messages
    std::string name;        // object name; empty: made from the kind and a running number
    Placement place;
    glm::vec3 size{0.0f};    // trigger or body extents, m; zero: the kind's default
    std::string model;       // which mesh ("" the kind's default)
    std::string effect;      // camera views: the stunt effect
    std::string clip;        // animated props: the clip their animator plays
    bool solid = false;      // "fail" obstacles and props: a solid body instead of a volume
    float radius = 0.0f;     // kick balls, m
    float mass = 0.0f;       // kick balls, kg
    float propOffset = 0.0f; // animated props: where the animated object stands, m right of the trigger
    float propAhead = 0.0f;  // ... and m further along the path
    bool propOnSea = true;   // ... on the sea, or at the road's height
    int view = 0;            // camera views: the view number the writer expects (0: not given)
    nlohmann::json json;     // the item's JSON object, handed to its gameplay decorator
};

// A camera pose of the intro fly-over at a time.
struct IntroKey {
    float time = 0.0f;       // s from the intro's start
    Placement eye;           // where the camera is
    Placement look;          // what it looks at
};

struct IntroDesc {
    float duration = 10.0f;       // s; the end signal appears 1.5 s before it
    float fieldOfView = 55.0f;    // degrees
    std::vector<IntroKey> keys;   // empty: an automatic sweep along the course
};

struct FailZoneDesc {
    bool enabled = true;
    float below = 8.0f;    // m under the road surface where the band beside and below the road starts
    float margin = 30.0f;  // m the band reaches out beside the road
};

struct ShipDesc {
    bool given = false;
    Placement place;
    float length = 46.0f;  // m
};

// The times a run must beat for each medal, s from "go" to the finish (see docs/gameplay.md).
struct MedalTimes {
    float author = 0.0f;  // what the autopilot drives with the course's best car
    float gold = 0.0f;
    float silver = 0.0f;
    float bronze = 0.0f;
};

struct CourseDesc {
    std::filesystem::path file;
    int level = 0;                    // 1..10; 0 for a custom course
    bool custom = false;              // a player's course ("custom": true): no level, no level number in its name
    std::string ready;                // custom courses: the content digest its proof drove (see docs/levels.md)
    float timeLimit = 0.0f;           // custom courses: s on the clock (0: none given; see customTimeLimit)
    std::string title;
    glm::vec3 origin{0.0f};           // where the path starts: the center of the road surface, m
    float originHeading = 0.0f;       // degrees, compass-like
    float roadWidth = 12.0f;          // m, default of every piece
    float barrierHeight = 0.9f;       // m
    float pillarSpacing = 30.0f;      // m along the path between pillars
    float ground = 0.0f;              // m, the sea level pillars stand in
    std::string theme = "day";        // "day", "sunset"
    FailZoneDesc failZones;
    std::vector<PieceDesc> pieces;
    std::vector<ItemDesc> items;      // with repeats expanded, in file order
    IntroDesc intro;
    ShipDesc ship;
    bool hasMedals = false;           // the file gives "medals"; older files have none
    MedalTimes medals;
};

// The camera-view triggers of a course, counted as the level's share of the game's view numbers.
inline int camViewCount(const CourseDesc& course) {
    return static_cast<int>(std::count_if(course.items.begin(), course.items.end(),
                                          [](const ItemDesc& i) { return i.kind == "camView"; }));
}

}  // namespace game
