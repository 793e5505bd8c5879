/*
 * Sliders are filled from the profile at the start; after that, update() carries the slider chosen
 * through Button() to its source and the profile. start() moves only the sliders and leaves the
 * sources' volumes alone.
 */
#include "game/menu/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Slider.h"
#include "game/menu/AudioSystemSet.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"

namespace game {

void AudioSystem::start() {
    // Restoring is not a change by the player: nothing else hears of it.
    if (Music != nullptr && ProfileStore::readFloat(ProfileKeys::kMusicStored) == 1.0f) {
        Music->setValueWithoutNotify(ProfileStore::readFloat(ProfileKeys::kMusic));
    }
    if (UISound != nullptr && ProfileStore::readFloat(ProfileKeys::kUISoundStored) == 1.0f) {
        UISound->setValueWithoutNotify(ProfileStore::readFloat(ProfileKeys::kUISound));
    }
}

void AudioSystem::update() {
    // This repeats every frame while S stays selected, whether or not the slider moved, so the
    // stored value is always the last one shown.
    if (S == 1 && Music != nullptr) {
        volumessss = Music->value();
        ProfileStore::writeFloat(ProfileKeys::kMusic, volumessss);
        // The separate flag lets a stored volume of 0 still count as stored when start() reads it.
        ProfileStore::writeFloat(ProfileKeys::kMusicStored, 1.0f);
        if (MusicClip != nullptr) {
            MusicClip->volume = volumessss;
        }
    } else if (S == 2 && UISound != nullptr) {
        volumessss = UISound->value();
        ProfileStore::writeFloat(ProfileKeys::kUISound, volumessss);
        ProfileStore::writeFloat(ProfileKeys::kUISoundStored, 1.0f);
        if (UISoundClip != nullptr) {
            UISoundClip->volume = volumessss;
        }
        AudioSystemSet::applyEffectsVolume(engine(), volumessss);
    }
}

void AudioSystem::Button(int s) { S = s; }

}  // namespace game
