// StandardClips: every sound the game uses, synthesised in code at start-up (the game ships no
// sound files): interface clicks, pick-ups, countdown voices, the engine drone and the music.
#pragma once

#include "engine/audio/AudioClip.h"
#include "game/content/CountdownVoices.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioMixer;
}

namespace game {

// The names of the standard clips.
std::vector<std::string> standardClipNames();
// The shape a standard clip announces before it is made (nullopt: made to be known, or no such clip).
std::optional<engine::AudioClip::Shape> standardClipShape(std::string_view name);
// Makes one standard clip afresh; nullptr (logged) for a name that is not one of them.
engine::AudioClipRef synthesizeStandardClip(std::string_view name);
// Makes every standard clip afresh, on a few threads at once.
std::vector<engine::AudioClipRef> synthesizeStandardClips();
// The standard clips, all made (once per process, on a few threads) by the first call and then
// shared: clips never change, so every engine (and every test) can play the same ones.
const std::vector<engine::AudioClipRef>& standardClips();
// Puts the standard clips into the mixer's library, so that scenes can ask for them by name. Each
// is made the first time it is played or read (once per process, shared with standardClips), so
// an engine that never plays a sound does not make it.
void addStandardClips(engine::AudioMixer& mixer);

}  // namespace game
