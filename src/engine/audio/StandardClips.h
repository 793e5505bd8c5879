// StandardClips: every sound the game uses, synthesised in code at start-up (the game ships no
// sound files): interface clicks, pick-ups, countdown voices, the engine drone and the music.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/CountdownVoices.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The names of the standard clips.
std::vector<std::string> standardClipNames();
// Makes one standard clip afresh; nullptr (logged) for a name that is not one of them.
AudioClipRef synthesizeStandardClip(std::string_view name);
// Makes every standard clip afresh, on a few threads at once.
std::vector<AudioClipRef> synthesizeStandardClips();
// The standard clips, made once per process on first use and then shared: clips never change,
// so every engine (and every test) can play the same ones.
const std::vector<AudioClipRef>& standardClips();

}  // namespace engine
