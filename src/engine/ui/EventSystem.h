// EventSystem: routes the frame's pointers to the widgets under them (down, up, click, drag).
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Input.h"
#include "engine/ui/PointerEvent.h"

#include <glm/vec2.hpp>

#include <deque>
#include <map>
#include <vector>

namespace engine {

class Graphic;
class Object;

// Get it with engine.system<engine::EventSystem>(); create it at start-up so that it takes the
// pointers from the first frame on. The routing rules, in short (docs/ui.md has them in full):
// - hit: the topmost active, enabled, raycast-target Graphic whose rect contains the point
//   (topmost = last in Graphic::inDrawOrder);
// - receiver: the nearest object from the hit up through its parents that carries an active,
//   enabled PointerHandler (Button, Slider, EventTrigger, ...), else the hit object itself; every
//   active, enabled component of the receiver gets the hook;
// - down goes to the receiver under the pointer, which becomes the pointer's pressed object;
//   up, the drag hooks and click go to the pressed object; click only when the receiver under
//   the pointer at the up is the pressed object;
// - a drag begins at the first move that puts the pointer dragThreshold() px or more from the
//   press; onBeginDrag and onDrag then both come in that move; onEndDrag follows the up.
// Each pointer id has its own press and drag, so two fingers drive two widgets at once.
class EventSystem : public EngineSystem {
public:
    static constexpr float kDefaultDragThreshold = 5.0f;  // px
    // The automation's pointers count down from here, clear of the mouse (0) and touches (1..).
    static constexpr int kFirstScriptPointer = -1;

    // What a programmatic touch did, for the automation console and tests to report.
    struct TouchReport {
        bool sent = false;             // false: the widget has no RectTransform, nothing was sent
        glm::vec2 position{0.0f};      // where the touch was made, px
        Object* receiver = nullptr;    // the object that took the touch (nullptr: nothing there)
        Object* hit = nullptr;         // the topmost graphic under the point
        bool clicked = false;          // a click was delivered to the receiver (up on the pressed object)
        int pointerId = 0;             // the synthetic pointer used (when sent)
    };

    explicit EventSystem(Engine& engine);

    // Takes engine.input().takePointers() and routes them in order, then this frame's step of
    // every scripted drag. Runs at the very start of the frame.
    void beginFrame(Engine& engine) override;
    // Forgets every press, drag and scripted step of the old scene.
    void sceneActivated(Engine& engine, Scene& scene) override;

    // Routes one pointer change now, as beginFrame does.
    void processPointer(const RawPointer& pointer);

    // The hit and the receiver at a screen point of the active scene (nullptr: none).
    Object* raycast(glm::vec2 point) const;
    Object* receiverAt(glm::vec2 point) const;
    // The receiver for a hit object: it or the nearest ancestor with a PointerHandler.
    static Object* receiverFor(Object* hit);
    // The hit among graphics already in draw order (Graphic::inDrawOrder): the last raycast target
    // containing the point. For a caller hit-testing many points in one frame.
    static Object* hitAmong(const std::vector<Graphic*>& drawOrder, glm::vec2 point);

    float dragThreshold() const { return dragThreshold_; }
    void setDragThreshold(float px) { dragThreshold_ = px > 0.0f ? px : 0.0f; }
    // The UI's screen size, px: the engine's screen width and height.
    glm::vec2 screenSize() const;

    // The mouse's hover: the Selectable under the unpressed mouse is marked hovered (nullptr: none).
    Object* hoveredObject() const { return hovered_.get(); }

    bool isPointerDown(int pointerId) const;
    bool isDragging(int pointerId) const;
    // The object that took this pointer's down, while it is down and the object lives.
    Object* pressedObject(int pointerId) const;

    // Programmatic touches at the center of a widget's rect, routed like real pointers, so that
    // a widget covered by another (a locked level) gives the cover as the receiver. Each pressed
    // widget holds its own synthetic pointer, so several can be held at once.
    // Down now; the widget stays held until release.
    TouchReport press(Object& widget);
    // Up now at the widget's current center, with the pointer press() gave it. Not pressed:
    // nothing is sent (sent stays false) and a line is logged.
    TouchReport release(Object& widget);
    // Down and up now.
    TouchReport click(Object& widget);
    // Down now at the center; then one move of (delta / steps) in each of the next `steps`
    // frames (at the start of the frame, as real input), and the up in the frame after the last
    // move. The report tells who took the down. Run steps + 1 frames to complete it.
    TouchReport drag(Object& widget, glm::vec2 delta, int steps);
    // Sets the value of the widget's Slider from code (which notifies like a drag). False, and a
    // log line, when the widget has no Slider.
    bool setSliderValue(Object& widget, float value);
    // Frames still needed by scheduled drag steps (0: none pending).
    int scriptFramesPending() const { return static_cast<int>(scheduled_.size()); }

private:
    struct PointerState {
        glm::vec2 pressPosition{0.0f};
        glm::vec2 lastPosition{0.0f};
        Handle<Object> pressed;
        bool dragging = false;
    };
    struct ScriptTouch {
        Handle<Object> widget;
        int pointerId = 0;
        glm::vec2 position{0.0f};
    };

    Object* handleDown(int id, glm::vec2 position, Object** hitOut);
    bool handleUp(int id, glm::vec2 position, Object** hitOut);
    void handleMove(int id, glm::vec2 position);
    void setHovered(Object* object);
    void finishScriptTouch(int pointerId);
    int allocateScriptPointer() const;
    ScriptTouch* scriptTouchFor(const Object& widget);

    Engine& engine_;
    float dragThreshold_ = kDefaultDragThreshold;
    std::map<int, PointerState> pointers_;
    Handle<Object> hovered_;
    std::vector<ScriptTouch> scriptTouches_;
    std::deque<std::vector<RawPointer>> scheduled_;  // one batch per coming frame
};

}  // namespace engine
