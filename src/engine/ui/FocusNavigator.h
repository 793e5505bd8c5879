// FocusNavigator: keyboard and pad navigation of the top panel's buttons and sliders.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/ui/FocusSceneIndex.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine {

class FocusScope;
class Object;
class Selectable;

// Get it with engine.system<engine::FocusNavigator>() at start-up. Each frame, in the top-most
// active FocusScope: arrows, the pad's d-pad and left stick move the focus to the nearest widget
// that way; Tab and Shift+Tab walk the widgets in reading order (top to bottom, left to right);
// Enter, Space and the pad's A click the focused widget through the pointer routing (as a finger
// would); left and right move a focused slider by a tenth of its range. Escape and B stay the
// game's (the panel's back button).
class FocusNavigator : public EngineSystem {
public:
    static constexpr float kStickThreshold = 0.5f;  // a stick past this counts as one d-pad press

    explicit FocusNavigator(Engine& engine) : engine_(engine) {}

    void beginFrame(Engine& engine) override;
    void sceneActivated(Engine& engine, Scene& scene) override;

    // The focused widget's object (nullptr: none, or no active scope).
    Object* focused() const { return focused_.get(); }
    // Moves the focus to a widget (nullptr clears it); the navigator shows it as focused.
    void setFocus(Object* object);

    // The widgets the focus may visit now, in reading order, and their scope (nullptr: none).
    std::vector<Object*> reachable() const;
    FocusScope* topScope() const;

private:
    struct Step {
        glm::vec2 direction{0.0f};  // (0,0): no move; y up
        int tab = 0;                // +1 Tab, -1 Shift+Tab
        bool submit = false;
        bool enter = false;  // the submit came from Enter, not from Space or the pad's A
    };
    std::vector<Object*> reachableUnder(FocusScope& scope) const;
    Step readStep();
    void move(const std::vector<Object*>& widgets, glm::vec2 direction);
    void adjustSlider(Object& widget, float sign);

    Engine& engine_;
    Handle<Object> focused_;
    std::vector<Object*> lastReachable_;
    mutable FocusSceneIndex index_;  // the scene's scopes, widgets and graphics, walked once per shape
    glm::vec2 stickHeld_{0.0f};  // the stick's direction last frame, so that a tilt moves once
};

}  // namespace engine
