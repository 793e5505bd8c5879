// buttonIndex: shows the opacity and size editors of the layout button being edited.
#pragma once

#include "engine/core/Component.h"
#include "game/controls/ControlPlaces.h"

#include <array>
#include <cstdint>

namespace engine {
class Object;
}

namespace game {

// One sits on each editor layout button: the button's press selects it (brakedown with its
// number) and its release shows its own selection marker (brakeUp).
class buttonIndex : public engine::Component {
public:
    // Carried across scenes: the layout button being edited, 0..11 (0 at start-up).
    static inline std::int32_t i = 0;
    // The button whose slider pair DummySliders leaves shown.
    static constexpr int kFirstShownPair = 10;

    // Scene data, each in layout number order (0 gas .. 11 pause).
    std::array<engine::Object*, kLayoutButtonCount> Buttons{};       // layout buttons; child 0 is the marker
    std::array<engine::Object*, kLayoutButtonCount> AlphaSliders{};  // the opacity slider objects
    std::array<engine::Object*, kLayoutButtonCount> ScaleSliders{};  // the size slider objects

    // Before the first frame: DummySliders in 1 s of game time. The editor opens with every
    // slider shown so that each slider component starts and gives its button the stored look;
    // a second later only one pair is left.
    void start() override;
    // Shown again before that second passed (the editor closed and reopened quickly): the wait
    // ended with the hiding, so it starts over; otherwise all sliders would stay shown.
    void onEnable() override;

    // Hides every slider object, then shows pair 10.
    void DummySliders();
    // A layout button's press: selects button `number` (0..11), hides every slider and every
    // selection marker and shows that button's slider pair. It changes no mode: after a reset the
    // layout stays reset until the player moves something. A number outside 0..11 selects
    // nothing that stores and shows no pair.
    void brakedown(int number);
    // A layout button's release: shows the selection marker of the button this component is on.
    void brakeUp();

private:
    void scheduleDummySliders();

    bool started_ = false;
    bool dummySlidersRan_ = false;
};

}  // namespace game
