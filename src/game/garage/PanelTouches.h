// PanelTouches: lets the touches through a garage panel while it slides out.
#pragma once

#include <vector>

namespace engine {
class Graphic;
class Object;
}  // namespace engine

namespace game {

// A closing panel stays on screen for its slide-out, over the showroom's arrows that come back at
// once: a touch meant for an arrow must not land on an upgrade or paint button sliding away.
// mute() takes every picture of the panel out of the touch test; restore() puts back exactly the
// ones it took (pictures built as decoration stay untouchable).
class PanelTouches {
public:
    void mute(engine::Object* panel);
    void restore();

private:
    std::vector<engine::Graphic*> muted_;
};

}  // namespace game
