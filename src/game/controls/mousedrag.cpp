/*
 * Moves a button by the pointer's step from one drag event to the next and undoes a step that
 * leaves the screen. The begin and end of a drag set and clear buttonset::move, which is how
 * buttonset learns when to store.
 */
#include "game/controls/mousedrag.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"
#include "game/controls/buttonset.h"

namespace game {

void mousedrag::onBeginDrag(const engine::PointerEvent& event) {
    engine::Log::info("controls", "Begin Drag");
    buttonset::move = true;
    dragging_ = true;
    lastMousePosition = event.position;
}

void mousedrag::onDrag(const engine::PointerEvent& event) {
    const glm::vec2 d = event.position - lastMousePosition;
    // Updated before any early return, so a refused step is not added to the next one. A pointer
    // going from 40 to 55 moves a button at 100 to 115.
    lastMousePosition = event.position;
    const auto* rect = object().get<engine::RectTransform>();
    if (rect == nullptr) {
        return;
    }
    engine::Transform& t = transform();
    const glm::vec3 old = t.position();
    t.setPosition({old.x + d.x, old.y + d.y, old.z});
    // The corners follow the transform, so the move has to be made before it can be tested.
    if (!IsRectInsideScreen(*rect)) {
        t.setPosition(old);
    }
}

void mousedrag::onEndDrag(const engine::PointerEvent& /*event*/) { endDrag(); }

void mousedrag::onDisable() {
    // Hiding a button that is not being dragged must not clear the shared flag during another
    // button's drag.
    if (dragging_) {
        endDrag();
    }
}

void mousedrag::endDrag() {
    engine::Log::info("controls", "End Drag");
    buttonset::move = false;
    dragging_ = false;
}

bool mousedrag::IsRectInsideScreen(const engine::RectTransform& rect) const {
    const float width = static_cast<float>(engine().screenWidth());
    const float height = static_cast<float>(engine().screenHeight());
    int onScreen = 0;
    for (const glm::vec2& c : rect.worldCorners()) {
        // The upper edges are outside: at width 1280, x = 1279.5 counts and x = 1280 does not.
        if (c.x >= 0.0f && c.x < width && c.y >= 0.0f && c.y < height) {
            ++onScreen;
        }
    }
    return onScreen == 4;
}

}  // namespace game
