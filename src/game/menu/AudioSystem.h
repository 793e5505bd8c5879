// AudioSystem: the settings panel's music and interface-sound volume sliders, kept in the profile.
#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace engine {
class AudioSource;
class Slider;
}  // namespace engine

namespace game {

class AudioSystem : public engine::Component {
public:
    // Scene data, wired by the menu builder.
    engine::Slider* Music = nullptr;             // music volume slider, 0..1
    engine::Slider* UISound = nullptr;           // interface-sound volume slider, 0..1
    engine::AudioSource* MusicClip = nullptr;    // the menu's music
    engine::AudioSource* UISoundClip = nullptr;  // the menu's interface sounds (the click)

    // Before the first frame: each slider takes its stored volume, if one was ever stored.
    void start() override;
    // Every frame: the selected slider's value goes to its source and into the profile; the
    // effects value also to every game sound (AudioSystemSet::applyEffectsVolume).
    void update() override;

    // Selects the slider being adjusted: 1 music, 2 interface sounds, anything else none.
    void Button(int s);

private:
    float volumessss = 0.0f;  // the last value taken from a slider, 0..1
    std::int32_t S = 0;       // 1 music, 2 interface sounds, other: none
};

}  // namespace game
