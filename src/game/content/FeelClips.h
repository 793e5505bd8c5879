// FeelClips: the synthesised sounds of the car meeting the world (impacts, landings, the sea,
// wind, nitro, tyres, barrier scrapes) and of the run (the fanfare, the fail sting, the start's "go").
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

// A level completed: a bright brass climb up a major chord, held and ringing (clip "fanfare").
engine::AudioClipRef makeFanfareClip();
// Under the countdown's spoken "go": a bright major chord that swells and rings for a second, so
// the start reads at once, whichever voice says it (clip "go_chord").
engine::AudioClipRef makeGoChordClip();
// The nitro burning: a second of deep roar and high hiss that loops without a seam (clip "nitro_rush").
engine::AudioClipRef makeNitroRushClip();
// Tyres sliding: a wavering squeal over rough hiss, looping without a seam (clip "skid").
engine::AudioClipRef makeSkidClip();
// Metal grinding along a barrier: a harsh rasp with a chattering judder, looping without a seam
// (clip "scrape").
engine::AudioClipRef makeScrapeClip();
// A crusher about to fall: a hiss of released air and two clanks stepping up (clip "crusher_warn").
engine::AudioClipRef makeCrusherWarnClip();

}  // namespace game
