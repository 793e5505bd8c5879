// MusicLoop: the game's music, a bright four-on-the-floor synth loop synthesised at start-up.
#pragma once

#include "engine/audio/AudioClip.h"

namespace game {

// Eight bars in C major at 120 beats per minute (16 s, stereo), seamless when looped: every
// note, echo and tail that runs past the end is already folded back into the start.
engine::AudioClipRef makeMusicLoop();
// The loop's channels, frames and loop points, known without synthesising it.
engine::AudioClip::Shape musicLoopShape();

}  // namespace game
