// GameplayShowHook: scene wiring that runs an action of the gameplay scene each time its object is shown.
#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <utility>

namespace game::gameplay {

class ShowHook : public engine::Component {
public:
    explicit ShowHook(std::function<void()> action) : action_(std::move(action)) {}
    void onEnable() override {
        if (action_) {
            action_();
        }
    }

private:
    std::function<void()> action_;
};

}  // namespace game::gameplay
