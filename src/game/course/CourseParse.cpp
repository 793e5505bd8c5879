/*
 * Turns a course file's JSON into a checked CourseDesc, or into a list of the problems found in
 * it. loadCourseFile reads the JSON and parseCourse checks it in two passes: parseCourseFields
 * goes through the fields, and only if none failed is the center-line built and the course held
 * against it. In the first pass the readers share one Problems and one CourseDesc, and mostly
 * carry on with defaults after an error so that one run reports many mistakes. Settings must be
 * read before pieces, because pieces take their width from the road. A course with even one
 * problem is not returned.
 */
#include "game/course/CourseReader.h"

#include "engine/core/JsonFile.h"
#include "game/course/CourseChecks.h"
#include "game/course/CourseFields.h"
#include "game/course/CoursePath.h"
#include "game/settings/GameSettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

namespace game {
namespace {

using course_read::Fields;
using course_read::Json;
using course_read::Problems;
using course_read::shortName;
using course_read::typeName;

constexpr float kWorld = 20000.0f;  // m: positions beyond this are certainly typos
// Far beyond any course worth driving; they bound what a broken or hostile file can cost.
constexpr std::size_t kMaxPieces = 500;
// Held against the list twice in readItems: once for the entries as written, once after repeats
// are expanded.
constexpr std::size_t kMaxItems = 3000;
constexpr float kMaxPathLength = 20000.0f;  // m

// The type names as the file spells them. readPiece's message for an unknown type lists the same
// names by hand, so a new type has to be added in both places.
const std::map<std::string, PieceType, std::less<>> kPieceTypes = {
    {"straight", PieceType::Straight}, {"ramp", PieceType::Ramp}, {"curve", PieceType::Curve},
    {"bank", PieceType::Bank},         {"gap", PieceType::Gap},   {"narrow", PieceType::Narrow},
};

// The message for an unknown kind is built from this list. A new kind also needs its own fields in
// itemFields and, where they are to be stored, in readKindFields.
const std::vector<std::string> kItemKinds = {"start", "coin",   "noz",         "checkpoint", "camView",
                                             "finish", "fail",  "animOn",      "animChildOn", "slow",
                                             "freez",  "unfreez", "kickBall", "spin",        "prop"};

// This and the lists below hold what the effect, model and clip fields accept. Fields::choice does
// not check defaults, so the ones named in readKindFields have to be kept in step with these lists
// by hand.
const std::vector<std::string> kEffects = {"fireworks", "confetti", "glass", "rings", "stars"};
const std::vector<std::string> kFailModels = {"none", "block", "crusher", "spikes", "wall"};
const std::vector<std::string> kAnimModels = {"dolphin", "barrier", "flag", "sign", "rocket"};
const std::vector<std::string> kAnimClips = {"leap", "raise", "pop", "swing", "launch"};
const std::vector<std::string> kSpinModels = {"windmill", "hoop", "star", "sign", "fan"};
const std::vector<std::string> kPropModels = {"island", "rock",  "pine",   "tree",  "buoy",   "cone",
                                              "flag",   "building", "crate", "tyres", "lighthouse", "billboard"};

// How high an item sits when the writer gives no height: coins at a car's roof, triggers and
// restore points just above the road so a restored car drops onto it, balls resting on it.
float defaultHeight(const ItemDesc& item) {
    if (item.kind == "coin") {
        return 1.2f;
    }
    if (item.kind == "checkpoint" || item.kind == "camView" || item.kind == "start") {
        return 0.3f;
    }
    if (item.kind == "kickBall") {
        return item.radius + 0.05f;
    }
    if (item.kind == "fail") {
        return item.size.y * 0.5f;
    }
    return 0.0f;
}

// Reads one entry of "pieces". `course` must already hold its road width, which is the default
// width here and the measure for narrow pieces. Problems are only recorded, so a piece always
// comes back, and the list keeps the file's numbering.
PieceDesc readPiece(Problems& problems, const Json& j, std::size_t index, const CourseDesc& course) {
    PieceDesc p;
    p.width = course.roadWidth;
    // The type is fetched before Fields exists, because it decides which fields are allowed and is
    // part of the place named in messages. Indexing a constant JSON object by a missing key is not
    // permitted, hence the tests in front of it.
    std::string type = j.is_object() && j.contains("type") && j["type"].is_string() ? j["type"].get<std::string>() : "";
    const std::string where = fmt::format("piece {}{}", index, type.empty() ? "" : " (" + type + ")");
    const auto found = kPieceTypes.find(type);
    if (found == kPieceTypes.end()) {
        if (!j.is_object()) {
            problems.add(where, "", fmt::format("must be an object, is {}", typeName(j)));
        } else if (!j.contains("type")) {
            problems.add(where, "type", "is required");
        } else {
            problems.add(where, "type",
                         fmt::format("must be one of \"straight\", \"ramp\", \"curve\", \"bank\", \"gap\", "
                                     "\"narrow\", is {}",
                                     j["type"].dump()));
        }
        // Without a type the other fields can't be judged, so only the type is reported. The piece
        // returned is a straight of length 0.
        return p;
    }
    p.type = found->second;

    std::vector<std::string> allowed = {"type", "label"};
    // A curve falls through to take the shared fields besides its own, but not "length": its
    // length follows from radius and angle, and a "length" in the file is refused as unknown.
    switch (p.type) {
        case PieceType::Gap: allowed.insert(allowed.end(), {"length", "drop", "pitch"}); break;
        case PieceType::Curve:
            allowed.insert(allowed.end(), {"direction", "radius", "angle"});
            [[fallthrough]];
        default:
            allowed.insert(allowed.end(), {"rise", "pitch", "bank", "width", "transition", "barriers", "pillars"});
            if (p.type != PieceType::Curve) {
                allowed.push_back("length");
            }
            break;
    }
    Fields fields(problems, where, j, allowed);
    p.label = fields.text("label", "");

    if (p.type == PieceType::Curve) {
        const std::string dir = fields.choice("direction", "left", {"left", "right"}, true);
        p.radius = fields.number("radius", 50.0f, 8.0f, 5000.0f, true, " m");
        const float angle = fields.number("angle", 90.0f, 1.0f, 360.0f, true, " degrees");
        // The file gives a direction and a positive angle; the piece keeps one signed number, + to
        // the left. A right curve of 90 degrees becomes -90.
        p.turn = dir == "right" ? -angle : angle;
        // Arc length of the center-line: a radius of 50 m over 90 degrees gives about 78.5 m.
        p.length = p.radius * angle * 3.14159265f / 180.0f;
    } else {
        const float maxLength = p.type == PieceType::Gap ? 80.0f : 2000.0f;
        const float minLength = p.type == PieceType::Gap ? 4.0f : 2.0f;
        p.length = fields.number("length", 20.0f, minLength, maxLength, true, " m");
    }

    if (p.type == PieceType::Gap) {
        // The file counts a drop downwards as positive, the piece counts a rise upwards, so the
        // sign turns: a drop of 3 becomes a rise of -3. A drop of -5, the lowest allowed, lands 5
        // m higher than the take-off.
        p.rise = -fields.number("drop", 0.0f, -5.0f, 30.0f, false, " m");
        p.pitch = fields.number("pitch", 0.0f, -30.0f, 30.0f, false, " degrees");
        p.barrierLeft = p.barrierRight = false;
        p.pillars = false;
        // A gap ends here with the road's width, no bank and no transition, and it skips the
        // steepness limit below.
        return p;
    }

    p.rise = fields.number("rise", 0.0f, -200.0f, 200.0f, p.type == PieceType::Ramp, " m");
    p.pitch = fields.number("pitch", 0.0f, -30.0f, 30.0f, false, " degrees");
    // A curve leans into its turn by its bank; other pieces read the sign as + right edge down.
    const float bank = fields.number("bank", 0.0f, -45.0f, 45.0f, p.type == PieceType::Bank, " degrees");
    // With a bank of 10 a left curve stores -10 (left edge down) and a right curve stores 10
    // (right edge down), so a positive bank in the file leans inwards both ways.
    p.bank = p.type == PieceType::Curve && p.turn > 0.0f ? -bank : bank;
    // A road 12 m wide narrows to 6.6 m; one of 8 m would come to 4.4 m and is held at 5 m. As a
    // road is at least 6 m wide, this default is always narrower than it.
    const float narrowDefault = std::max(5.0f, course.roadWidth * 0.55f);
    p.width = fields.number("width", p.type == PieceType::Narrow ? narrowDefault : course.roadWidth, 4.0f, 40.0f,
                            false, " m");
    if (p.type == PieceType::Narrow && fields.has("width") && p.width >= course.roadWidth) {
        fields.fail("width", fmt::format("a narrow piece must be narrower than the road ({} m), is {}",
                                         course.roadWidth, p.width));
    }
    // The inner road edge must keep at least 4 m from the curve's center: a width of 12 m needs a
    // radius of 10 m or more. The width must therefore be read before this test.
    if (p.type == PieceType::Curve && p.radius < p.width * 0.5f + 4.0f) {
        fields.fail("radius", fmt::format("must be at least half the width plus 4 m ({} m), is {}",
                                          p.width * 0.5f + 4.0f, p.radius));
    }
    // Only when "rise" was given: a missing one has been reported as required already. A rise of 0
    // is fine if the ramp ends pitched.
    if (p.type == PieceType::Ramp && p.rise == 0.0f && p.pitch == 0.0f && fields.has("rise")) {
        fields.fail("rise", "a ramp must rise, fall or end pitched");
    }
    // Up and down count alike: 20 m of road may gain or lose at most 12 m. For curves the length
    // is the arc just worked out.
    if (std::abs(p.rise) > 0.6f * p.length) {
        fields.fail("rise", fmt::format("is too steep for its length ({} m over {} m; at most 0.6 m per m)", p.rise,
                                        p.length));
    }
    // Half the piece, but no more than 20 m: a piece of 30 m blends over 15 m, one of 100 m over
    // 20 m. A writer may stretch it to the full length.
    const float defaultTransition = std::min(20.0f, 0.5f * p.length);
    p.transition = fields.number("transition", defaultTransition, 0.0f, p.length, false, " m");
    const std::string barriers = fields.choice("barriers", "both", {"both", "left", "right", "none"});
    p.barrierLeft = barriers == "both" || barriers == "left";
    p.barrierRight = barriers == "both" || barriers == "right";
    p.pillars = fields.boolean("pillars", true);
    return p;
}

// "position" decides which way an item is placed. It is used for items and for the ship; `f` must
// have been made with the fields its caller allows, as a field outside that list is reported even
// though it is read here.
Placement readPlacement(Fields& f, bool allowTilt) {
    Placement place;
    place.heading = f.number("heading", 0.0f, -360.0f, 360.0f, false, " degrees");
    if (f.has("position")) {
        place.absolute = true;
        place.position = f.vec3("position", glm::vec3(0.0f), -kWorld, kWorld);
        if (allowTilt) {
            place.tilt = f.vec3("tilt", glm::vec3(0.0f), -90.0f, 90.0f);
        }
        // These are refused rather than ignored, so a writer who gives both ways learns that one
        // of them would have no effect.
        for (const char* pathField : {"at", "offset", "height"}) {
            if (f.has(pathField)) {
                f.fail(pathField, "cannot be given with \"position\" (an item is placed one way)");
            }
        }
        return place;
    }
    place.at = f.number("at", 0.0f, -1.0f, 100000.0f, false, " m");
    place.offset = f.number("offset", 0.0f, -500.0f, 500.0f, false, " m");
    place.height = f.number("height", 0.0f, -200.0f, 500.0f, false, " m");
    return place;
}

// The fields an item of `kind` may have: the common ones and its kind's own.
std::vector<std::string> itemFields(const std::string& kind) {
    std::vector<std::string> extra;
    if (kind == "checkpoint" || kind == "finish" || kind == "slow" || kind == "freez" || kind == "unfreez") {
        extra = {"size"};
    } else if (kind == "camView") {
        extra = {"size", "effect", "view"};
    } else if (kind == "fail") {
        extra = {"size", "solid", "model", "tilt"};
    } else if (kind == "animOn" || kind == "animChildOn") {
        extra = {"size", "model", "clip", "propOffset", "propAhead", "propOn"};
    } else if (kind == "kickBall") {
        extra = {"radius", "mass"};
    } else if (kind == "spin") {
        extra = {"model", "axes", "speed", "scale", "on"};
    } else if (kind == "prop") {
        extra = {"model", "scale", "solid", "tilt", "on"};
    }
    std::vector<std::string> allowed = {"kind",     "name",  "at",    "offset",    "height",
                                        "heading",  "position", "count", "every",   "offsetStep"};
    allowed.insert(allowed.end(), extra.begin(), extra.end());
    return allowed;
}

// The fields only some kinds of item have.
void readKindFields(Fields& f, ItemDesc& item) {
    if (item.kind == "camView") {
        item.effect = f.choice("effect", "fireworks", kEffects);
        // 0 lies outside the accepted 1 to 1000 and so can only mean that no usable number was
        // given.
        item.view = f.integer("view", 0, 1, 1000);
    } else if (item.kind == "fail") {
        item.solid = f.boolean("solid", false);
        // "solid" must be read first, as it picks the default: a solid obstacle shows a block, a
        // mere fail volume shows nothing.
        item.model = f.choice("model", item.solid ? "block" : "none", kFailModels);
        if (!f.has("size")) {
            f.fail("size", "is required for a fail zone or obstacle");
        }
    } else if (item.kind == "animOn" || item.kind == "animChildOn") {
        item.model = f.choice("model", "dolphin", kAnimModels);
        // The default clip follows the model, which must be read before it: a dolphin leaps, a
        // barrier is raised, the others pop.
        item.clip = f.choice("clip", item.model == "dolphin" ? "leap" : item.model == "barrier" ? "raise" : "pop",
                             kAnimClips);
    } else if (item.kind == "kickBall") {
        item.radius = f.number("radius", 1.1f, 0.3f, 4.0f, false, " m");
        item.mass = f.number("mass", 6.0f, 0.2f, 500.0f, false, " kg");
    } else if (item.kind == "spin") {
        item.model = f.choice("model", "windmill", kSpinModels);
        const std::string axes = f.text("axes", "y");
        if (axes.empty() || axes.find_first_not_of("xyz") != std::string::npos) {
            f.fail("axes", fmt::format("must name axes with the letters x, y and z (\"y\", \"xz\"), is \"{}\"", axes));
        }
        // Called for its type and range check alone; the number is not stored. It stays available
        // in the item's JSON.
        f.number("speed", 90.0f, -3600.0f, 3600.0f, false, " degrees per second");
        // A spinning item has no field for its scale, so the scale travels in `radius`; props
        // below do the same. Only for kick balls is `radius` in meters.
        item.radius = f.number("scale", 1.0f, 0.1f, 20.0f);
    } else if (item.kind == "prop") {
        item.model = f.choice("model", "rock", kPropModels, true);
        item.radius = f.number("scale", 1.0f, 0.1f, 50.0f);
        item.solid = f.boolean("solid", false);
    }
    if (item.kind == "animOn" || item.kind == "animChildOn") {
        // Counted from the trigger: with the defaults, a trigger at 100 m has its animated object
        // at 125 m along the path and 18 m to the right.
        item.propOffset = f.number("propOffset", 18.0f, -300.0f, 300.0f, false, " m");
        item.propAhead = f.number("propAhead", 25.0f, -300.0f, 300.0f, false, " m");
        item.propOnSea = f.choice("propOn", "sea", {"sea", "road"}) == "sea";
    }
}

// Reads one item entry; a repeated entry ("count", "every") becomes several items.
void readItem(Problems& problems, const Json& j, std::size_t index, std::vector<ItemDesc>& out) {
    const std::string kind = j.is_object() && j.contains("kind") && j["kind"].is_string() ? j["kind"].get<std::string>() : "";
    const std::string where = fmt::format("item {}{}", index, kind.empty() ? "" : " (" + kind + ")");
    if (std::find(kItemKinds.begin(), kItemKinds.end(), kind) == kItemKinds.end()) {
        if (!j.is_object()) {
            problems.add(where, "", fmt::format("must be an object, is {}", typeName(j)));
        } else if (!j.contains("kind")) {
            problems.add(where, "kind", "is required");
        } else {
            std::string list;
            for (const auto& k : kItemKinds) {
                list += (list.empty() ? "" : ", ") + fmt::format("\"{}\"", k);
            }
            problems.add(where, "kind", fmt::format("must be one of {}, is {}", list, j["kind"].dump()));
        }
        return;
    }

    Fields f(problems, where, j, itemFields(kind));
    ItemDesc item;
    item.kind = kind;
    item.index = static_cast<int>(index);
    // A copy of the whole entry, "at" and "count" included. Repeats all carry the same JSON, so
    // where each of them stands must be taken from its `place`.
    item.json = j;
    item.name = f.text("name", "");
    const bool tilt = kind == "fail" || kind == "prop";
    item.place = readPlacement(f, tilt);
    // A start may leave its place out and then keeps a distance of 0 here; other kinds have no
    // sensible place to fall back on.
    if (!f.has("at") && !f.has("position") && kind != "start") {
        f.fail("at", "is required (or \"position\" for an absolute place)");
    }
    // Without "size" it stays zero, which stands for the kind's default. Any size given must be at
    // least 0.2 m on each axis.
    if (f.has("size")) {
        item.size = f.vec3("size", glm::vec3(0.0f), 0.2f, 2000.0f);
    }
    readKindFields(f, item);
    // Scenery stands on the sea unless told otherwise; spinning props hang over the road.
    if (kind == "prop" || kind == "spin") {
        item.place.onSea = f.choice("on", kind == "prop" ? "sea" : "road", {"sea", "road"}) == "sea";
    }
    // Comes after the size and the kind's own fields because the default height of fail boxes and
    // balls is worked out from them. An absolute position already holds the height.
    if (!item.place.absolute && !f.has("height")) {
        item.place.height = defaultHeight(item);
    }

    // A "count" that fails its check becomes 1, so the tests on repeats below stay quiet and the
    // writer sees one message instead of two.
    const int count = f.integer("count", 1, 1, 200);
    const float every = f.number("every", 0.0f, 0.5f, 1000.0f, false, " m");
    const float offsetStep = f.number("offsetStep", 0.0f, -50.0f, 50.0f, false, " m");
    if (count > 1 && item.place.absolute) {
        f.fail("count", "repeats need a place along the path (\"at\"), not \"position\"");
    } else if (count > 1 && !f.has("every")) {
        f.fail("every", "is required with \"count\" above 1");
    }
    if (kind == "start" || kind == "finish") {
        if (count > 1) {
            f.fail("count", fmt::format("a course has one {}", kind));
        }
    }
    for (int c = 0; c < count; ++c) {
        ItemDesc copy = item;
        // The first copy stays at the written place. With "at" 100, "every" 10, "offsetStep" 2 and
        // "count" 3, the copies stand at 100, 110 and 120 m, moved 0, 2 and 4 m to the right.
        copy.place.at += every * static_cast<float>(c);
        copy.place.offset += offsetStep * static_cast<float>(c);
        // Numbered from 1 to tell the copies apart: "gate" repeated three times gives gate1, gate2
        // and gate3. A single item keeps its name as written.
        if (count > 1 && !copy.name.empty()) {
            copy.name += std::to_string(c + 1);
        }
        out.push_back(std::move(copy));
    }
}


// The course-wide settings: level, title, ground, theme, where the path starts, the road and
// the fail zones.
void readSettings(Problems& problems, Fields& top, CourseDesc& course) {
    const std::filesystem::path& file = course.file;
    // A custom course carries no level number, so it can never stand in for a shipped level.
    course.custom = top.boolean("custom", false);
    if (course.custom && top.has("level")) {
        top.fail("level", "a custom course (\"custom\": true) has no level number");
    }
    // A missing or refused level also gives 0, which keeps the file name test below from adding a
    // second message.
    course.level = course.custom ? 0 : top.integer("level", 0, 1, 10, true);
    course.ready = top.text("ready", "");
    if (!course.custom && top.has("ready")) {
        top.fail("ready", "only a custom course is marked ready");
    }
    // A level's time limit is in game.json's level table; a custom course carries its own.
    course.timeLimit = top.number("timeLimit", 0.0f, 10.0f, 3600.0f, false, " s");
    if (!course.custom && top.has("timeLimit")) {
        top.fail("timeLimit", "a level's time limit is in game.json (level.leveltime)");
    }
    // A file named NN.json must hold level NN, so a copied file cannot replace another level.
    const std::string stem = file.stem().string();
    // Only a stem of exactly two digits is compared: "01" must hold level 1, while "test" or "001"
    // may hold any. The cast is needed because isdigit is undefined for negative char values.
    if (stem.size() == 2 && std::isdigit(static_cast<unsigned char>(stem[0])) &&
        std::isdigit(static_cast<unsigned char>(stem[1])) && course.level != 0 && std::stoi(stem) != course.level) {
        top.fail("level", fmt::format("is {}, but the file is named for level {}", course.level, std::stoi(stem)));
    }
    course.title = top.text("title", "");
    course.ground = top.number("ground", 0.0f, -1000.0f, 1000.0f, false, " m");
    course.theme = top.choice("theme", "day", {"day", "sunset"});

    if (const Json* origin = top.object("origin")) {
        Fields f(problems, "origin", *origin, {"position", "heading"});
        course.origin = f.vec3("position", glm::vec3(0.0f, 30.0f, 0.0f), -kWorld, kWorld, true);
        course.originHeading = f.number("heading", 0.0f, -360.0f, 360.0f, false, " degrees");
    } else {
        top.fail("origin", "is required (where the path starts: {\"position\": [x, y, z], \"heading\": degrees})");
    }
    if (const Json* road = top.object("road")) {
        Fields f(problems, "road", *road, {"width", "barrierHeight", "pillarSpacing"});
        course.roadWidth = f.number("width", 12.0f, 6.0f, 40.0f, false, " m");
        course.barrierHeight = f.number("barrierHeight", 0.9f, 0.2f, 4.0f, false, " m");
        course.pillarSpacing = f.number("pillarSpacing", 30.0f, 5.0f, 500.0f, false, " m");
    }
    // The ground must have been read by now. The test for "origin" avoids a complaint about the
    // height of a start point that was never given.
    if (course.origin.y - course.ground < 2.0f && top.has("origin")) {
        top.fail("origin", fmt::format("must start at least 2 m above the ground ({} m)", course.ground));
    }
    if (const Json* fz = top.object("failZones")) {
        // Either a plain true or false, or an object with the sizes. An object leaves the zones
        // enabled, as does leaving the field out.
        if (fz->is_boolean()) {
            course.failZones.enabled = fz->get<bool>();
        } else {
            Fields f(problems, "failZones", *fz, {"below", "margin"});
            course.failZones.below = f.number("below", 8.0f, 2.0f, 100.0f, false, " m");
            course.failZones.margin = f.number("margin", 30.0f, 2.0f, 500.0f, false, " m");
        }
    }
}

// Fills the piece list, then checks it as a whole. A missing, empty, wrongly typed or overlong
// list is reported and left unread.
void readPieces(Problems& problems, Fields& top, CourseDesc& course) {
    const Json* pieces = top.object("pieces");
    if (pieces == nullptr) {
        top.fail("pieces", "is required");
        return;
    }
    if (!pieces->is_array() || pieces->empty()) {
        top.fail("pieces", "must be a list of at least one piece");
        return;
    }
    if (pieces->size() > kMaxPieces) {
        top.fail("pieces", fmt::format("has {} pieces; a course has at most {}", pieces->size(), kMaxPieces));
        return;
    }
    for (std::size_t i = 0; i < pieces->size(); ++i) {
        course.pieces.push_back(readPiece(problems, (*pieces)[i], i, course));
    }
    float total = 0.0f;
    // The count alone does not bound the path: eleven straights of 2000 m make 22000 m and are
    // refused, ten of them just fit.
    for (const PieceDesc& p : course.pieces) {
        total += p.length;
    }
    if (total > kMaxPathLength) {
        top.fail("pieces", fmt::format("add up to {:.0f} m; a course is at most {:.0f} m long", total, kMaxPathLength));
    }
    // Needs the complete list, since a gap is judged by the pieces around it.
    course_read::checkGaps(problems, course);
}

void readItems(Problems& problems, Fields& top, CourseDesc& course) {
    const Json* items = top.object("items");
    if (items == nullptr) {
        top.fail("items", "is required (at least the finish)");
        return;
    }
    if (!items->is_array()) {
        top.fail("items", "must be a list");
        return;
    }
    if (items->size() > kMaxItems) {
        top.fail("items", fmt::format("has {} entries; a course has at most {}", items->size(), kMaxItems));
        return;
    }
    for (std::size_t i = 0; i < items->size(); ++i) {
        readItem(problems, (*items)[i], i, course.items);
    }
    // Repeats count in full here: 20 entries with a "count" of 200 are few enough as entries but
    // make 4000 items.
    if (course.items.size() > kMaxItems) {
        top.fail("items", fmt::format("repeat to {} items; a course has at most {}", course.items.size(), kMaxItems));
    }
    // Runs on the expanded list, so a repeated camera view counts as often as it is repeated.
    course_read::checkViewNumbers(problems, course);
}

// One camera pose of the intro; nothing when the entry is not an object. `last` is the time of
// the key before it, which this one must follow.
std::optional<IntroKey> readIntroKey(Problems& problems, const Json& j, std::size_t index, float duration, float last) {
    Fields kf(problems, fmt::format("intro key {}", index), j,
              {"time", "at", "offset", "height", "position", "lookAt", "lookOffset", "lookHeight", "look"});
    if (!kf.valid()) {
        return std::nullopt;
    }
    IntroKey key;
    key.time = kf.number("time", 0.0f, 0.0f, duration, true, " s");
    // Equal times are refused too, so key times strictly increase.
    if (key.time <= last) {
        kf.fail("time", "must come after the previous key's");
    }
    if (kf.has("position")) {
        key.eye.absolute = true;
        key.eye.position = kf.vec3("position", glm::vec3(0.0f), -kWorld, kWorld);
    } else {
        key.eye.at = kf.number("at", 0.0f, -1000.0f, 100000.0f, true, " m");
        key.eye.offset = kf.number("offset", 0.0f, -2000.0f, 2000.0f, false, " m");
        key.eye.height = kf.number("height", 20.0f, -200.0f, 2000.0f, false, " m");
    }
    if (kf.has("look")) {
        key.look.absolute = true;
        key.look.position = kf.vec3("look", glm::vec3(0.0f), -kWorld, kWorld);
    } else {
        // By default the camera looks 40 m further along the path than it stands: from 100 m it
        // looks at 140 m. A camera at a world position has no distance to start from, so "lookAt"
        // is required there unless "look" is given.
        key.look.at = kf.number("lookAt", key.eye.absolute ? 0.0f : key.eye.at + 40.0f, -1000.0f, 100000.0f,
                                key.eye.absolute, " m");
        key.look.offset = kf.number("lookOffset", 0.0f, -2000.0f, 2000.0f, false, " m");
        key.look.height = kf.number("lookHeight", 1.0f, -200.0f, 2000.0f, false, " m");
    }
    return key;
}

void readIntro(Problems& problems, const Json& j, IntroDesc& intro) {
    Fields f(problems, "intro", j, {"duration", "fieldOfView", "keys"});
    // Read before the keys, because it is the upper limit of their times.
    intro.duration = f.number("duration", 10.0f, 4.0f, 60.0f, false, " s");
    intro.fieldOfView = f.number("fieldOfView", 55.0f, 20.0f, 110.0f, false, " degrees");
    const Json* keys = f.object("keys");
    if (keys == nullptr) {
        return;
    }
    if (!keys->is_array()) {
        f.fail("keys", "must be a list");
        return;
    }
    // Below the lowest time allowed, so the first key may stand at 0.
    float last = -1.0f;
    for (std::size_t k = 0; k < keys->size(); ++k) {
        // An entry that is not an object is skipped and leaves `last` alone, so the next key is
        // compared with the last one that was read.
        if (auto key = readIntroKey(problems, (*keys)[k], k, intro.duration, last)) {
            last = key->time;
            intro.keys.push_back(*key);
        }
    }
    if (intro.keys.size() == 1) {
        f.fail("keys", "needs at least two keys (or none, for the automatic fly-over)");
    }
}

}  // namespace

// One problem per line with no line break at the end; empty when there are no errors.
std::string CourseLoad::errorText() const {
    std::string out;
    for (const auto& e : errors) {
        out += e;
        out += '\n';
    }
    if (!out.empty()) {
        out.pop_back();
    }
    return out;
}

// The medal times, s from "go": all four, each no slower than the one before it.
void readMedals(Problems& problems, const Json& medals, CourseDesc& course) {
    Fields f(problems, "medals", medals, {"author", "gold", "silver", "bronze"});
    MedalTimes& m = course.medals;
    m.author = f.number("author", 0.0f, 1.0f, 3600.0f, true, " s");
    m.gold = f.number("gold", 0.0f, 1.0f, 3600.0f, true, " s");
    m.silver = f.number("silver", 0.0f, 1.0f, 3600.0f, true, " s");
    m.bronze = f.number("bronze", 0.0f, 1.0f, 3600.0f, true, " s");
    // Equal times pass: 60, 60, 70, 80 is accepted, 60, 55, 70, 80 is not. The one message lists
    // all four, though it is filed under "author".
    if (!(m.author <= m.gold && m.gold <= m.silver && m.silver <= m.bronze)) {
        f.fail("author", fmt::format("medal times must not get faster from author to bronze: {} {} {} {}", m.author,
                                     m.gold, m.silver, m.bronze));
    }
    course.hasMedals = true;
}

// The first pass alone: the result has no center-line, and its items have not been checked against
// one. `document` must live through the call, as the readers hold references into it; the course
// returned keeps copies.
CourseLoad parseCourseFields(const Json& document, const std::filesystem::path& file) {
    Problems problems(shortName(file));
    CourseDesc course;
    course.file = file;

    Fields top(problems, "", document,
               {"level", "custom", "ready", "timeLimit", "title", "origin", "road", "ground", "theme", "failZones", "pieces", "items",
                "intro", "ship", "medals"});
    // With no object at the top, every required field would be reported as missing, so the one
    // real problem is returned alone.
    if (!top.valid()) {
        return {std::nullopt, problems.errors, nullptr};
    }
    readSettings(problems, top, course);
    readPieces(problems, top, course);
    readItems(problems, top, course);
    if (const Json* intro = top.object("intro")) {
        readIntro(problems, *intro, course.intro);
    }
    if (const Json* ship = top.object("ship")) {
        // Has no "height" among its fields, so a ship placed along the path keeps a height of 0.
        Fields f(problems, "ship", *ship, {"at", "offset", "position", "heading", "length"});
        course.ship.given = true;
        course.ship.place = readPlacement(f, false);
        course.ship.length = f.number("length", 46.0f, 10.0f, 200.0f, false, " m");
    }

    if (const Json* medals = top.object("medals")) {
        readMedals(problems, *medals, course);
    }

    if (!problems.errors.empty()) {
        return {std::nullopt, problems.errors, nullptr};
    }
    return {std::move(course), {}, nullptr};
}

CourseLoad parseCourse(const Json& document, const std::filesystem::path& file) {
    CourseLoad load = parseCourseFields(document, file);
    if (!load.ok()) {
        return load;
    }
    // A fresh collector is enough, since the first pass left no errors to carry over.
    Problems problems(shortName(file));
    auto path = std::make_shared<const CoursePath>(*load.course);
    course_read::checkAgainstPath(problems, *load.course, *path);
    if (!problems.errors.empty()) {
        return {std::nullopt, problems.errors, nullptr};
    }
    // Handed on with the course, so a caller can use the center-line that was checked instead of
    // building it again.
    load.path = std::move(path);
    return load;
}

// Failures come back as errors in the result: an unreadable file gives a single line with the
// reader's message, and a JSON exception from the parsing is turned into one as well. Exceptions
// of other types are not caught here.
CourseLoad loadCourseFile(const std::filesystem::path& file) {
    engine::JsonRead read = engine::readJsonFile(file);
    if (!read.ok()) {
        return {std::nullopt, {fmt::format("{}: {}", shortName(file), read.error)}, nullptr};
    }
    try {
        return parseCourse(read.value, file);
    } catch (const Json::exception& e) {
        // Every field is type-checked before it is read; this keeps a slip there a refusal, not a crash.
        return {std::nullopt, {fmt::format("{}: {}", shortName(file), e.what())}, nullptr};
    }
}

}  // namespace game
