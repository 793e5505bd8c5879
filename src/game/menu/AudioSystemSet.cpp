#include "game/menu/AudioSystemSet.h"

#include "engine/audio/AudioSource.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"

namespace game {

void AudioSystemSet::start() {
    if (MusicClip != nullptr && ProfileStore::readFloat(ProfileKeys::kMusicStored) == 1.0f) {
        MusicClip->volume = ProfileStore::readFloat(ProfileKeys::kMusic);
    }
    if (UISoundClip != nullptr && ProfileStore::readFloat(ProfileKeys::kUISoundStored) == 1.0f) {
        UISoundClip->volume = ProfileStore::readFloat(ProfileKeys::kUISound);
    }
}

}  // namespace game
