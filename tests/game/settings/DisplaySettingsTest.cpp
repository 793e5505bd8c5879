// Tests of game::DisplaySettings: every setting survives a restart of the profile, damaged values
// fall back to their defaults with a log line, and the panel's choices step round.
#include "game/settings/DisplaySettings.h"

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreTestSupport.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

using engine::KeyValueStore;
using engine::RenderQuality;
using engine::WindowMode;
using game::DisplaySettings;
using game::ProfileStore;
namespace keys = game::ProfileKeys;

// Each test plays on a profile file of its own, installed as the host installs the player's.
class DisplaySettingsTest : public ::testing::Test {
protected:
    void SetUp() override { reopen(false); }
    void TearDown() override { close(); }
    // Closes the file and opens it again, as the next start of the game does; `wipe` starts afresh.
    void reopen(bool wipe) {
        close();
        if (wipe) {
            std::filesystem::remove(dir / "profile.db");
        }
        store = std::make_unique<KeyValueStore>(dir / "profile.db");
        KeyValueStore::setCurrent(store.get());
    }
    void close() {
        KeyValueStore::setCurrent(nullptr);
        store.reset();
    }

    storetest::TempDir dir;
    std::unique_ptr<KeyValueStore> store;
};

TEST_F(DisplaySettingsTest, AFreshProfileHoldsTheDefaults) {
    EXPECT_EQ(DisplaySettings::stored(), DisplaySettings{});
}

TEST_F(DisplaySettingsTest, EverySettingIsReadBackAtTheNextStart) {
    DisplaySettings chosen;
    chosen.mode = WindowMode::Borderless;
    chosen.windowWidth = 1600;
    chosen.windowHeight = 900;
    chosen.vsync = false;
    chosen.frameCap = 144;
    chosen.showFrameRate = true;
    chosen.quality = RenderQuality::High;
    chosen.speedInMph = true;
    chosen.uiScale = 175;
    chosen.store();
    reopen(false);
    EXPECT_EQ(DisplaySettings::stored(), chosen);
    // The speedometer reads the same key the panel writes.
    EXPECT_EQ(ProfileStore::readInt(keys::kSpeedInMph), 1);
}

TEST_F(DisplaySettingsTest, DamagedValuesFallBackToTheirDefaultsWithALogLine) {
    struct Case {
        std::string_view key;
        int value;
    };
    const Case damaged[] = {{keys::kDisplayMode, 3},   {keys::kDisplayMode, -1}, {keys::kWindowWidth, 100},
                            {keys::kWindowHeight, 99999}, {keys::kVsync, 2},     {keys::kFrameCap, 75},
                            {keys::kShowFrameRate, -1}, {keys::kQuality, 7},     {keys::kSpeedInMph, 5},
                            {keys::kUiScale, 80}};
    for (const Case& c : damaged) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.value));
        ProfileStore::writeInt(c.key, c.value);
        engine::Log::clear();
        EXPECT_EQ(DisplaySettings::stored(), DisplaySettings{});
        EXPECT_TRUE(engine::Log::contains(std::string(c.key))) << "no log line names the damaged key";
        reopen(true);
    }
    // A value of another type is damage too.
    ProfileStore::writeText(keys::kFrameCap, "fast");
    EXPECT_EQ(DisplaySettings::stored().frameCap, 0);
}

TEST_F(DisplaySettingsTest, AWindowSizeOutOfRangeIsNotRemembered) {
    DisplaySettings::storeWindowSize(1024, 600);
    DisplaySettings::storeWindowSize(200, 100);  // a window shrunk below what --window accepts
    const DisplaySettings d = DisplaySettings::stored();
    EXPECT_EQ(d.windowWidth, 1024);
    EXPECT_EQ(d.windowHeight, 600);
}

TEST(DisplayChoices, StepRoundAndRecoverFromAnUnknownCap) {
    EXPECT_EQ(game::nextWindowMode(WindowMode::Windowed), WindowMode::Fullscreen);
    EXPECT_EQ(game::nextWindowMode(WindowMode::Borderless), WindowMode::Windowed);
    EXPECT_EQ(game::nextQuality(RenderQuality::High), RenderQuality::Auto);
    int cap = 30;
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        seen.push_back(cap = game::nextFrameCap(cap));
    }
    EXPECT_EQ(seen, (std::vector<int>{60, 120, 144, 0, 30}));
    EXPECT_EQ(game::nextFrameCap(75), 30);
    EXPECT_EQ(game::nextUiScale(0), 75);
    EXPECT_EQ(game::nextUiScale(200), 0);
    EXPECT_EQ(game::uiScaleName(0), "AUTO");
    EXPECT_EQ(game::uiScaleName(125), "125 %");
}

}  // namespace
