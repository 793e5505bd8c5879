/*
 * Turns a CourseDesc into the JSON of a course file, leaving out many values that equal a default.
 * courseJson takes everything but the items from courseHeadJson, which writes each piece through
 * pieceJson, and then adds the items; courseText makes the text. Because a default is simply
 * missing from the file, the default numbers here have to equal the ones the loader fills in, or a
 * course would change when read back.
 */
#include "game/course/CourseWriter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace game {
namespace {

using Json = nlohmann::json;

Json vec3Json(const glm::vec3& v) { return Json::array({fileNumber(v.x), fileNumber(v.y), fileNumber(v.z)}); }

// The comparison is exact, so a value one rounding step away from the default is still written.
void putIf(Json& j, const char* field, float value, float def) {
    if (value != def) {
        j[field] = fileNumber(value);
    }
}

// The width a piece of this type has when the file gives none.
float defaultWidth(const PieceDesc& piece, const CourseDesc& course) {
    // On a 12 m road a narrow piece is 6.6 m wide; on an 8 m road 0.55 gives 4.4, so the 5 m floor
    // applies.
    return piece.type == PieceType::Narrow ? std::max(5.0f, course.roadWidth * 0.55f) : course.roadWidth;
}

// A place along the path (at, offset and, unless it is `heightDefault`, height) or an absolute
// position under `positionField`.
void putPlace(Json& j, const Placement& place, const char* positionField, std::optional<float> heightDefault) {
    if (place.absolute) {
        j[positionField] = vec3Json(place.position);
        return;
    }
    j["at"] = fileNumber(place.at);
    putIf(j, "offset", place.offset, 0.0f);
    if (heightDefault) {
        putIf(j, "height", place.height, *heightDefault);
    }
}

Json introJson(const IntroDesc& intro) {
    Json j = Json::object();
    putIf(j, "duration", intro.duration, 10.0f);
    putIf(j, "fieldOfView", intro.fieldOfView, 55.0f);
    if (intro.keys.empty()) {
        return j;
    }
    Json keys = Json::array();
    for (const IntroKey& key : intro.keys) {
        Json k = {{"time", fileNumber(key.time)}};
        putPlace(k, key.eye, "position", 20.0f);
        if (key.look.absolute) {
            k["look"] = vec3Json(key.look.position);
        } else {
            // The look point defaults to 40 m past the eye: an eye at 100 looking at 140 leaves
            // lookAt out. An absolute eye gives no distance to count from, so lookAt is then
            // written.
            if (key.eye.absolute || key.look.at != key.eye.at + 40.0f) {
                k["lookAt"] = fileNumber(key.look.at);
            }
            putIf(k, "lookOffset", key.look.offset, 0.0f);
            putIf(k, "lookHeight", key.look.height, 1.0f);
        }
        keys.push_back(std::move(k));
    }
    j["keys"] = std::move(keys);
    return j;
}

Json shipJson(const ShipDesc& ship) {
    Json j = Json::object();
    putPlace(j, ship.place, "position", std::nullopt);
    putIf(j, "heading", ship.place.heading, 0.0f);
    putIf(j, "length", ship.length, 46.0f);
    return j;
}

}  // namespace

const char* pieceTypeName(PieceType type) {
    switch (type) {
        case PieceType::Straight: return "straight";
        case PieceType::Ramp: return "ramp";
        case PieceType::Curve: return "curve";
        case PieceType::Bank: return "bank";
        case PieceType::Gap: return "gap";
        case PieceType::Narrow: return "narrow";
    }
    return "straight";
}

double fileNumber(float value) {
    // fmt writes the shortest text that reads back as the same float.
    return std::stod(fmt::format("{}", value));
}

Json pieceJson(const PieceDesc& p, const CourseDesc& course) {
    Json j = {{"type", pieceTypeName(p.type)}};
    if (!p.label.empty()) {
        j["label"] = p.label;
    }
    // A gap returns early, without width, transition, barriers or pillars. Its drop is the rise
    // negated: a rise of -2 is written as drop 2.
    if (p.type == PieceType::Gap) {
        j["length"] = fileNumber(p.length);
        putIf(j, "drop", -p.rise, 0.0f);
        putIf(j, "pitch", p.pitch, 0.0f);
        return j;
    }
    // A curve's length is not written, since it follows from radius and angle. The sign of turn
    // becomes the direction: -45 gives right with angle 45.
    if (p.type == PieceType::Curve) {
        j["direction"] = p.turn < 0.0f ? "right" : "left";
        j["radius"] = fileNumber(p.radius);
        j["angle"] = fileNumber(std::abs(p.turn));
    } else {
        j["length"] = fileNumber(p.length);
    }
    if (p.type == PieceType::Ramp || p.rise != 0.0f) {
        j["rise"] = fileNumber(p.rise);
    }
    putIf(j, "pitch", p.pitch, 0.0f);
    // The file gives a curve's bank as its lean into the turn.
    const float bank = p.type == PieceType::Curve && p.turn > 0.0f ? -p.bank : p.bank;
    if (p.type == PieceType::Bank || bank != 0.0f) {
        j["bank"] = fileNumber(bank);
    }
    putIf(j, "width", p.width, defaultWidth(p, course));
    // The default is half the length, at most 20 m: 15 m for a 30 m piece, 20 m for a 150 m one.
    putIf(j, "transition", p.transition, std::min(20.0f, 0.5f * p.length));
    if (!(p.barrierLeft && p.barrierRight)) {
        j["barriers"] = p.barrierLeft ? "left" : p.barrierRight ? "right" : "none";
    }
    if (!p.pillars) {
        j["pillars"] = false;
    }
    return j;
}

Json itemJson(const ItemDesc& item) {
    // Starting from the entry's own JSON keeps the fields that belong to its kind. An absolute
    // item also relies on it for its position, which is not written below.
    Json j = item.json.is_object() ? item.json : Json::object();
    // Each expanded item stands for itself; a count or every left in would repeat it again on
    // reading.
    for (const char* repeat : {"comment", "count", "every", "offsetStep"}) {
        j.erase(repeat);
    }
    j["kind"] = item.kind;
    if (!item.place.absolute) {
        j["at"] = fileNumber(item.place.at);
        if (item.place.offset != 0.0f) {
            j["offset"] = fileNumber(item.place.offset);
        } else {
            j.erase("offset");
        }
    }
    if (!item.name.empty()) {
        j["name"] = item.name;
    } else {
        j.erase("name");
    }
    return j;
}

Json courseHeadJson(const CourseDesc& course) {
    Json j = Json::object();
    // The ready mark and time limit are written for custom courses, the level for the others.
    if (course.custom) {
        j["custom"] = true;
        if (!course.ready.empty()) {
            j["ready"] = course.ready;
        }
        putIf(j, "timeLimit", course.timeLimit, 0.0f);
    } else {
        j["level"] = course.level;
    }
    if (!course.title.empty()) {
        j["title"] = course.title;
    }
    Json origin = {{"position", vec3Json(course.origin)}};
    putIf(origin, "heading", course.originHeading, 0.0f);
    j["origin"] = std::move(origin);
    Json road = Json::object();
    putIf(road, "width", course.roadWidth, 12.0f);
    putIf(road, "barrierHeight", course.barrierHeight, 0.9f);
    putIf(road, "pillarSpacing", course.pillarSpacing, 30.0f);
    if (!road.empty()) {
        j["road"] = std::move(road);
    }
    putIf(j, "ground", course.ground, 0.0f);
    if (course.theme != "day") {
        j["theme"] = course.theme;
    }
    // Disabled zones become a plain false and lose their numbers; otherwise both numbers are
    // written as soon as one differs from its default.
    if (!course.failZones.enabled) {
        j["failZones"] = false;
    } else if (course.failZones.below != 8.0f || course.failZones.margin != 30.0f) {
        j["failZones"] = {{"below", fileNumber(course.failZones.below)}, {"margin", fileNumber(course.failZones.margin)}};
    }
    Json pieces = Json::array();
    for (const PieceDesc& p : course.pieces) {
        pieces.push_back(pieceJson(p, course));
    }
    j["pieces"] = std::move(pieces);
    Json intro = introJson(course.intro);
    if (!intro.empty()) {
        j["intro"] = std::move(intro);
    }
    if (course.ship.given) {
        j["ship"] = shipJson(course.ship);
    }
    if (course.hasMedals) {
        const MedalTimes& m = course.medals;
        j["medals"] = {{"author", fileNumber(m.author)},
                       {"gold", fileNumber(m.gold)},
                       {"silver", fileNumber(m.silver)},
                       {"bronze", fileNumber(m.bronze)}};
    }
    return j;
}

Json courseJson(const CourseDesc& course) {
    Json j = courseHeadJson(course);
    Json items = Json::array();
    for (const ItemDesc& item : course.items) {
        items.push_back(itemJson(item));
    }
    j["items"] = std::move(items);
    return j;
}

std::string courseText(const Json& document) { return document.dump(2) + "\n"; }

}  // namespace game
