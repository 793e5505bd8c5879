// EventTrigger: callbacks bound by the scene to an object's pointer events.
#pragma once

#include "engine/ui/PointerHandler.h"
#include "engine/ui/PointerEvent.h"

#include <functional>
#include <vector>

namespace engine {

// For what a Button's click does not cover: the layout editor binds a button's press and
// release, the sound settings a slider's press. It takes touches like any PointerHandler.
class EventTrigger : public PointerHandler {
public:
    using Callback = std::function<void(const PointerEvent&)>;

    // Each list runs in order when the matching hook arrives (see EventSystem for when).
    std::vector<Callback> pointerDown;
    std::vector<Callback> pointerUp;
    std::vector<Callback> pointerClick;
    std::vector<Callback> beginDrag;
    std::vector<Callback> drag;
    std::vector<Callback> endDrag;

    void onPointerDown(const PointerEvent& event) override { run(pointerDown, event); }
    void onPointerUp(const PointerEvent& event) override { run(pointerUp, event); }
    void onPointerClick(const PointerEvent& event) override { run(pointerClick, event); }
    void onBeginDrag(const PointerEvent& event) override { run(beginDrag, event); }
    void onDrag(const PointerEvent& event) override { run(drag, event); }
    void onEndDrag(const PointerEvent& event) override { run(endDrag, event); }

private:
    static void run(const std::vector<Callback>& list, const PointerEvent& event);
};

}  // namespace engine
