/*
 * Holds a course being edited as typed settings and pieces plus raw JSON item entries. An edit
 * copies content_, changes the copy and hands it to commit, which runs checkDraft on the resulting
 * document and either returns a refusal or swaps the copy in together with its problems, built
 * course and preview. The constructors, undo and redo go through rebuild instead, which accepts
 * the content and lists what is wrong with it. Piece edits also shift the item entries further
 * along the path, measured on the pieces as they were before the edit.
 */
#include "game/editor/CourseDraft.h"

#include "engine/core/Fnv1a.h"
#include "engine/core/JsonFile.h"
#include "game/course/CourseWriter.h"
#include "game/editor/DraftCheck.h"
#include "game/trial/CourseDigest.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace game::editor {
namespace {

using Json = nlohmann::json;

// Each step is a full copy of the content, so this bounds the memory undo takes.
constexpr std::size_t kUndoSteps = 200;
constexpr float kPi = 3.14159265f;

const char* paramName(PieceParam param) {
    switch (param) {
        case PieceParam::Length: return "length";
        case PieceParam::Radius: return "radius";
        case PieceParam::Angle: return "angle";
        case PieceParam::Direction: return "direction";
        case PieceParam::Rise: return "rise";
        case PieceParam::Pitch: return "pitch";
        case PieceParam::Bank: return "bank";
        case PieceParam::Width: return "width";
        case PieceParam::Transition: return "transition";
        case PieceParam::Drop: return "drop";
    }
    return "parameter";
}

// A curve has no length parameter because its length is computed from radius and angle. A gap
// takes length, drop and pitch; rise, bank, width and transition reach the default case, which
// excludes gaps.
bool hasParam(PieceType type, PieceParam param) {
    const bool curve = type == PieceType::Curve;
    const bool gap = type == PieceType::Gap;
    switch (param) {
        case PieceParam::Length: return !curve;
        case PieceParam::Radius:
        case PieceParam::Angle:
        case PieceParam::Direction: return curve;
        case PieceParam::Drop: return gap;
        case PieceParam::Pitch: return true;
        default: return !gap;
    }
}

// Must match the default pieceJson compares with, so that a transition following the length stays
// out of the file.
float defaultTransition(float length) { return std::min(20.0f, 0.5f * length); }

// Where an entry lies along the path; entries placed absolutely sort first.
float entryAt(const Json& entry) {
    if (entry.contains("at") && entry["at"].is_number()) {
        return entry["at"].get<float>();
    }
    return entry.value("kind", "") == "start" ? kDefaultStartDistance : -std::numeric_limits<float>::infinity();
}

// Where an entry at `at` m goes in the list: after every entry at or before it.
int placeAlongPath(const std::vector<Json>& items, float at) {
    // Scans the whole list without stopping early, as moveItem and setItemField can leave entries
    // unsorted: with entries at 10, 90 and 40, a new one at 50 goes to index 3, after the 40.
    int index = 0;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        if (entryAt(items[static_cast<std::size_t>(i)]) <= at) {
            index = i + 1;
        }
    }
    return index;
}

// Moves every entry placed at or past `from` m by `by` m, so items stay on the stretch they were put on.
void shiftItems(std::vector<Json>& items, float from, float by) {
    if (by == 0.0f) {
        return;
    }
    // Entries without a numeric `at` stay as they are. An entry exactly at `from` moves too, so
    // one on the joint between two pieces goes with what follows.
    for (Json& entry : items) {
        if (entry.contains("at") && entry["at"].is_number() && entry["at"].get<float>() >= from) {
            entry["at"] = fileNumber(entry["at"].get<float>() + by);
        }
    }
}

float pieceStart(const CourseDesc& course, int index) {
    float at = 0.0f;
    for (int i = 0; i < index; ++i) {
        at += course.pieces[static_cast<std::size_t>(i)].length;
    }
    return at;
}

EditResult refused(DraftSite site, int index, std::string reason) {
    EditResult r;
    r.refusal = {site, index, std::move(reason)};
    return r;
}

std::string countText(std::size_t n, const char* what) { return fmt::format("{} {}{}", n, what, n == 1 ? "" : "s"); }

// Item entries come from the document, not the expanded course, so a repeated line stays one
// entry. Custom is forced on and the level cleared, which turns a draft of a shipped course into a
// custom one. Comments on entries are dropped.
DraftContent contentOf(const CourseDesc& course, const Json& document) {
    DraftContent content;
    content.course = course;
    content.course.items.clear();
    content.course.custom = true;
    content.course.level = 0;
    content.course.file.clear();
    for (const Json& entry : document.value("items", Json::array())) {
        Json e = entry;
        e.erase("comment");
        content.items.push_back(std::move(e));
    }
    return content;
}

Json documentOf(const DraftContent& content) {
    Json j = courseHeadJson(content.course);
    j["items"] = Json(content.items);
    return j;
}

}  // namespace

PieceDesc defaultPiece(PieceType type, const CourseDesc& course) {
    PieceDesc p;
    p.type = type;
    p.width = type == PieceType::Narrow ? std::max(5.0f, course.roadWidth * 0.55f) : course.roadWidth;
    p.length = type == PieceType::Ramp ? 30.0f : type == PieceType::Gap ? 16.0f : 40.0f;
    p.rise = type == PieceType::Ramp ? 3.0f : 0.0f;
    p.bank = type == PieceType::Bank ? 10.0f : 0.0f;
    if (type == PieceType::Curve) {
        p.radius = 60.0f;
        p.turn = 45.0f;
        // About 47.1 m here. It has to be set before the transition below, which is derived from
        // it.
        p.length = p.radius * p.turn * kPi / 180.0f;
    }
    if (type == PieceType::Gap) {
        p.barrierLeft = p.barrierRight = p.pillars = false;
        p.width = 0.0f;
    }
    p.transition = type == PieceType::Gap ? 0.0f : defaultTransition(p.length);
    return p;
}

CourseDraft::CourseDraft(std::string title) {
    CourseDesc& c = content_.course;
    c.custom = true;
    c.title = std::move(title);
    c.origin = glm::vec3(0.0f, 30.0f, 0.0f);
    PieceDesc straight = defaultPiece(PieceType::Straight, c);
    straight.length = 150.0f;
    straight.transition = defaultTransition(straight.length);
    c.pieces.push_back(straight);
    content_.items = {Json{{"kind", "start"}, {"at", fileNumber(kDefaultStartDistance)}},
                      Json{{"kind", "finish"}, {"at", 130}}};
    rebuild();
}

CourseDraft::CourseDraft(DraftContent content) : content_(std::move(content)) { rebuild(); }

std::optional<CourseDraft> CourseDraft::fromDocument(const Json& document, std::string* error) {
    CourseLoad load;
    // JSON errors raised while parsing become an ordinary load error, so such a document is
    // refused and the exception does not reach the caller.
    try {
        load = parseCourse(document, "course.json");
    } catch (const Json::exception& e) {
        load.errors = {e.what()};
    }
    if (!load.ok()) {
        if (error != nullptr) {
            *error = load.errorText();
        }
        return std::nullopt;
    }
    return CourseDraft(contentOf(*load.course, document));
}

std::optional<CourseDraft> CourseDraft::fromFile(const std::filesystem::path& file, std::string* error) {
    engine::JsonRead read = engine::readJsonFile(file);
    if (!read.ok()) {
        if (error != nullptr) {
            *error = fmt::format("{}: {}", file.filename().string(), read.error);
        }
        return std::nullopt;
    }
    return fromDocument(read.value, error);
}

// Refreshes what is derived from content_. Unlike commit it cannot turn content down, so refusals
// join the problem list, ahead of the ordinary problems.
void CourseDraft::rebuild() {
    DraftCheck check = checkDraft(documentOf(content_));
    // Every applied edit passed these checks; a refusal here would be a loaded document the loader
    // took, so it is listed rather than lost.
    problems_ = check.refusals;
    problems_.insert(problems_.end(), check.problems.begin(), check.problems.end());
    built_ = std::move(check.built);
    preview_ = std::move(check.preview);
}

// The check runs before any member changes, so a refused edit leaves the draft as it was. Refusals
// block an edit; problems do not, and are stored with the new content.
EditResult CourseDraft::commit(DraftContent next, DraftSite site, int index, bool undoable) {
    DraftCheck check = checkDraft(documentOf(next));
    if (!check.refusals.empty()) {
        // The refusal about the edited piece or item first, when there is one.
        auto it = std::find_if(check.refusals.begin(), check.refusals.end(),
                               [&](const DraftProblem& p) { return p.site == site && p.index == index; });
        EditResult r;
        r.refusal = it != check.refusals.end() ? *it : check.refusals.front();
        return r;
    }
    // The old content moves to the undo stack before the new one replaces it. Redo is cleared
    // because its steps led on from content that is no longer current. An edit that is not
    // undoable leaves both stacks alone.
    if (undoable) {
        undo_.push_back(std::move(content_));
        if (undo_.size() > kUndoSteps) {
            undo_.erase(undo_.begin());
        }
        redo_.clear();
    }
    content_ = std::move(next);
    problems_ = std::move(check.problems);
    built_ = std::move(check.built);
    preview_ = std::move(check.preview);
    EditResult r;
    r.applied = true;
    r.index = index;
    return r;
}

EditResult CourseDraft::insertPiece(int index, const PieceDesc& piece) {
    const auto& pieces = content_.course.pieces;
    if (index < 0 || index > static_cast<int>(pieces.size())) {
        return refused(DraftSite::Piece, index,
                       fmt::format("a piece goes at 0 to {} (the course has {})", pieces.size(),
                                   countText(pieces.size(), "piece")));
    }
    DraftContent next = content_;
    // Putting a 40 m piece at index 1, behind a 150 m straight, moves an item at 150 to 190 and
    // leaves one at 130.
    shiftItems(next.items, pieceStart(content_.course, index), piece.length);
    next.course.pieces.insert(next.course.pieces.begin() + index, piece);
    return commit(std::move(next), DraftSite::Piece, index);
}

EditResult CourseDraft::replacePiece(int index, const PieceDesc& piece) {
    const auto& pieces = content_.course.pieces;
    if (index < 0 || index >= static_cast<int>(pieces.size())) {
        return refused(DraftSite::Piece, index, fmt::format("there is no piece {} (the course has {})", index,
                                                            countText(pieces.size(), "piece")));
    }
    DraftContent next = content_;
    const PieceDesc& old = pieces[static_cast<std::size_t>(index)];
    // Items on the piece keep their distance; from its old end on they move by the change in
    // length. Shortening it from 40 to 30 m moves those by -10.
    shiftItems(next.items, pieceStart(content_.course, index) + old.length, piece.length - old.length);
    next.course.pieces[static_cast<std::size_t>(index)] = piece;
    return commit(std::move(next), DraftSite::Piece, index);
}

EditResult CourseDraft::removePiece(int index) {
    const auto& pieces = content_.course.pieces;
    if (index < 0 || index >= static_cast<int>(pieces.size())) {
        return refused(DraftSite::Piece, index, fmt::format("there is no piece {} (the course has {})", index,
                                                            countText(pieces.size(), "piece")));
    }
    if (pieces.size() == 1) {
        return refused(DraftSite::Piece, index, "a course needs at least one piece");
    }
    DraftContent next = content_;
    const float length = pieces[static_cast<std::size_t>(index)].length;
    // Items on the removed piece keep their distance and so lie on whatever now covers that
    // stretch; those from its end on move back by its length.
    shiftItems(next.items, pieceStart(content_.course, index) + length, -length);
    next.course.pieces.erase(next.course.pieces.begin() + index);
    return commit(std::move(next), DraftSite::Piece, index);
}

std::optional<float> CourseDraft::pieceParam(int index, PieceParam param) const {
    const auto& pieces = content_.course.pieces;
    if (index < 0 || index >= static_cast<int>(pieces.size())) {
        return std::nullopt;
    }
    const PieceDesc& p = pieces[static_cast<std::size_t>(index)];
    if (!hasParam(p.type, param)) {
        return std::nullopt;
    }
    switch (param) {
        case PieceParam::Length: return p.length;
        case PieceParam::Radius: return p.radius;
        case PieceParam::Angle: return std::abs(p.turn);
        case PieceParam::Direction: return p.turn < 0.0f ? -1.0f : 1.0f;
        case PieceParam::Rise: return p.rise;
        case PieceParam::Drop: return -p.rise;
        case PieceParam::Pitch: return p.pitch;
        // A left curve stores its lean into the turn as a negative bank, so it is negated here;
        // setPieceParam negates it back.
        case PieceParam::Bank: return p.type == PieceType::Curve && p.turn > 0.0f ? -p.bank : p.bank;
        case PieceParam::Width: return p.width;
        case PieceParam::Transition: return p.transition;
    }
    return std::nullopt;
}

EditResult CourseDraft::setPieceParam(int index, PieceParam param, float value) {
    const auto& pieces = content_.course.pieces;
    if (index < 0 || index >= static_cast<int>(pieces.size())) {
        return refused(DraftSite::Piece, index, fmt::format("there is no piece {} (the course has {})", index,
                                                            countText(pieces.size(), "piece")));
    }
    // Changes a copy and hands it to replacePiece, which moves the later items and commits.
    PieceDesc p = pieces[static_cast<std::size_t>(index)];
    if (!hasParam(p.type, param)) {
        return refused(DraftSite::Piece, index, fmt::format("a {} piece has no {}", pieceTypeName(p.type), paramName(param)));
    }
    const bool leansLeft = p.type == PieceType::Curve && p.turn > 0.0f;
    // Has to be read before the change: a transition equal to the default follows the new length,
    // another one stays. A 30 m straight with a 15 m transition gets 20 m when made 60 m long.
    const bool transitionFollows = p.transition == defaultTransition(p.length);
    switch (param) {
        case PieceParam::Length: p.length = value; break;
        case PieceParam::Radius: p.radius = value; break;
        case PieceParam::Angle: p.turn = p.turn < 0.0f ? -value : value; break;
        case PieceParam::Direction:
            if (value == 0.0f || std::isnan(value)) {
                return refused(DraftSite::Piece, index, "direction is +1 (left) or -1 (right)");
            }
            // A left curve of turn 45 and bank -10 becomes turn -45 and bank 10, so pieceParam
            // reports a bank of 10 before and after.
            if ((value > 0.0f) != (p.turn > 0.0f)) {
                p.turn = -p.turn;
                p.bank = -p.bank;  // the same lean into the turn
            }
            break;
        case PieceParam::Rise: p.rise = value; break;
        case PieceParam::Drop: p.rise = -value; break;
        case PieceParam::Pitch: p.pitch = value; break;
        case PieceParam::Bank: p.bank = leansLeft ? -value : value; break;
        case PieceParam::Width: p.width = value; break;
        case PieceParam::Transition: p.transition = value; break;
    }
    if (p.type == PieceType::Curve) {
        // Keeps the length in step with radius and angle: 60 m over 90 degrees gives about 94 m.
        // replacePiece needs it to shift the items.
        p.length = p.radius * std::abs(p.turn) * kPi / 180.0f;
    }
    if (transitionFollows && param != PieceParam::Transition && p.type != PieceType::Gap) {
        p.transition = defaultTransition(p.length);
    }
    return replacePiece(index, p);
}

EditResult CourseDraft::addItem(const ItemPlacement& item) {
    if (!item.fields.is_object() && !item.fields.is_null()) {
        return refused(DraftSite::Item, -1, "an item's fields must be an object");
    }
    // Kind and distance are set after the copied fields and win over the same names there. An
    // offset among the fields survives when item.offset is 0.
    Json entry = item.fields.is_object() ? item.fields : Json::object();
    entry["kind"] = item.kind;
    entry["at"] = fileNumber(item.at);
    if (item.offset != 0.0f) {
        entry["offset"] = fileNumber(item.offset);
    }
    DraftContent next = content_;
    const int index = placeAlongPath(next.items, item.at);
    next.items.insert(next.items.begin() + index, std::move(entry));
    return commit(std::move(next), DraftSite::Item, index);
}

EditResult CourseDraft::addCoinArc(float at, float offset, int count, float every, float peak) {
    // With a single coin, count - 1 below would divide by zero.
    if (count < 2 || count > 200) {
        return refused(DraftSite::Item, -1, fmt::format("an arc has 2 to 200 coins, not {}", count));
    }
    constexpr float kCoinHeight = 1.2f;  // the loader's default for a coin
    DraftContent next = content_;
    int first = -1;
    for (int c = 0; c < count; ++c) {
        // t runs from 0 at the first coin to 1 at the last, so 4t(1 - t) is 0 at both ends and 1
        // in the middle. Five coins with a peak of 2 hang at 1.2, 2.7, 3.2, 2.7 and 1.2 m.
        const float t = static_cast<float>(c) / static_cast<float>(count - 1);
        const float here = at + every * static_cast<float>(c);
        Json entry = {{"kind", "coin"}, {"at", fileNumber(here)}, {"height", fileNumber(kCoinHeight + 4.0f * peak * t * (1.0f - t))}};
        if (offset != 0.0f) {
            entry["offset"] = fileNumber(offset);
        }
        // Each coin looks up its own place, since existing entries may lie between the coins. With
        // a positive `every` later coins land behind the first, so its index stays right.
        const int index = placeAlongPath(next.items, here);
        next.items.insert(next.items.begin() + index, std::move(entry));
        first = first < 0 ? index : first;
    }
    // One commit for the whole arc: a refusal drops all its coins, and one undo takes them all
    // out.
    return commit(std::move(next), DraftSite::Item, first);
}

EditResult CourseDraft::moveItem(int index, float at, float offset) {
    if (index < 0 || index >= static_cast<int>(content_.items.size())) {
        return refused(DraftSite::Item, index, fmt::format("there is no item {} (the course has {})", index,
                                                           countText(content_.items.size(), "item")));
    }
    DraftContent next = content_;
    Json& entry = next.items[static_cast<std::size_t>(index)];
    // Turns an entry placed by position into one placed along the path. The entry keeps its slot
    // in the list, so its index stays the same.
    entry.erase("position");
    entry["at"] = fileNumber(at);
    if (offset != 0.0f) {
        entry["offset"] = fileNumber(offset);
    } else {
        entry.erase("offset");
    }
    return commit(std::move(next), DraftSite::Item, index);
}

EditResult CourseDraft::setItemField(int index, const std::string& field, const Json& value) {
    if (index < 0 || index >= static_cast<int>(content_.items.size())) {
        return refused(DraftSite::Item, index, fmt::format("there is no item {} (the course has {})", index,
                                                           countText(content_.items.size(), "item")));
    }
    if (field == "kind") {
        return refused(DraftSite::Item, index, "an item keeps its kind: remove it and add one of the other kind");
    }
    DraftContent next = content_;
    Json& entry = next.items[static_cast<std::size_t>(index)];
    // Null means removal, so a JSON null cannot be stored this way. Whether the value suits the
    // field is left to the check in commit.
    if (value.is_null()) {
        entry.erase(field);
    } else {
        entry[field] = value;
    }
    return commit(std::move(next), DraftSite::Item, index);
}

EditResult CourseDraft::removeItem(int index) {
    if (index < 0 || index >= static_cast<int>(content_.items.size())) {
        return refused(DraftSite::Item, index, fmt::format("there is no item {} (the course has {})", index,
                                                           countText(content_.items.size(), "item")));
    }
    DraftContent next = content_;
    next.items.erase(next.items.begin() + index);
    // The returned index now names the entry after the removed one, or equals items().size() when
    // the last was removed.
    return commit(std::move(next), DraftSite::Item, index);
}

EditResult CourseDraft::setTitle(const std::string& title) {
    DraftContent next = content_;
    next.course.title = title;
    // The digest leaves the title out, so renaming keeps a ready mark valid, though it is still an
    // undo step.
    return commit(std::move(next), DraftSite::Course, -1);
}

EditResult CourseDraft::setOrigin(const glm::vec3& position, float heading) {
    DraftContent next = content_;
    next.course.origin = position;
    next.course.originHeading = heading;
    return commit(std::move(next), DraftSite::Course, -1);
}

EditResult CourseDraft::setTheme(const std::string& theme) {
    DraftContent next = content_;
    next.course.theme = theme;
    return commit(std::move(next), DraftSite::Course, -1);
}

EditResult CourseDraft::setMedals(const MedalTimes& medals) {
    DraftContent next = content_;
    // Without this flag courseHeadJson leaves the medals out.
    next.course.hasMedals = true;
    next.course.medals = medals;
    return commit(std::move(next), DraftSite::Course, -1, false);
}

EditResult CourseDraft::setTimeLimit(float seconds) {
    DraftContent next = content_;
    next.course.timeLimit = seconds;
    return commit(std::move(next), DraftSite::Course, -1, false);
}

// Writes straight into content_, with no check and no undo step. The digest leaves the mark itself
// out; otherwise storing it would change the digest it has to equal.
void CourseDraft::markReady() { content_.course.ready = contentDigest(); }

bool CourseDraft::ready() const {
    // The mark is part of the content, so it is carried into later edits, where the digest stops
    // matching once the course itself changes. Undoing such an edit makes the draft ready again.
    return problems_.empty() && !content_.course.ready.empty() && content_.course.ready == contentDigest();
}

bool CourseDraft::step(std::vector<DraftContent>& from, std::vector<DraftContent>& to) {
    if (from.empty()) {
        return false;
    }
    // Only content is stacked, so rebuild has to work out the problems, built course and preview
    // anew after the swap.
    to.push_back(std::move(content_));
    content_ = std::move(from.back());
    from.pop_back();
    rebuild();
    return true;
}

bool CourseDraft::undo() { return step(undo_, redo_); }

bool CourseDraft::redo() { return step(redo_, undo_); }

Json CourseDraft::document() const { return documentOf(content_); }

std::string CourseDraft::text() const { return courseText(document()); }

std::string CourseDraft::contentDigest() const {
    // Hashes the compact dump, whose keys are sorted, so equal content gives an equal digest.
    // Changing what the writer puts out, such as a default it omits, can change digests and so
    // unset existing ready marks.
    Json j = document();
    // Erased so that storing medals, a time limit or the mark does not make the draft count as
    // changed.
    for (const char* unproved : {"medals", "ready", "timeLimit", "title"}) {
        j.erase(unproved);
    }
    return trial::digestText(engine::fnv1a64(j.dump()));
}

}  // namespace game::editor
