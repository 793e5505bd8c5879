/*
 * Applies the stored volumes once when a scene starts. Music and effects each have their own
 * stored flag, so one can be restored while the other keeps the scene's value.
 */
#include "game/menu/AudioSystemSet.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"

namespace game {

void AudioSystemSet::start() {
    if (MusicClip != nullptr && ProfileStore::readFloat(ProfileKeys::kMusicStored) == 1.0f) {
        MusicClip->volume = ProfileStore::readFloat(ProfileKeys::kMusic);
    }
    if (ProfileStore::readFloat(ProfileKeys::kUISoundStored) == 1.0f) {
        const float effects = ProfileStore::readFloat(ProfileKeys::kUISound);
        if (UISoundClip != nullptr) {
            UISoundClip->volume = effects;
        }
        // Outside the null check, so a scene without an interface source still gets its effects
        // volume in the mixer.
        applyEffectsVolume(engine(), effects);
    }
}

void AudioSystemSet::applyEffectsVolume(engine::Engine& engine, float volume) {
    engine.system<engine::AudioMixer>().setCategoryVolume(engine::AudioCategory::Effects, volume);
}

}  // namespace game
