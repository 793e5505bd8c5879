// FeelClips: the synthesised sounds of the car meeting the world: impacts, landings and the sea.
#pragma once

#include "engine/audio/AudioClip.h"

namespace game {

// A hard knock on a barrier or a prop: a low thump with a metallic clatter (clip "impact").
engine::AudioClipRef makeImpactClip();
// Four wheels landing after a jump: a deep, short thud of the suspension bottoming (clip "land").
engine::AudioClipRef makeLandClip();
// The car dropping into the sea: a burst of spray settling into a wash (clip "splash").
engine::AudioClipRef makeSplashClip();

// A run lost: three notes falling, the last one sagging flat (clip "fail").
engine::AudioClipRef makeFailClip();

// Air rushing past a fast car: two seconds of breathy noise that loop without a seam (clip "wind").
engine::AudioClipRef makeWindClip();

}  // namespace game
