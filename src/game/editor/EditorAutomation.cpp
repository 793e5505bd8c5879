/*
 * Lets a script edit, prove, save and play a course through one "course" command. The entry
 * function picks a handler by the first word, and the handlers work on the draft and file path
 * held in the engine's EditorSession, so state carries over from one command to the next. "new" or
 * "load" must come first, since the other verbs need a draft. Edits go through the draft's own
 * methods, and their results come back as JSON: a refusal becomes a failure with its reason, a
 * success the draft's new state.
 */
#include "game/editor/EditorAutomation.h"

#include "engine/core/Automation.h"
#include "engine/core/CommandContext.h"
#include "game/editor/CustomCourses.h"
#include "game/editor/EditorSession.h"
#include "game/scenes/CustomCoursePlay.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace game::editor {
namespace {

using engine::AutomationResult;
using Json = nlohmann::json;
using Args = std::vector<std::string>;

// Serves both as the help text at registration and as the reply to a malformed command, so a new
// verb or argument has to be added here too.
const char* const kUsage =
    "course new NAME | load FILE | save [FILE] | piece add TYPE [PARAM VALUE ...] | piece insert INDEX TYPE "
    "[PARAM VALUE ...] | piece remove INDEX | piece set INDEX PARAM VALUE | item add KIND AT [OFFSET] "
    "[FIELD=VALUE ...] | item arc AT OFFSET COUNT EVERY PEAK | item move INDEX AT [OFFSET] | item set INDEX FIELD VALUE | item remove INDEX | undo | "
    "redo | problems | show | validate | play [CAR]";

const std::map<std::string, PieceType> kTypes = {
    {"straight", PieceType::Straight}, {"ramp", PieceType::Ramp}, {"curve", PieceType::Curve},
    {"bank", PieceType::Bank},         {"gap", PieceType::Gap},   {"narrow", PieceType::Narrow}};

const std::map<std::string, PieceParam> kParams = {
    {"length", PieceParam::Length}, {"radius", PieceParam::Radius},         {"angle", PieceParam::Angle},
    {"direction", PieceParam::Direction}, {"rise", PieceParam::Rise},      {"pitch", PieceParam::Pitch},
    {"bank", PieceParam::Bank},     {"width", PieceParam::Width},           {"transition", PieceParam::Transition},
    {"drop", PieceParam::Drop}};

const char* siteName(DraftSite site) {
    switch (site) {
        case DraftSite::Piece: return "piece";
        case DraftSite::Item: return "item";
        default: return "course";
    }
}

Json problemJson(const DraftProblem& p) { return {{"site", siteName(p.site)}, {"index", p.index}, {"reason", p.reason}}; }

// A course-wide problem belongs to no piece or item, so its index is left out of the text.
std::string problemText(const DraftProblem& p) {
    return p.site == DraftSite::Course ? p.reason : fmt::format("{} {}: {}", siteName(p.site), p.index, p.reason);
}

Json stateJson(const CourseDraft& d) {
    Json problems = Json::array();
    for (const DraftProblem& p : d.problems()) {
        problems.push_back(problemJson(p));
    }
    return {{"pieces", d.pieces().size()}, {"items", d.items().size()}, {"problems", problems}, {"ready", d.ready()}};
}

// The common reply to an edit. A success reports the whole state again, because one edit can
// change the problems and the ready flag as well as the element at the index.
AutomationResult edited(const CourseDraft& d, const EditResult& r) {
    if (!r.applied) {
        return AutomationResult::fail(problemText(r.refusal));
    }
    Json j = stateJson(d);
    j["index"] = r.index;
    return AutomationResult::ok(j);
}

// Reads an index through the float parser and refuses negatives and fractions: "3" gives 3, while
// "2.5" truncates to 2, differs from 2.5 and gives nothing. The upper bound is not checked here,
// as the function does not know which list is meant.
std::optional<int> indexArg(const std::string& text) {
    float v = 0.0f;
    if (!engine::Automation::parseFloat(text, v) || v < 0.0f || v != static_cast<float>(static_cast<int>(v))) {
        return std::nullopt;
    }
    return static_cast<int>(v);
}

// A parameter's value: a number, or "left" / "right" for a curve's direction.
std::optional<float> paramValue(const std::string& text) {
    // The words are turned into signs, +1 for left and -1 for right, without looking at which
    // parameter they are for.
    if (text == "left") {
        return 1.0f;
    }
    if (text == "right") {
        return -1.0f;
    }
    float v = 0.0f;
    return engine::Automation::parseFloat(text, v) ? std::optional<float>(v) : std::nullopt;
}

// A field's value as the file writes it: JSON when it reads as JSON, else a text.
Json fieldValue(const std::string& text) {
    // With exceptions turned off, a failed parse returns a discarded value instead of throwing. So
    // 3 becomes a number and true a boolean, while a bare word stays a text; a text that looks
    // like a number needs its own JSON quotes.
    Json j = Json::parse(text, nullptr, false);
    return j.is_discarded() ? Json(text) : j;
}

// Inserts a piece of the type in args[at] with the PARAM VALUE pairs after it, as one command: a
// refused parameter takes the whole insertion back.
AutomationResult insertPiece(CourseDraft& d, int index, const Args& args, std::size_t at) {
    const auto type = kTypes.find(args[at]);
    if (type == kTypes.end()) {
        return AutomationResult::fail(fmt::format("no piece type \"{}\": straight, ramp, curve, bank, gap or narrow", args[at]));
    }
    // What follows the type must be even in count. For "piece add curve radius 40" there are 5
    // arguments and the type is at 2, which leaves 5 - 2 - 1 = 2, one pair.
    if ((args.size() - at - 1) % 2 != 0) {
        return AutomationResult::fail("piece parameters come in pairs: PARAM VALUE");
    }
    // The piece goes in with default values and is then changed one parameter at a time, so the
    // order of the pairs matters: each value is judged against the piece as it stands after the
    // pairs before it.
    EditResult r = d.insertPiece(index, defaultPiece(type->second, d.content().course));
    // Counts the edits that took effect, which is how many undos a rollback needs.
    int steps = r.applied ? 1 : 0;
    for (std::size_t k = at + 1; r.applied && k + 1 < args.size(); k += 2) {
        const auto param = kParams.find(args[k]);
        const auto value = paramValue(args[k + 1]);
        if (param == kParams.end() || !value) {
            // The reset drops the success of the previous edit; applied must end up false here,
            // because the rollback below depends on it.
            r = {};
            r.refusal = {DraftSite::Piece, index, fmt::format("\"{} {}\" is no parameter and value", args[k], args[k + 1])};
            break;
        }
        r = d.setPieceParam(index, param->second, *value);
        steps += r.applied ? 1 : 0;
    }
    if (!r.applied) {
        // One undo for each applied edit. If the insertion and a radius were accepted and the
        // angle was then refused, steps is 2 and two undos bring back the draft as it was. This
        // relies on each accepted edit being a single undo step.
        for (; steps > 0; --steps) {
            d.undo();
        }
        return edited(d, r);
    }
    // The last result may come from a parameter edit, so the index is set to name the inserted
    // piece in either case.
    r.index = index;
    return edited(d, r);
}

AutomationResult pieceCommand(CourseDraft& d, const Args& args) {
    // With no second argument the reference binds to a temporary empty string, which lives as long
    // as the reference; no verb matches it, so the usage text is returned.
    const std::string& verb = args.size() > 1 ? args[1] : "";
    if (verb == "add" && args.size() >= 3) {
        return insertPiece(d, static_cast<int>(d.pieces().size()), args, 2);
    }
    // A missing or malformed index stays empty, and the verbs below that need one then fall
    // through to the usage text.
    const std::optional<int> index = args.size() > 2 ? indexArg(args[2]) : std::nullopt;
    if (verb == "insert" && args.size() >= 4 && index) {
        return insertPiece(d, *index, args, 3);
    }
    if (verb == "remove" && args.size() == 3 && index) {
        return edited(d, d.removePiece(*index));
    }
    if (verb == "set" && args.size() == 5 && index) {
        const auto param = kParams.find(args[3]);
        const auto value = paramValue(args[4]);
        if (param == kParams.end() || !value) {
            return AutomationResult::fail(fmt::format("\"{} {}\" is no parameter and value", args[3], args[4]));
        }
        return edited(d, d.setPieceParam(*index, param->second, *value));
    }
    return AutomationResult::fail(std::string("usage: ") + kUsage);
}

AutomationResult itemCommand(CourseDraft& d, const Args& args) {
    const std::string& verb = args.size() > 1 ? args[1] : "";
    float at = 0.0f;
    float offset = 0.0f;
    if (verb == "add" && args.size() >= 4 && engine::Automation::parseFloat(args[3], at)) {
        ItemPlacement item{args[2], at, 0.0f, Json::object()};
        std::size_t k = 4;
        // The offset is optional and is told from a field by its lack of "=". In "item add KIND
        // 120 -2 a=1" the offset is -2 and the fields start at argument 5; without the -2 it stays
        // 0 and they start at 4.
        if (k < args.size() && args[k].find('=') == std::string::npos) {
            if (!engine::Automation::parseFloat(args[k], item.offset)) {
                return AutomationResult::fail(fmt::format("\"{}\" is no lateral offset (m)", args[k]));
            }
            ++k;
        }
        for (; k < args.size(); ++k) {
            // Splits at the first "=", so a value may contain further ones; a leading "=" would
            // leave the field without a name and is refused.
            const std::size_t eq = args[k].find('=');
            if (eq == std::string::npos || eq == 0) {
                return AutomationResult::fail(fmt::format("\"{}\" is no FIELD=VALUE", args[k]));
            }
            item.fields[args[k].substr(0, eq)] = fieldValue(args[k].substr(eq + 1));
        }
        return edited(d, d.addItem(item));
    }
    const std::optional<int> index = args.size() > 2 ? indexArg(args[2]) : std::nullopt;
    // When no offset is given, 0 is passed on, not the item's present offset.
    if (verb == "move" && index && (args.size() == 4 || args.size() == 5) &&
        engine::Automation::parseFloat(args[3], at) &&
        (args.size() == 4 || engine::Automation::parseFloat(args[4], offset))) {
        return edited(d, d.moveItem(*index, at, offset));
    }
    if (verb == "set" && index && args.size() == 5) {
        return edited(d, d.setItemField(*index, args[3], fieldValue(args[4])));
    }
    if (verb == "remove" && index && args.size() == 3) {
        return edited(d, d.removeItem(*index));
    }
    float arc[5] = {};
    // The size test must come before the parsing: it ensures that exactly five arguments are
    // written into the five slots of arc. The numbers keep the order of the usage text, and the
    // count in arc[2] is cut to a whole number.
    if (verb == "arc" && args.size() == 7 &&
        std::all_of(args.begin() + 2, args.end(), [&, k = 0](const std::string& a) mutable {
            return engine::Automation::parseFloat(a, arc[k++]);
        })) {
        return edited(d, d.addCoinArc(arc[0], arc[1], static_cast<int>(arc[2]), arc[3], arc[4]));
    }
    return AutomationResult::fail(std::string("usage: ") + kUsage);
}

// Starts the proof and waits for it. The main thread plays no frames meanwhile: the proof forks its
// runs from its own thread, and a lock the main thread held at that moment (the log's, the
// sanitizer's allocator) would stay locked in the child for good.
AutomationResult validate(EditorSession& s) {
    std::string error;
    if (!s.proof.start(*s.draft, EditorSession::proofScratch(), s.proofDriver, error)) {
        return AutomationResult::fail(error);
    }
    s.proof.wait();
    // Copied out of the proof, with an outcome that is not won standing in should there be no
    // result.
    const ProofOutcome outcome = s.proof.result().value_or(ProofOutcome{});
    // Ready can be false even for a won run, as applyProof also compares digests and the draft may
    // refuse the medals or time limit. The reply therefore gives won and ready separately.
    const bool ready = applyProof(*s.draft, outcome, s.proof.provedDigest());
    Json j = {{"won", outcome.won}, {"report", outcome.report}, {"ready", ready}};
    if (outcome.won) {
        const MedalTimes& m = outcome.medals;
        j["medals"] = {{"author", m.author}, {"gold", m.gold}, {"silver", m.silver}, {"bronze", m.bronze}};
        j["timeLimit"] = outcome.timeLimit;
    } else {
        j["piece"] = outcome.piece;
        j["reason"] = outcome.reason;
    }
    return AutomationResult::ok(j);
}

AutomationResult fileCommand(engine::CommandContext& ctx, EditorSession& s, const Args& args) {
    const std::string& verb = args[0];
    if (verb == "save") {
        const std::filesystem::path target = args.size() > 1 ? std::filesystem::path(args[1]) : s.saveTarget();
        std::string error;
        if (!saveCustomCourse(*s.draft, target, error)) {
            return AutomationResult::fail(error);
        }
        // The session takes the new path only after the write succeeded, so a failed save leaves
        // it on the earlier file.
        s.file = target;
        return AutomationResult::ok({{"file", target.string()}, {"ready", s.draft->ready()}});
    }
    // play [CAR]
    float car = 1.0f;
    if (args.size() > 1 && !engine::Automation::parseFloat(args[1], car)) {
        return AutomationResult::fail("usage: course play [CAR 1..10]");
    }
    if (!s.saved()) {
        return AutomationResult::fail("the course is played from its file: save it first (course save)");
    }
    std::string error;
    if (!startCustomCourse(ctx.engine(), s.file, static_cast<int>(car), error)) {
        return AutomationResult::fail(error);
    }
    return AutomationResult::ok({{"file", s.file.string()}, {"car", static_cast<int>(car)}});
}

// Reads args[0] without a size check, relying on the minimum of one argument set at registration.
// A known verb with the wrong number of arguments falls through to the later checks and ends at
// the usage text, or at the "no course" message while there is no draft.
AutomationResult course(engine::CommandContext& ctx, const Args& args) {
    EditorSession& s = ctx.engine().system<EditorSession>();
    const std::string& verb = args[0];
    if (verb == "new") {
        std::string title;
        // The title arrives split into words and is joined again with single spaces, so it needs
        // no quotes.
        for (std::size_t k = 1; k < args.size(); ++k) {
            title += (k > 1 ? " " : "") + args[k];
        }
        s.draft.emplace(title.empty() ? "New course" : title);
        // A new draft has no file yet; keeping the old path would tie it to the course edited
        // before.
        s.file.clear();
        return AutomationResult::ok(stateJson(*s.draft));
    }
    if (verb == "load" && args.size() == 2) {
        std::string error;
        // Loaded into a local first, so a file that cannot be read leaves the current draft and
        // its path untouched.
        std::optional<CourseDraft> loaded = CourseDraft::fromFile(args[1], &error);
        if (!loaded) {
            return AutomationResult::fail(error);
        }
        s.draft = std::move(loaded);
        s.file = args[1];
        return AutomationResult::ok(stateJson(*s.draft));
    }
    if (!s.draft) {
        return AutomationResult::fail("no course is being edited: course new NAME or course load FILE first");
    }
    CourseDraft& d = *s.draft;
    if (verb == "piece") {
        return pieceCommand(d, args);
    }
    if (verb == "item") {
        return itemCommand(d, args);
    }
    if (verb == "undo" || verb == "redo") {
        // The conditional calls just one of the two, and a false result means there was no step to
        // take.
        if (!(verb == "undo" ? d.undo() : d.redo())) {
            return AutomationResult::fail(fmt::format("nothing to {}", verb));
        }
        return AutomationResult::ok(stateJson(d));
    }
    if (verb == "problems") {
        return AutomationResult::ok(stateJson(d)["problems"]);
    }
    if (verb == "show") {
        return AutomationResult::ok(d.document());
    }
    if (verb == "validate") {
        return validate(s);
    }
    if (verb == "save" || verb == "play") {
        return fileCommand(ctx, s, args);
    }
    return AutomationResult::fail(std::string("usage: ") + kUsage);
}

}  // namespace

void registerEditorAutomation(engine::Automation& a) {
    // Registering again is harmless: an existing "course" command is left as it is.
    if (a.command("course") == nullptr) {
        a.addCommand("course", kUsage, 1, engine::Automation::kAnyArgs, course);
    }
}

}  // namespace game::editor
