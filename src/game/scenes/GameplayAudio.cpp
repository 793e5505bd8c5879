/*
 * Looks up a sound by name in the audio mixer of the engine that owns the scene.
 */
#include "game/scenes/GameplayAudio.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace game::gameplay {

engine::AudioClipRef clip(engine::Scene& scene, const std::string& name) {
    return scene.engine().system<engine::AudioMixer>().clip(name);
}

}  // namespace game::gameplay
