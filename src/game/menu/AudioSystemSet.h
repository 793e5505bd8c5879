// AudioSystemSet: gives a scene's music and interface-sound sources the volumes stored in the menu.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}

namespace game {

class AudioSystemSet : public engine::Component {
public:
    // Scene data, wired by the scene's builder.
    engine::AudioSource* MusicClip = nullptr;    // the scene's music
    engine::AudioSource* UISoundClip = nullptr;  // the scene's interface sounds

    // Before the first frame: each source takes its stored volume, if one was ever stored;
    // otherwise it keeps the volume its scene gave it.
    void start() override;
};

}  // namespace game
