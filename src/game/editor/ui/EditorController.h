// EditorController: the editor scene's operations on the session's draft (select, palette, set a
// parameter, place an item, delete, undo, redo, test drive, validate, ready, save, leave), each
// shown at once: the 3D course rebuilt, the panels refreshed, a refusal's reason in the message line.
#pragma once

#include "engine/core/Component.h"
#include "game/editor/CourseDraft.h"
#include "game/editor/ui/PieceParamRange.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class Object;
class Slider;
class Text;
}  // namespace engine

namespace game::editor {

class CourseView;
class EditorSession;
class EditorViewState;

// The widgets the controller fills in, wired by the scene builder.
struct EditorWidgets {
    struct ParamRow {
        engine::Object* row = nullptr;
        engine::Slider* slider = nullptr;
        engine::Text* value = nullptr;
        engine::Image* face = nullptr;  // lit while the row is the one [ and ] change
    };
    engine::Text* title = nullptr;
    engine::Text* piece = nullptr;       // "PIECE 2 / 5  CURVE"
    engine::Text* message = nullptr;
    engine::Text* mode = nullptr;        // the insert / replace button's caption
    engine::Text* medals = nullptr;      // the proof's times, or why it failed
    std::vector<ParamRow> params;        // one per kPieceParamRanges entry
    engine::Slider* itemAt = nullptr;    // m from the selected piece's start
    engine::Text* itemAtValue = nullptr;
    engine::Slider* itemOffset = nullptr;  // m right of the center-line
    engine::Text* itemOffsetValue = nullptr;
    engine::Button* undo = nullptr;
    engine::Button* redo = nullptr;
    engine::Button* ready = nullptr;
    engine::Object* progress = nullptr;  // the proof's bar, shown while it drives
    engine::Image* progressFill = nullptr;
    engine::Object* leaveDialog = nullptr;
};

class EditorController : public engine::Component {
public:
    EditorWidgets widgets;
    CourseView* view = nullptr;

    void selectPiece(int index);
    void stepPiece(int delta);
    // A palette entry at the selected piece: a piece inserted after it (or put in its place), the
    // finish line moved to its end, or an item placed on it at the item sliders' place.
    void usePalette(const std::string& entry);
    void removePiece();
    void setParam(int row, float value);
    // One [ (-1) or ] (+1) step of the parameter row in use.
    void stepParam(float sign);
    void focusParam(int row);
    void placeItemAt(float alongPiece, float offset);
    void undo();
    void redo();
    void toggleReplace();
    void testDrive(bool fromPiece);
    void validate();
    void markReady();
    void save();
    // Leaves for the menu; asks first when the draft has unsaved changes.
    void leave();
    void leaveNow();
    void closeDialog();

    // The rows shown for the selected piece, in order (indexes into kPieceParamRanges).
    std::vector<int> shownParams() const;

    void start() override;
    void update() override;

private:
    EditorSession& session() const;
    EditorViewState& state() const;
    CourseDraft& draft() const;
    // Shows an edit's outcome: applied, the course is rebuilt; refused, the reason (nothing changed).
    bool show(const EditResult& result, const std::string& done);
    void say(const std::string& text, bool refusal = false);
    void refresh();
    void rebuild();
    int faultyPiece() const;
    float pieceStart(int piece) const;
    void watchProof();
    void historyStep(bool stepped, const char* done, const char* nothing);

    bool dragging_ = false;  // a slider drag in progress is one undo step
    int dragRow_ = -1;
    bool proofWatched_ = false;
};

}  // namespace game::editor
