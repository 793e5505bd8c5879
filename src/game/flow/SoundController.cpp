/*
 * Pauses the engine's audio mixer when the component is enabled and resumes it when the component
 * is disabled.
 */
#include "game/flow/SoundController.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"

namespace game {

void SoundController::onEnable() { engine().system<engine::AudioMixer>().setPaused(true); }

void SoundController::onDisable() { engine().system<engine::AudioMixer>().setPaused(false); }

}  // namespace game
