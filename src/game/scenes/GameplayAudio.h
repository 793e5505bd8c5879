// GameplayAudio: how the gameplay scene's builders find the sounds they give their sources.
#pragma once

#include "engine/audio/AudioClip.h"
#include <string>

namespace engine {
class Scene;
}  // namespace engine

namespace game::gameplay {

// The clip of the engine's library by name (nullptr, logged, when there is none).
engine::AudioClipRef clip(engine::Scene& scene, const std::string& name);

}  // namespace game::gameplay
