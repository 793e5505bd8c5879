// The sound settings: sliders restored from and stored into the profile, sources given the volumes.
#include "MenuTestSupport.h"

#include "engine/audio/AudioMixer.h"
#include "engine/ui/Slider.h"
#include "game/menu/AudioSystemSet.h"
#include "game/profile/ProfileStore.h"

#include <vector>

using game::ProfileStore;
using menutest::MenuWorld;

namespace {

const std::string kMusicSlider = "MainMenu/Settings/Sound/MusicSlider";
const std::string kSoundSlider = "MainMenu/Settings/Sound/SoundSlider";

// The accessors dereference what they look up, so call them only once enterMenu() has built the
// scene.
struct SoundWorld : MenuWorld {
    engine::Slider& slider(const std::string& path) { return *at(path).get<engine::Slider>(); }
    engine::AudioSource& music() { return *at("MenuMusic").get<engine::AudioSource>(); }
    void openSettings() {
        menu().MenuSelection("setting");
        host.runFrames(1);
    }
};

}  // namespace

// The scene's own values are read as the baseline instead of being written here as numbers. Ten
// frames with the panel open would expose a store that happens every frame without a held slider.
TEST(AudioSystem, AFreshProfileKeepsTheSceneVolumesAndStoresNothingUntilASliderIsHeld) {
    SoundWorld w;
    w.enterMenu();
    const float musicStart = w.slider(kMusicSlider).value();
    const float soundStart = w.slider(kSoundSlider).value();
    EXPECT_FLOAT_EQ(w.music().volume, musicStart);
    EXPECT_FLOAT_EQ(w.clickSource().volume, soundStart);
    w.openSettings();
    w.host.runFrames(10);
    EXPECT_FLOAT_EQ(w.slider(kMusicSlider).value(), musicStart);
    EXPECT_FLOAT_EQ(w.slider(kSoundSlider).value(), soundStart);
    // Each volume has two keys: the value itself, and the same name with "00" for the flag that
    // says a value was stored.
    for (const char* key : {"Music", "Music00", "UISound", "UISound00"}) {
        EXPECT_FALSE(ProfileStore::contains(key)) << key;
    }
}

TEST(AudioSystem, HoldingASliderAppliesAndStoresItsValueEveryFrame) {
    SoundWorld w;
    w.enterMenu();
    w.openSettings();
    // Pressed at its center, the music slider jumps to the middle and is selected.
    w.events().press(w.at(kMusicSlider));
    // Replaces the value the press gave, while the slider is still the selected one; the next
    // frame stores and applies 0.3.
    w.slider(kMusicSlider).setValue(0.3f);
    w.host.runFrames(1);
    EXPECT_FLOAT_EQ(ProfileStore::readFloat("Music"), 0.3f);
    EXPECT_EQ(ProfileStore::readFloat("Music00"), 1.0f);
    EXPECT_FLOAT_EQ(w.music().volume, 0.3f);
    // Only the selected slider is stored, so holding the music slider leaves the effects flag
    // absent.
    EXPECT_FALSE(ProfileStore::contains("UISound00"));
    w.events().release(w.at(kMusicSlider));

    // A value set from a script selects its slider too.
    w.slider(kSoundSlider).setValue(0.45f);
    w.host.runFrames(1);
    EXPECT_FLOAT_EQ(ProfileStore::readFloat("UISound"), 0.45f);
    EXPECT_EQ(ProfileStore::readFloat("UISound00"), 1.0f);
    EXPECT_FLOAT_EQ(w.clickSource().volume, 0.45f);
    // Selecting the other slider must not overwrite the music value stored before.
    EXPECT_FLOAT_EQ(ProfileStore::readFloat("Music"), 0.3f);
    // Every game sound follows the effects setting, the music does not.
    auto& mixer = w.engine.system<engine::AudioMixer>();
    // The effects setting acts on the mixer category as well as on the click source. Music is
    // scaled on its source alone: 0.3 there, with its category still at 1.
    EXPECT_FLOAT_EQ(mixer.categoryVolume(engine::AudioCategory::Effects), 0.45f);
    EXPECT_FLOAT_EQ(mixer.categoryVolume(engine::AudioCategory::Music), 1.0f);

    // The next visit restores both sliders and gives the menu's sources the stored volumes.
    w.enterMenu();
    EXPECT_FLOAT_EQ(w.music().volume, 0.3f);
    EXPECT_FLOAT_EQ(w.clickSource().volume, 0.45f);
    w.openSettings();
    EXPECT_FLOAT_EQ(w.slider(kMusicSlider).value(), 0.3f);
    EXPECT_FLOAT_EQ(w.slider(kSoundSlider).value(), 0.45f);
}

TEST(AudioSystem, OnlyAFlagOfExactlyOneCountsAsAStoredVolume) {
    struct Case {
        float flag;
        bool restored;
    };
    // 0.999 rules out a rounded comparison, and 2 rules out one that takes every non-zero flag as
    // set.
    for (const Case c : {Case{1.0f, true}, Case{0.0f, false}, Case{0.999f, false}, Case{2.0f, false}}) {
        SoundWorld w;
        ProfileStore::writeFloat("Music", 0.2f);
        ProfileStore::writeFloat("Music00", c.flag);
        w.enterMenu();
        // Used only by the cases that do not restore: there the slider and the source must both
        // keep this value, although 0.2 is stored under "Music".
        const float sceneValue = w.slider(kMusicSlider).value();
        w.openSettings();
        EXPECT_FLOAT_EQ(w.slider(kMusicSlider).value(), c.restored ? 0.2f : sceneValue) << c.flag;
        EXPECT_FLOAT_EQ(w.music().volume, c.restored ? 0.2f : sceneValue) << c.flag;
    }
}

TEST(AudioSystemSet, AppliesEachStoredVolumeOnItsOwn) {
    MenuWorld w;
    ProfileStore::writeFloat("UISound", 0.5f);
    ProfileStore::writeFloat("UISound00", 1.0f);
    // A small scene without the menu shows that the component needs only its two sources. Just the
    // effects pair is stored, so Interface goes from 0.9 to 0.5 while Music keeps its 0.8.
    w.engine.scenes().registerScene(9, "AnotherScene", [](engine::Scene& s) {
        engine::Object& o = s.createObject("Sounds");
        auto& music = s.createObject("Music", &o).add<engine::AudioSource>();
        auto& ui = s.createObject("Interface", &o).add<engine::AudioSource>();
        music.volume = 0.8f;
        ui.volume = 0.9f;
        auto& set = o.add<game::AudioSystemSet>();
        set.MusicClip = &music;
        set.UISoundClip = &ui;
    });
    w.engine.scenes().loadSceneNow(9);
    w.host.runFrames(1);
    EXPECT_FLOAT_EQ(w.at("Sounds/Interface").get<engine::AudioSource>()->volume, 0.5f);
    EXPECT_FLOAT_EQ(w.at("Sounds/Music").get<engine::AudioSource>()->volume, 0.8f);
}
