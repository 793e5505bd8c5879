#include "game/editor/DraftCheck.h"

#include "game/course/CourseChecks.h"
#include "game/course/CourseFields.h"

#include <regex>

namespace game::editor {
namespace {

using Json = nlohmann::json;

// The name the loader's messages give a draft; stripped again from every message.
const std::filesystem::path kDraftFile = "draft.json";

// A straight put after a trailing gap while it waits for its landing, so the rest of the course is
// still checked against its center-line.
constexpr float kStandInLanding = 30.0f;

bool endsWithGap(const Json& document) {
    const Json& pieces = document.value("pieces", Json::array());
    return !pieces.empty() && pieces.back().is_object() && pieces.back().value("type", "") == "gap";
}

}  // namespace

DraftProblem problemOf(const std::string& message) {
    static const std::regex placed(R"(^(piece|item) (\d+)(?: \([^)]*\))?: (.*)$)");
    std::string text = message;
    const std::string prefix = course_read::shortName(kDraftFile) + ": ";
    if (text.rfind(prefix, 0) == 0) {
        text = text.substr(prefix.size());
    }
    std::smatch m;
    if (std::regex_match(text, m, placed)) {
        return {m[1] == "piece" ? DraftSite::Piece : DraftSite::Item, std::stoi(m[2]), m[3]};
    }
    return {DraftSite::Course, -1, text};
}

DraftCheck checkDraft(const Json& document) {
    DraftCheck out;
    CourseLoad fields = parseCourseFields(document, kDraftFile);
    bool standIn = false;
    if (!fields.ok() && endsWithGap(document)) {
        Json landed = document;
        landed["pieces"].push_back({{"type", "straight"}, {"length", kStandInLanding}});
        CourseLoad withLanding = parseCourseFields(landed, kDraftFile);
        if (withLanding.ok()) {
            fields = std::move(withLanding);
            standIn = true;
        }
    }
    if (!fields.ok()) {
        for (const std::string& e : fields.errors) {
            out.refusals.push_back(problemOf(e));
        }
        return out;
    }
    CourseDesc course = std::move(*fields.course);
    const int standInIndex = static_cast<int>(course.pieces.size()) - 1;
    course_read::Problems found(course_read::shortName(kDraftFile));
    course_read::checkAgainstPath(found, course);
    for (const std::string& e : found.errors) {
        DraftProblem p = problemOf(e);
        if (p.site == DraftSite::Piece) {
            // Road that runs into itself or climbs too steeply is wrong in itself; the stand-in
            // landing's own clashes are not the writer's.
            const bool aboutStandIn = standIn && (p.index == standInIndex ||
                                                  p.reason.find(fmt::format("piece {} ", standInIndex)) != std::string::npos);
            if (!aboutStandIn) {
                out.refusals.push_back(std::move(p));
            }
        } else {
            out.problems.push_back(std::move(p));
        }
    }
    if (!out.refusals.empty()) {
        return out;
    }
    if (standIn) {
        course.pieces.pop_back();
        out.problems.insert(out.problems.begin(),
                            {DraftSite::Piece, standInIndex - 1, "a jump gap needs a landing: add a piece after it"});
    }
    if (out.problems.empty()) {
        out.built = course;
    }
    out.preview = std::move(course);
    return out;
}

}  // namespace game::editor
