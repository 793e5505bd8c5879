// The layout editor on the real menu scene: capture of the defaults, placement, position storing
// while dragging, reset and the layout modes, selection and the opacity and size sliders.
#include "LayoutTestSupport.h"

#include "game/controls/buttonReset.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"

#include <algorithm>

using game::ProfileStore;
namespace keys = game::ProfileKeys;
using layouttest::designedPosition;
using layouttest::LayoutWorld;

namespace {

constexpr int kButtons = game::kLayoutButtonCount;

int linesEqualTo(const std::string& line) {
    const auto lines = engine::Log::lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

glm::vec3 storedPosition(int k) {
    return {ProfileStore::readFloat(keys::buttonX(k)), ProfileStore::readFloat(keys::buttonY(k)),
            ProfileStore::readFloat(keys::buttonZ(k))};
}

}  // namespace

TEST(LayoutEditor, TheFirstStartCapturesTheDesignedPlacesOnceAndLaterStartsOnlySayNothing) {
    LayoutWorld w;
    w.openEditor();
    for (int k = 0; k < kButtons; ++k) {
        EXPECT_EQ(w.position(k), designedPosition(k)) << k;
        EXPECT_EQ(ProfileStore::readFloat(keys::buttonRX(k)), designedPosition(k).x) << k;
        EXPECT_EQ(ProfileStore::readFloat(keys::buttonRY(k)), designedPosition(k).y) << k;
        EXPECT_TRUE(ProfileStore::contains(keys::buttonRZ(k))) << k;
        EXPECT_FALSE(ProfileStore::contains(keys::positionFlag(k))) << k;
    }
    EXPECT_EQ(ProfileStore::readFloat("Reset"), 1.0f);
    EXPECT_EQ(linesEqualTo("[controls] Nothing"), 0);

    // A stored place must not become a default at the next start.
    w.tap(2);
    w.events().drag(w.button(2), {60.0f, 200.0f}, 6);
    w.host.runFrames(7);
    ASSERT_NE(w.position(2), designedPosition(2));
    w.openEditor();
    EXPECT_EQ(linesEqualTo("[controls] Nothing"), 1);
    EXPECT_EQ(ProfileStore::readFloat(keys::buttonRX(2)), designedPosition(2).x);
    EXPECT_EQ(ProfileStore::readFloat(keys::buttonRY(2)), designedPosition(2).y);
}

TEST(LayoutEditor, ADragStoresThePlaceEveryFrameAndTheNextStartPutsTheButtonThere) {
    LayoutWorld w;
    w.openEditor();
    // The press that starts the drag selects the wheel, so the wheel's place is stored.
    const auto report = w.events().drag(w.button(4), {120.0f, -60.0f}, 6);
    ASSERT_EQ(report.receiver, &w.button(4));
    int storedFrames = 0;
    for (int frame = 0; frame < 6; ++frame) {
        w.host.runFrames(1);
        ASSERT_EQ(game::buttonIndex::i, 4);
        ASSERT_TRUE(game::buttonset::move) << frame;
        EXPECT_EQ(storedPosition(4), w.position(4)) << frame;
        ++storedFrames;
    }
    w.host.runFrames(1);  // the release
    EXPECT_FALSE(game::buttonset::move);
    EXPECT_EQ(storedFrames, 6);
    // The drag begins on the first move, which is not counted: five steps of (20, -10).
    const glm::vec3 dropped = designedPosition(4) + glm::vec3(100.0f, -50.0f, 0.0f);
    EXPECT_EQ(w.position(4), dropped);
    EXPECT_EQ(storedPosition(4), dropped);
    EXPECT_EQ(ProfileStore::readFloat("ButtonX44"), 1.0f);
    for (int k = 0; k < kButtons; ++k) {
        EXPECT_EQ(ProfileStore::contains(keys::positionFlag(k)), k == 4) << k;
    }

    w.openEditor();
    for (int k = 0; k < kButtons; ++k) {
        EXPECT_EQ(w.position(k), k == 4 ? dropped : designedPosition(k)) << k;
    }
}

// A reset forgets the arranged layout: a press afterwards only selects, and what the player then
// moves is stored on its own while every other button stays at its default.
TEST(LayoutEditor, AResetStaysUntilThePlayerMovesSomethingAndThenOnlyThatIsStored) {
    LayoutWorld w;
    w.openEditor();
    w.seconds(1.0);
    w.tap(3);
    w.events().drag(w.button(3), {0.0f, 120.0f}, 6);
    w.host.runFrames(7);
    const glm::vec3 arranged = w.position(3);
    ASSERT_EQ(arranged, designedPosition(3) + glm::vec3(0.0f, 100.0f, 0.0f));
    w.events().setSliderValue(w.sizeSlider(3).object(), 0.6f);
    w.events().setSliderValue(w.opacitySlider(3).object(), 0.3f);
    w.host.runFrames(1);
    ASSERT_EQ(w.scale(3), glm::vec3(0.6f, 0.6f, game::kLayoutScale));

    w.click("MainMenu/Layout/Reset");
    EXPECT_EQ(ProfileStore::readFloat("Choice"), 2.0f);
    for (int k = 0; k < kButtons; ++k) {
        EXPECT_EQ(w.position(k), designedPosition(k)) << k;
        EXPECT_EQ(w.scale(k), glm::vec3(game::kLayoutScale)) << k;
        EXPECT_EQ(w.opacity(k), game::kControlOpacity) << k;
    }
    EXPECT_EQ(w.sizeSlider(3).value(), 0.6f);
    EXPECT_EQ(w.opacitySlider(3).value(), 0.3f);

    // Taps select without bringing anything back, in the editor or at its next start.
    w.tap(3);
    w.tap(5);
    w.host.runFrames(3);
    EXPECT_EQ(ProfileStore::readFloat("Choice"), 2.0f);
    EXPECT_EQ(w.position(3), designedPosition(3));
    EXPECT_EQ(w.scale(3), glm::vec3(game::kLayoutScale));
    w.openEditor();
    EXPECT_EQ(w.position(3), designedPosition(3));
    EXPECT_EQ(w.scale(3), glm::vec3(game::kLayoutScale));
    EXPECT_EQ(w.opacity(3), game::kControlOpacity);

    // The player sizes button 5: that size alone is the player's; button 3 keeps its defaults,
    // here and at the next start.
    w.seconds(1.0);
    w.tap(5);
    w.events().setSliderValue(w.sizeSlider(5).object(), 0.7f);
    w.host.runFrames(1);
    EXPECT_EQ(ProfileStore::readFloat("Choice"), 0.0f);
    EXPECT_EQ(w.scale(5), glm::vec3(0.7f, 0.7f, game::kLayoutScale));
    EXPECT_EQ(ProfileStore::readFloat(keys::sizeFlag(5)), 1.0f);
    for (const std::string& flag : {keys::positionFlag(3), keys::sizeFlag(3), keys::opacityFlag(3)}) {
        EXPECT_NE(ProfileStore::readFloat(flag), 1.0f) << flag;
    }
    w.openEditor();
    EXPECT_EQ(w.scale(5), glm::vec3(0.7f, 0.7f, game::kLayoutScale));
    EXPECT_EQ(w.position(3), designedPosition(3));
    EXPECT_EQ(w.scale(3), glm::vec3(game::kLayoutScale));
    EXPECT_EQ(w.opacity(3), game::kControlOpacity);
}

// The editor opened, left alone past its first second (while every slider row shows) and closed
// stores no look: the controls in play keep their designed opacity and size.
TEST(LayoutEditor, AnEditorOpenedAndClosedStoresNothing) {
    LayoutWorld w;
    w.openEditor();
    w.seconds(2.0);
    w.click("MainMenu/Layout/Back");
    w.host.runFrames(2);
    for (int k = 0; k < kButtons; ++k) {
        EXPECT_EQ(w.opacity(k), game::kControlOpacity) << k;
        for (const std::string& key : {keys::opacityFlag(k), keys::sizeFlag(k), keys::positionFlag(k),
                                       keys::buttonOpacity(k), keys::buttonSize(k)}) {
            EXPECT_FALSE(ProfileStore::contains(key)) << key;
        }
    }
}

TEST(LayoutEditor, AResetBeforeTheDefaultsExistOnlySwitchesTheMode) {
    LayoutWorld w;
    w.engine.scenes().loadSceneNow(game::kMenuScene);
    w.host.runFrames(1);
    // The editor was never opened, so its components have not started.
    w.at("MainMenu/Layout").get<game::buttonReset>()->resetButton();
    EXPECT_EQ(ProfileStore::readFloat("Choice"), 2.0f);
    EXPECT_FALSE(ProfileStore::contains("Reset"));
    for (int k = 0; k < kButtons; ++k) {
        EXPECT_EQ(w.position(k), designedPosition(k)) << k;
    }
}

TEST(LayoutEditor, APressSelectsOnlyItsSliderPairAndTheReleaseShowsItsMarker) {
    LayoutWorld w;
    w.openEditor();
    // Every slider is shown for the editor's first second, so that each gives its button the
    // stored look; then only pair 10.
    auto pairsShown = [&w] {
        std::string s;
        for (int k = 0; k < kButtons; ++k) {
            const bool a = w.opacityRow(k).activeSelf();
            EXPECT_EQ(a, w.sizeRow(k).activeSelf()) << k;
            s += a ? '1' : '0';
        }
        return s;
    };
    EXPECT_EQ(pairsShown(), "111111111111");
    w.seconds(0.9);
    EXPECT_EQ(pairsShown(), "111111111111");
    w.seconds(0.1);
    EXPECT_EQ(pairsShown(), "000000000010");

    ProfileStore::writeFloat("Choice", 2.0f);
    w.events().press(w.button(5));
    EXPECT_EQ(game::buttonIndex::i, 5);
    EXPECT_EQ(pairsShown(), "000001000000");
    for (int k = 0; k < kButtons; ++k) {
        EXPECT_FALSE(w.markerShown(k)) << k;
    }
    EXPECT_EQ(ProfileStore::readFloat("Choice"), 2.0f);  // a press changes no mode
    w.events().release(w.button(5));
    for (int k = 0; k < kButtons; ++k) {
        EXPECT_EQ(w.markerShown(k), k == 5) << k;
    }
}

TEST(LayoutEditor, TheEditorClosedInItsFirstSecondStillSettlesOnOnePairWhenReopened) {
    LayoutWorld w;
    w.openEditor();
    w.seconds(0.5);
    w.click("MainMenu/Layout/Back");
    EXPECT_FALSE(w.at("MainMenu/Layout").activeSelf());
    w.seconds(2.0);
    w.click("MainMenu/Settings/Controls/Layout");
    w.seconds(1.0);
    for (int k = 0; k < kButtons; ++k) {
        EXPECT_EQ(w.opacityRow(k).activeSelf(), k == 10) << k;
    }
}

TEST(LayoutEditor, TheShownSlidersFadeAndSizeTheirButtonAndTheNextStartRestoresThem) {
    LayoutWorld w;
    w.openEditor();
    w.seconds(1.0);
    w.tap(5);
    w.events().setSliderValue(w.opacitySlider(5).object(), 0.5f);
    w.events().setSliderValue(w.sizeSlider(5).object(), 0.3f);
    w.host.runFrames(1);
    EXPECT_EQ(w.opacity(5), 0.5f);
    EXPECT_EQ(w.button(5).get<engine::Image>()->color, glm::vec4(1.0f, 1.0f, 1.0f, 0.5f));
    EXPECT_EQ(w.scale(5), glm::vec3(0.3f, 0.3f, game::kLayoutScale));
    EXPECT_EQ(ProfileStore::readFloat("t5"), 0.5f);
    EXPECT_EQ(ProfileStore::readFloat("t55"), 1.0f);
    EXPECT_EQ(ProfileStore::readFloat("s5"), 0.3f);
    EXPECT_EQ(ProfileStore::readFloat("s55"), 1.0f);

    // A stored value outside the slider's range comes back as the slider's nearest limit.
    ProfileStore::writeFloat("s2", 40.0f);
    ProfileStore::writeFloat("s22", 1.0f);
    w.openEditor();
    EXPECT_EQ(w.opacitySlider(5).value(), 0.5f);
    EXPECT_EQ(w.opacity(5), 0.5f);
    EXPECT_EQ(w.scale(5), glm::vec3(0.3f, 0.3f, game::kLayoutScale));
    const float largest = w.sizeSlider(2).maxValue();
    EXPECT_EQ(w.sizeSlider(2).value(), largest);
    EXPECT_EQ(w.scale(2), glm::vec3(largest, largest, game::kLayoutScale));
}

TEST(LayoutEditor, ButtonOnesFlagsAndButtonElevensValuesAreKeptApart) {
    LayoutWorld w;
    w.openEditor();
    w.seconds(1.0);
    auto arrange = [&w](int k, float opacity, float size, glm::vec2 move) {
        w.tap(k);
        w.events().setSliderValue(w.opacitySlider(k).object(), opacity);
        w.events().setSliderValue(w.sizeSlider(k).object(), size);
        w.events().drag(w.button(k), move, 4);
        w.host.runFrames(5);
        return w.position(k);
    };
    const glm::vec3 eleven = arrange(11, 0.3f, 0.6f, {120.0f, 0.0f});
    const glm::vec3 one = arrange(1, 0.8f, 0.5f, {-40.0f, 80.0f});
    // Button 1's flags are stored every frame while its sliders show: button 11 keeps its values.
    w.host.runFrames(3);
    EXPECT_EQ(ProfileStore::readFloat("ButtonX11"), eleven.x);
    EXPECT_EQ(ProfileStore::readFloat("t11"), 0.3f);
    EXPECT_EQ(ProfileStore::readFloat("s11"), 0.6f);
    EXPECT_EQ(ProfileStore::readFloat("ButtonX11#flag"), 1.0f);
    EXPECT_EQ(ProfileStore::readFloat("t11#flag"), 1.0f);
    EXPECT_EQ(ProfileStore::readFloat("s11#flag"), 1.0f);
    EXPECT_EQ(ProfileStore::readFloat("ButtonX1"), one.x);
    EXPECT_EQ(ProfileStore::readFloat("t1"), 0.8f);
    EXPECT_EQ(ProfileStore::readFloat("s1"), 0.5f);

    // And the other way round: storing button 11's values leaves button 1's flags set.
    w.tap(11);
    w.events().drag(w.button(11), {0.0f, -50.0f}, 4);
    w.host.runFrames(5);
    EXPECT_EQ(ProfileStore::readFloat("ButtonX1111"), 1.0f);
    EXPECT_EQ(ProfileStore::readFloat("ButtonX11#flag"), 1.0f);
    EXPECT_EQ(ProfileStore::readFloat("t11#flag"), 1.0f);
    EXPECT_EQ(ProfileStore::readFloat("s11#flag"), 1.0f);

    w.openEditor();
    EXPECT_EQ(w.position(1), one);
    EXPECT_EQ(w.opacity(1), 0.8f);
    EXPECT_EQ(w.scale(1), glm::vec3(0.5f, 0.5f, game::kLayoutScale));
    EXPECT_EQ(w.position(11), eleven + glm::vec3(0.0f, -37.5f, 0.0f));
    EXPECT_EQ(w.opacity(11), 0.3f);
    EXPECT_EQ(w.scale(11), glm::vec3(0.6f, 0.6f, game::kLayoutScale));
}

TEST(LayoutEditor, TwoFingersDragTwoButtonsAndOnlyTheSelectedOneIsStored) {
    LayoutWorld w;
    w.openEditor();
    w.seconds(1.0);
    const glm::vec2 a = glm::vec2(designedPosition(2));  // steer left, finger 1
    const glm::vec2 b = glm::vec2(designedPosition(6));  // handbrake, finger 2
    auto touch = [&w](int finger, engine::PointerPhase phase, glm::vec2 at) {
        w.engine.input().pushPointer({finger, phase, at});
    };
    touch(1, engine::PointerPhase::Down, a);
    touch(2, engine::PointerPhase::Down, b);
    w.host.runFrames(1);
    ASSERT_EQ(game::buttonIndex::i, 6);  // the later press selects
    for (int step = 1; step <= 4; ++step) {
        touch(1, engine::PointerPhase::Move, a + glm::vec2(10.0f * static_cast<float>(step), 0.0f));
        touch(2, engine::PointerPhase::Move, b + glm::vec2(0.0f, 10.0f * static_cast<float>(step)));
        w.host.runFrames(1);
        EXPECT_TRUE(game::buttonset::move);
    }
    // Both moved by the steps after the one that began their drag.
    EXPECT_EQ(w.position(2), designedPosition(2) + glm::vec3(30.0f, 0.0f, 0.0f));
    EXPECT_EQ(w.position(6), designedPosition(6) + glm::vec3(0.0f, 30.0f, 0.0f));
    EXPECT_EQ(storedPosition(6), w.position(6));
    EXPECT_FALSE(ProfileStore::contains(keys::positionFlag(2)));

    // The first drag to end clears the shared flag: the other still moves, and is not stored.
    touch(1, engine::PointerPhase::Up, a + glm::vec2(40.0f, 0.0f));
    touch(2, engine::PointerPhase::Move, b + glm::vec2(0.0f, 50.0f));
    w.host.runFrames(1);
    EXPECT_FALSE(game::buttonset::move);
    EXPECT_EQ(w.position(6), designedPosition(6) + glm::vec3(0.0f, 40.0f, 0.0f));
    EXPECT_EQ(storedPosition(6), designedPosition(6) + glm::vec3(0.0f, 30.0f, 0.0f));
    touch(2, engine::PointerPhase::Up, b + glm::vec2(0.0f, 50.0f));
    w.host.runFrames(1);
    EXPECT_EQ(linesEqualTo("[controls] Begin Drag"), 2);
    EXPECT_EQ(linesEqualTo("[controls] End Drag"), 2);
}
