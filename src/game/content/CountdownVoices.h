// CountdownVoices: "three", "two", "one", "go" spoken by a small formant synthesiser, in a few
// distinct voices so each run's countdown can sound different.
#pragma once

#include "engine/audio/AudioClip.h"

#include <array>
#include <string>

namespace game {

enum class CountdownWord { Three, Two, One, Go };
inline constexpr std::array<CountdownWord, 4> kCountdownWords{CountdownWord::Three, CountdownWord::Two,
                                                              CountdownWord::One, CountdownWord::Go};

// Each word comes in this many voices: "three_0" .. "three_2", "two_0", ..., "go_2".
inline constexpr int kCountdownVariants = 3;

// "three_0", "go_2", ...
std::string countdownClipName(CountdownWord word, int variant);
// Variant 0: a low announcer; 1: a bright, higher voice; 2: a monotone robot. Other variant
// numbers wrap around.
engine::AudioClipRef makeCountdownVoice(CountdownWord word, int variant);
// The shape of every voice of the word (they differ only in sound, not in length).
engine::AudioClip::Shape countdownVoiceShape(CountdownWord word);

}  // namespace game
