// AudioSystemSet: gives a scene's music and interface-sound sources the volumes stored in the menu.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class Engine;
}  // namespace engine

namespace game {

class AudioSystemSet : public engine::Component {
public:
    // Scene data, wired by the scene's builder.
    engine::AudioSource* MusicClip = nullptr;    // the scene's music
    engine::AudioSource* UISoundClip = nullptr;  // the scene's interface sounds

    // Before the first frame: each source takes its stored volume, if one was ever stored;
    // otherwise it keeps the volume its scene gave it. A stored effects volume also goes to every
    // game sound (the mixer's Effects category: engines, countdown voices, chimes, coins).
    void start() override;

    // The effects setting for every game sound but the music and the interface source, which
    // carries the same value as its own volume.
    static void applyEffectsVolume(engine::Engine& engine, float volume);
};

}  // namespace game
