/*
 * Turns the editor's input into edits of the session's draft and shows what came of them. An edit
 * goes to the draft, and its result passes through show(), which writes the message and then
 * either rebuilds the 3D course or, after a refusal, only refreshes the widgets. The selection,
 * message and proof flags live in EditorViewState, an engine system, while the draft, file and
 * proof live in EditorSession, so start() can pick both up again. start() has to run before the
 * other operations, because it makes sure that a draft exists. update() ends slider drags, follows
 * the keyboard focus and reports a finished proof once.
 */
#include "game/editor/ui/EditorController.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/course/CoursePath.h"
#include "game/editor/CustomCourses.h"
#include "game/editor/EditorSession.h"
#include "game/editor/ui/CourseView.h"
#include "game/editor/ui/EditorPalette.h"
#include "game/editor/ui/EditorViewState.h"
#include "game/editor/ui/TestDrive.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/UiPalette.h"

#include <fmt/format.h>

#include <algorithm>

namespace game::editor {
namespace {

// Captions depend on sign as well as type: a ramp with pitch above 0 is a kicker and one at 0 or
// below a plain ramp, while a curve with turn below 0 goes right and any other goes left.
const char* pieceCaption(const PieceDesc& p) {
    switch (p.type) {
        case PieceType::Straight: return "STRAIGHT";
        case PieceType::Ramp: return p.pitch > 0.0f ? "KICKER" : "RAMP";
        case PieceType::Curve: return p.turn < 0.0f ? "CURVE RIGHT" : "CURVE LEFT";
        case PieceType::Bank: return "BANK";
        case PieceType::Gap: return "GAP";
        case PieceType::Narrow: return "NARROW";
    }
    return "PIECE";
}

// Pieces and items counted from 1, as the piece panel counts them.
std::string problemText(const DraftProblem& p) {
    switch (p.site) {
        case DraftSite::Piece: return fmt::format("piece {}: {}", p.index + 1, p.reason);
        case DraftSite::Item: return fmt::format("item {}: {}", p.index + 1, p.reason);
        default: return p.reason;
    }
}

// Gives the index of the first item of that kind, or -1. An item without a "kind" entry reads as
// an empty string and so does not match a real kind.
int findItem(const CourseDraft& draft, const char* kind) {
    for (std::size_t i = 0; i < draft.items().size(); ++i) {
        if (draft.items()[i].value("kind", "") == kind) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

EditorSession& EditorController::session() const { return engine().system<EditorSession>(); }
EditorViewState& EditorController::state() const { return engine().system<EditorViewState>(); }
// Dereferences the optional without a check, so it may be called only once start() has filled an
// empty session.
CourseDraft& EditorController::draft() const { return *session().draft; }

void EditorController::start() {
    // A test drive may have left the clock paused and the sound held (its pause panel).
    time().setTimeScale(1.0f);
    engine().system<engine::AudioMixer>().setPaused(false);
    if (!session().draft) {
        session().draft.emplace();
    }
    EditorViewState& s = state();
    // `keep` holds for one start only: when set, the view state and its message survive the scene
    // load; otherwise the state is reset and the opening hint shown. It is cleared below so that
    // the next start begins afresh unless it is set again.
    if (!s.keep) {
        s.reset();
        s.message = "Pick a piece in the palette: it goes in after the selected piece.";
    }
    s.keep = false;
    rebuild();
    say(s.message, s.messageIsRefusal);
}

// The text is stored in the view state even when there is no message widget, which is how start()
// can show it again after the scene was reloaded.
void EditorController::say(const std::string& text, bool refusal) {
    state().message = text;
    state().messageIsRefusal = refusal;
    if (widgets.message != nullptr) {
        widgets.message->text = text;
        widgets.message->color = refusal ? palette::kDanger : palette::kText;
    }
}

// Distance from the course's start to the piece's start, in metres, read from the path the view
// shows. Without a view or path, or for an index outside the spans, it is 0, so that a position
// along the piece then counts from the course's start.
float EditorController::pieceStart(int piece) const {
    const CoursePath* path = view != nullptr ? view->path() : nullptr;
    if (path == nullptr || piece < 0 || piece >= static_cast<int>(path->spans().size())) {
        return 0.0f;
    }
    return path->spans()[static_cast<std::size_t>(piece)].start;
}

// A piece the last proof failed on comes before the draft's own problems; of those, the first one
// that concerns a piece is taken. -1 means that no piece is to be marked.
int EditorController::faultyPiece() const {
    if (state().failedPiece >= 0) {
        return state().failedPiece;
    }
    for (const DraftProblem& p : draft().problems()) {
        if (p.site == DraftSite::Piece) {
            return p.index;
        }
    }
    return -1;
}

// The course is built before refresh(), since refresh() places the selection and fault marks on
// the view's current path.
void EditorController::rebuild() {
    if (view != nullptr) {
        view->show(draft().preview());
    }
    refresh();
}

// Brings the widgets and marks in line with the draft and view state without building the course
// again. The title asks saved(), which reads the course file, so this is meant to run on a change
// and not on every frame.
void EditorController::refresh() {
    CourseDraft& d = draft();
    EditorViewState& s = state();
    const int count = static_cast<int>(d.pieces().size());
    // Undo or a removal can leave the selection past the end: with 4 pieces left, index 4 becomes
    // 3, shown as "PIECE 4 / 4". The clamp and the lookup below need at least one piece in the
    // draft.
    s.selectedPiece = std::clamp(s.selectedPiece, 0, count - 1);
    const PieceDesc& piece = d.pieces()[static_cast<std::size_t>(s.selectedPiece)];
    if (widgets.title != nullptr) {
        const std::string status = std::string(d.ready() ? "READY, " : "") + (session().saved() ? "saved" : "not saved");
        widgets.title->text = fmt::format("{}  ({})", d.content().course.title, status);
    }
    if (widgets.piece != nullptr) {
        widgets.piece->text = fmt::format("PIECE {} / {}  {}", s.selectedPiece + 1, count, pieceCaption(piece));
    }
    if (widgets.mode != nullptr) {
        widgets.mode->text = s.replace ? "REPLACE" : "INSERT AFTER";
    }
    const std::vector<int> shown = shownParams();
    // The newly selected piece may lack the parameter that was in use, so the focus falls back to
    // its first row.
    if (std::find(shown.begin(), shown.end(), s.focusedParam) == shown.end() && !shown.empty()) {
        s.focusedParam = shown.front();
    }
    // The rows of the piece's parameters stack from the top; the others hide.
    for (std::size_t k = 0; k < widgets.params.size(); ++k) {
        EditorWidgets::ParamRow& row = widgets.params[k];
        const auto it = std::find(shown.begin(), shown.end(), static_cast<int>(k));
        row.row->setActive(it != shown.end());
        if (it == shown.end()) {
            continue;
        }
        const auto place = static_cast<float>(it - shown.begin());
        // Rows are 46 units apart by their place among the shown ones, not by k: the third row
        // shown sits at -92, whichever parameter it holds.
        row.row->transform().setLocalPosition({0.0f, -46.0f * place, 0.0f});
        // The optional has a value here, because shownParams() lists only the parameters that the
        // selected piece returned one for.
        const float value = *d.pieceParam(s.selectedPiece, kPieceParamRanges[k].param);
        // Set without notifying, so that filling in the slider does not count as the player moving
        // it.
        row.slider->setValueWithoutNotify(value);
        row.value->text = paramValueText(kPieceParamRanges[k], value);
        row.face->color = static_cast<int>(k) == s.focusedParam ? palette::kCard : palette::kPanel;
    }
    if (widgets.itemAt != nullptr) {
        // The slider reaches as far as the selected piece is long, with a maximum of at least 1 m
        // to keep a usable range.
        widgets.itemAt->setMaxValue(std::max(1.0f, piece.length));
        widgets.itemAtValue->text = fmt::format("{:.0f} m", widgets.itemAt->value());
        widgets.itemOffsetValue->text = fmt::format("{:+.1f} m", widgets.itemOffset->value());
    }
    if (widgets.undo != nullptr) {
        widgets.undo->interactable = d.canUndo();
        widgets.redo->interactable = d.canRedo();
    }
    if (widgets.ready != nullptr) {
        const auto result = session().proof.result();
        // READY can be pressed only for a draft not yet ready whose latest proof was won and whose
        // content digest still equals the proved one; an edit that changes the digest disables it.
        widgets.ready->interactable = !d.ready() && result && result->won &&
                                      session().proof.provedDigest() == d.contentDigest();
    }
    if (view != nullptr) {
        view->mark(s.selectedPiece, faultyPiece());
    }
}

// Returns whether the edit was applied. A refusal still refreshes, which puts a moved slider back
// to the draft's value. An applied edit drops the last proof failure, since the course it was
// found on has changed.
bool EditorController::show(const EditResult& result, const std::string& done) {
    if (!result) {
        say("Refused: " + problemText(result.refusal), true);
        refresh();
        return false;
    }
    state().failedPiece = -1;
    state().failReason.clear();
    const auto& problems = draft().problems();
    if (problems.empty()) {
        say(done);
    } else {
        // Not refused, but the course is not finished: say what it still lacks, and where.
        say(done + ". Still to do: " + problemText(problems.front()), true);
    }
    rebuild();
    return true;
}

std::vector<int> EditorController::shownParams() const {
    std::vector<int> rows;
    const int piece = state().selectedPiece;
    for (std::size_t k = 0; k < kPieceParamRanges.size(); ++k) {
        if (draft().pieceParam(piece, kPieceParamRanges[k].param)) {
            rows.push_back(static_cast<int>(k));
        }
    }
    return rows;
}

void EditorController::selectPiece(int index) {
    const int count = static_cast<int>(draft().pieces().size());
    state().selectedPiece = std::clamp(index, 0, count - 1);
    // The item is deselected too, so the item sliders no longer move one placed earlier and only
    // set the place for the next.
    state().selectedItem = -1;
    refresh();
}

void EditorController::stepPiece(int delta) { selectPiece(state().selectedPiece + delta); }

void EditorController::usePalette(const std::string& entry) {
    const auto& entries = paletteEntries();
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const PaletteEntry& e) { return e.name == entry; });
    if (it == entries.end()) {
        return;
    }
    EditorViewState& s = state();
    if (it->kind == PaletteEntry::Kind::Piece) {
        const PieceDesc piece = *palettePiece(entry, draft().content().course);
        const EditResult r = s.replace ? draft().replacePiece(s.selectedPiece, piece)
                                       : draft().insertPiece(s.selectedPiece + 1, piece);
        // The selection moves to the new piece before the message is made, so with piece 2
        // selected an insertion reads "Added piece 3". A refusal leaves the selection alone.
        if (r) {
            s.selectedPiece = r.index;
        }
        show(r, fmt::format("{} piece {}", s.replace ? "Replaced" : "Added", s.selectedPiece + 1));
        return;
    }
    if (it->kind == PaletteEntry::Kind::Finish) {
        // The finish line 2 m before the end of the selected piece.
        const float at = pieceStart(s.selectedPiece) + draft().pieces()[static_cast<std::size_t>(s.selectedPiece)].length - 2.0f;
        const int finish = findItem(draft(), "finish");
        ItemPlacement spec;
        spec.kind = "finish";
        spec.at = at;
        // An existing finish is moved, back to the center-line, instead of a second one being
        // added.
        show(finish >= 0 ? draft().moveItem(finish, at, 0.0f) : draft().addItem(spec),
             fmt::format("The finish is at the end of piece {}", s.selectedPiece + 1));
        return;
    }
    const float at = pieceStart(s.selectedPiece) + (widgets.itemAt != nullptr ? widgets.itemAt->value() : 0.0f);
    const float offset = widgets.itemOffset != nullptr ? widgets.itemOffset->value() : 0.0f;
    // One entry may stand for several items, added one by one. The first refusal ends the loop and
    // the items placed before it stay; otherwise the last one ends up selected.
    for (const ItemPlacement& item : paletteItems(entry, at, offset)) {
        const EditResult r = draft().addItem(item);
        if (!show(r, fmt::format("Placed {} at {:.0f} m", it->caption, at))) {
            return;
        }
        s.selectedItem = r.index;
    }
}

void EditorController::placeItemAt(float alongPiece, float offset) {
    EditorViewState& s = state();
    if (widgets.itemAtValue != nullptr) {
        widgets.itemAtValue->text = fmt::format("{:.0f} m", alongPiece);
        widgets.itemOffsetValue->text = fmt::format("{:+.1f} m", offset);
    }
    // With no item selected the labels are still updated, and the sliders keep their place for the
    // next item from the palette.
    if (s.selectedItem < 0) {
        return;
    }
    const float at = pieceStart(s.selectedPiece) + alongPiece;
    const EditResult r = draft().moveItem(s.selectedItem, at, offset);
    if (r) {
        // The draft reports the item's index after the move, and the selection follows it so that
        // further slider moves reach the same item.
        s.selectedItem = r.index;
    }
    show(r, fmt::format("Item moved to {:.0f} m, {:+.1f} m across", at, offset));
}

void EditorController::removePiece() {
    const int piece = state().selectedPiece;
    show(draft().removePiece(piece), fmt::format("Removed piece {}", piece + 1));
}

// `row` indexes both kPieceParamRanges and widgets.params, which have to keep the same order.
void EditorController::setParam(int row, float value) {
    const PieceParamRange& range = kPieceParamRanges[static_cast<std::size_t>(row)];
    if (range.param == PieceParam::Direction) {
        value = value < 0.0f ? -1.0f : 1.0f;  // the slider's middle reads as left
    }
    engine::Slider* slider = widgets.params.empty() ? nullptr : widgets.params[static_cast<std::size_t>(row)].slider;
    const bool drag = slider != nullptr && slider->pressed();
    // One drag is one undo step: each move of it takes the previous move back first.
    const bool coalesce = drag && dragging_ && dragRow_ == row && draft().undo();
    state().focusedParam = row;
    const EditResult r = draft().setPieceParam(state().selectedPiece, range.param, value);
    // The new value was refused after the previous move had been taken back, so redo brings that
    // move back.
    if (!r && coalesce) {
        draft().redo();
    }
    dragging_ = drag;
    dragRow_ = row;
    show(r, fmt::format("{} {}", range.caption, paramValueText(range, value)));
}

void EditorController::focusParam(int row) {
    state().focusedParam = row;
    refresh();
}

void EditorController::stepParam(float sign) {
    const int row = state().focusedParam;
    const PieceParamRange& range = kPieceParamRanges[static_cast<std::size_t>(row)];
    const auto value = draft().pieceParam(state().selectedPiece, range.param);
    if (!value) {
        return;
    }
    // Ends any drag, so that a key step does not take back the edit before it. A direction has
    // just two values and flips whichever key was pressed; other parameters move by one range
    // step, and the draft decides whether the result is accepted.
    dragging_ = false;
    setParam(row, range.param == PieceParam::Direction ? -*value : *value + sign * range.step);
}

void EditorController::undo() { historyStep(draft().undo(), "Undone", "Nothing to undo"); }

void EditorController::redo() { historyStep(draft().redo(), "Redone", "Nothing to redo"); }

void EditorController::historyStep(bool stepped, const char* done, const char* nothing) {
    if (!stepped) {
        say(nothing, true);
        return;
    }
    say(done);
    rebuild();
}

void EditorController::toggleReplace() {
    state().replace = !state().replace;
    refresh();
}

void EditorController::testDrive(bool fromPiece) {
    std::string error;
    if (!startTestDrive(engine(), fromPiece ? state().selectedPiece : -1, error)) {
        say("Cannot test drive: " + error, true);
        return;
    }
    // Written for the return: the text waits in the view state, and start() shows it when the
    // state was kept.
    say(fromPiece ? fmt::format("Back from a test drive from piece {}", state().selectedPiece + 1)
                  : std::string("Back from a test drive"));
}

void EditorController::validate() {
    std::string error;
    EditorSession& s = session();
    if (!s.proof.start(draft(), EditorSession::proofScratch(), s.proofDriver, error)) {
        say("Cannot validate: " + error, true);
        return;
    }
    // Arms watchProof() to report this run once. The old failure is cleared so that its red mark
    // goes while the new proof drives.
    state().proofWatched = true;
    state().failedPiece = -1;
    say("Validating: the autopilot drives the course ...");
    refresh();
}

void EditorController::watchProof() {
    const CourseProof& proof = session().proof;
    if (widgets.progress != nullptr) {
        widgets.progress->setActive(proof.running());
        widgets.progressFill->setFillAmount(std::clamp(proof.progress(), 0.0f, 1.0f));
    }
    EditorViewState& s = state();
    // Beyond the progress bar there is nothing to do until a watched proof has stopped; clearing
    // the flag then makes the outcome appear once and not on each frame.
    if (!s.proofWatched || proof.running()) {
        return;
    }
    s.proofWatched = false;
    const auto outcome = proof.result();
    if (!outcome) {
        return;
    }
    if (outcome->won) {
        const MedalTimes& m = outcome->medals;
        if (widgets.medals != nullptr) {
            widgets.medals->text = fmt::format("AUTHOR {:.2f}  GOLD {:.2f}  SILVER {:.2f}  BRONZE {:.2f}  LIMIT {:.0f} s",
                                               m.author, m.gold, m.silver, m.bronze, outcome->timeLimit);
        }
        say("Validated: the autopilot finished. Press READY to mark the course ready.");
    } else {
        s.failedPiece = outcome->piece;
        s.failReason = outcome->reason;
        // The failing piece is selected so that the panels and the selection mark lead to it. A
        // negative index means that the failure belongs to no single piece, and the selection
        // stays.
        if (outcome->piece >= 0) {
            s.selectedPiece = outcome->piece;
        }
        if (widgets.medals != nullptr) {
            widgets.medals->text = "NOT VALIDATED";
        }
        say(outcome->piece >= 0 ? fmt::format("Validation failed on piece {}: {}", outcome->piece + 1, outcome->reason)
                                : "Validation failed: " + outcome->reason,
            true);
    }
    refresh();
}

void EditorController::markReady() {
    const auto outcome = session().proof.result();
    // The proved digest goes along with the outcome, so that medal times from a proof of other
    // content are not put on this draft.
    if (!outcome || !applyProof(draft(), *outcome, session().proof.provedDigest())) {
        say("Refused: only a course validated as it is now can be marked ready", true);
        return;
    }
    say("Ready: the medal times are set. SAVE keeps them.");
    refresh();
}

void EditorController::save() {
    EditorSession& s = session();
    const std::filesystem::path target = s.saveTarget();
    std::string error;
    if (!saveCustomCourse(draft(), target, error)) {
        say("Not saved: " + error, true);
        return;
    }
    // The file is taken over only after a successful write, so a failed save leaves the session
    // with its earlier file. refresh() then compares again and updates the title's saved status.
    s.file = target;
    say("Saved as " + target.string());
    refresh();
}

void EditorController::leave() {
    // A draft that has never been saved counts as unsaved here too. Without a dialog widget the
    // scene is left at once.
    if (!session().saved() && widgets.leaveDialog != nullptr) {
        widgets.leaveDialog->setActive(true);
        return;
    }
    leaveNow();
}

void EditorController::leaveNow() {
    // The next start resets the view state, but the draft stays in the session and is there again
    // when the editor reopens.
    state().keep = false;
    engine().scenes().loadScene(kMenuScene);
}

void EditorController::closeDialog() {
    if (widgets.leaveDialog != nullptr) {
        widgets.leaveDialog->setActive(false);
    }
}

void EditorController::update() {
    // A drag ends when its slider is let go; the next press starts a new undo step.
    if (dragging_ && dragRow_ >= 0 && !widgets.params.empty() &&
        !widgets.params[static_cast<std::size_t>(dragRow_)].slider->pressed()) {
        dragging_ = false;
    }
    // The keyboard's focus ring on a parameter's slider makes it the row [ and ] change.
    if (const engine::Object* focused = engine().system<engine::FocusNavigator>().focused()) {
        for (std::size_t k = 0; k < widgets.params.size(); ++k) {
            // The comparison with the focused row keeps refresh() from running on each frame while
            // the focus stays where it is.
            if (&widgets.params[k].slider->object() == focused && state().focusedParam != static_cast<int>(k)) {
                focusParam(static_cast<int>(k));
            }
        }
    }
    watchProof();
}

}  // namespace game::editor
