/*
 * Samples keyframe tracks directly, then plays clips through an Animation component and checks the
 * poses they leave on scene objects. The playback tests build a one-scene engine, start a clip
 * with play() or by activation, and advance it with engine.frame(), so clip time is the sum of the
 * scaled frame steps. The results reach transforms, image colours, active flags or a callback.
 * Steps are binary fractions such as 0.125, which lets positions be compared exactly.
 */
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <functional>

using engine::Animation;
using engine::AnimationClip;
using engine::Object;
using engine::Scene;

namespace {

// An engine with a single scene built by the test's own function. Component pointers stay usable
// through a test because it loads the scene only once.
struct World {
    engine::Engine engine;
    Scene& load(std::function<void(Scene&)> build) {
        engine.scenes().registerScene(0, "anim", std::move(build));
        engine.scenes().loadSceneNow(0);
        return *engine.activeScene();
    }
    // Dereferences the lookup without a check, so the path must name an object in the active
    // scene.
    Object& at(std::string_view path) { return *engine.activeScene()->findPath(path); }
};

// The garage's panel clips: slide in from below the screen, and back out.
AnimationClip specs() {
    return AnimationClip("specs").position("", {{0.0f, {640, -300, 0}}, {0.5f, {640, 200, 0}}});
}
// Covers the same 500 units as specs in half the time, so an equal step moves the panel twice as
// far.
AnimationClip specsBack() {
    return AnimationClip("specsBack").position("", {{0.0f, {640, 200, 0}}, {0.25f, {640, -300, 0}}});
}

glm::vec3 pos(World& w, std::string_view path) { return w.at(path).transform().localPosition(); }

}  // namespace

TEST(AnimationClipSampling, ValuesAtGivenTimes) {
    AnimationClip clip("c");
    clip.position("", {{1.0f, {10, 0, 0}}, {0.0f, {0, 0, 0}}, {2.0f, {10, 40, 0}}});  // keys sorted on add
    const AnimationClip::Track& t = clip.tracks[0];
    EXPECT_EQ(t.sample(-1.0f), glm::vec4(0, 0, 0, 0));    // before the first key: the first
    EXPECT_EQ(t.sample(0.0f), glm::vec4(0, 0, 0, 0));
    // A quarter of the way from 0 to 10 in x: 10 * 0.25 = 2.5.
    EXPECT_EQ(t.sample(0.25f), glm::vec4(2.5f, 0, 0, 0));
    EXPECT_EQ(t.sample(1.0f), glm::vec4(10, 0, 0, 0));    // exactly on a key
    EXPECT_EQ(t.sample(1.5f), glm::vec4(10, 20, 0, 0));
    EXPECT_EQ(t.sample(2.0f), glm::vec4(10, 40, 0, 0));
    EXPECT_EQ(t.sample(9.0f), glm::vec4(10, 40, 0, 0));   // after the last: the last
    EXPECT_EQ(clip.length(), 2.0f);

    // Step holds the earlier key until the next key's time is reached, so 0.99 still gives 1 and
    // exactly 1.0 gives 2.
    clip.scale("", {{0.0f, {1, 1, 1}}, {1.0f, {2, 2, 2}}}, AnimationClip::Interpolation::Step);
    EXPECT_EQ(clip.tracks[1].sample(0.99f), glm::vec4(1, 1, 1, 0));
    EXPECT_EQ(clip.tracks[1].sample(1.0f), glm::vec4(2, 2, 2, 0));

    clip.active("child", {{0.0f, false}, {0.5f, true}});
    EXPECT_EQ(clip.tracks[2].sample(0.49f).x, 0.0f);  // activity never blends
    EXPECT_EQ(clip.tracks[2].sample(0.5f).x, 1.0f);
}

TEST(AnimationPlayback, PlayRunsTheClipInGameTimeAndStopsAtItsEnd) {
    World w;
    w.load([](Scene& s) {
        Object& panel = s.createObject("panel");
        auto& a = panel.add<Animation>();
        a.addClip(specs());
        a.addClip(specsBack());
    });
    auto* a = w.at("panel").get<Animation>();
    EXPECT_FALSE(a->isPlaying());
    ASSERT_TRUE(a->play("specs"));
    EXPECT_EQ(pos(w, "panel"), glm::vec3(640, -300, 0));  // the start pose at once
    EXPECT_TRUE(a->isPlaying("specs"));
    // 0.125 s of a 0.5 s slide is a quarter: -300 + 500 * 0.25 = -175.
    w.engine.frame(0.125);
    EXPECT_EQ(pos(w, "panel"), glm::vec3(640, -175, 0));
    // Now 0.375 s in, three quarters of the slide: -300 + 500 * 0.75 = 75.
    w.engine.frame(0.25);
    EXPECT_EQ(pos(w, "panel"), glm::vec3(640, 75, 0));
    w.engine.time().setTimeScale(0.0f);  // paused: the clip stands still
    w.engine.frame(0.25);
    EXPECT_EQ(pos(w, "panel"), glm::vec3(640, 75, 0));
    w.engine.time().setTimeScale(1.0f);
    w.engine.frame(0.25);  // past the end: exactly the last key, then stopped
    EXPECT_EQ(pos(w, "panel"), glm::vec3(640, 200, 0));
    EXPECT_FALSE(a->isPlaying());
    // The finished clip's name stays readable after it stops, so currentClip() alone does not tell
    // whether anything is playing.
    EXPECT_EQ(a->currentClip(), "specs");

    a->play("specsBack");
    // Half of the 0.25 s clip: 200 - 500 * 0.5 = -50.
    w.engine.frame(0.125);
    EXPECT_EQ(pos(w, "panel"), glm::vec3(640, -50, 0));
    a->play("specs");  // replaces the clip playing, from its start
    EXPECT_EQ(pos(w, "panel"), glm::vec3(640, -300, 0));
    EXPECT_TRUE(a->isPlaying("specs"));
    EXPECT_FALSE(a->isPlaying("specsBack"));
}

// Track paths start from the object that carries the Animation, so arm/glow is its grandchild. The
// root has no Image, so its colour track comes with a callback that receives the blended value.
TEST(AnimationPlayback, TracksReachChildrenColorsRotationAndActivity) {
    World w;
    glm::vec4 material{0.0f};
    w.load([&](Scene& s) {
        Object& root = s.createObject("prop");
        Object& arm = s.createObject("arm", &root);
        s.createObject("glow", &arm).add<engine::Image>();
        Object& flag = s.createObject("flag", &root);
        flag.setActive(false);
        AnimationClip clip("spin", /*loop=*/true);
        clip.rotation("arm", {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 360}}})
            .color("arm/glow", {{0.0f, {1, 1, 1, 0}}, {1.0f, {1, 1, 1, 1}}})
            .color("", {{0.0f, {0, 0, 0, 1}}, {1.0f, {1, 0, 0, 1}}},
                   [&material](Object&, const glm::vec4& c) { material = c; })
            .active("flag", {{0.0f, false}, {0.5f, true}});
        root.add<Animation>().addClip(clip);
    });
    auto* a = w.at("prop").get<Animation>();
    a->play("spin");
    // A quarter of the one-second clip: 360 * 0.25 = 90 degrees about z turns the right vector
    // from x to y, both colours have made a quarter of their change, and the flag still waits for
    // its 0.5 s key.
    w.engine.frame(0.25);
    const glm::vec3 right = w.at("prop/arm").transform().right();  // a quarter turn about z
    EXPECT_NEAR(right.x, 0.0f, 1e-5f);
    EXPECT_NEAR(right.y, 1.0f, 1e-5f);
    EXPECT_EQ(w.at("prop/arm/glow").get<engine::Image>()->color, glm::vec4(1, 1, 1, 0.25f));
    EXPECT_EQ(material, glm::vec4(0.25f, 0, 0, 1));
    EXPECT_FALSE(w.at("prop/flag").activeSelf());
    w.engine.frame(0.25);
    EXPECT_TRUE(w.at("prop/flag").activeSelf());
    w.engine.frame(0.25);
    w.engine.frame(0.25);
    w.engine.frame(0.25);  // 1.25 s: a looping clip wraps around
    EXPECT_TRUE(a->isPlaying());
    EXPECT_DOUBLE_EQ(a->clipTime(), 0.25);
    // The wrapped time of 0.25 s lies before the flag's 0.5 s key, so the new round switches it
    // off again.
    EXPECT_FALSE(w.at("prop/flag").activeSelf());
}

TEST(AnimationPlayback, DeactivationStopsTheClipAndUnknownNamesChangeNothing) {
    World w;
    w.load([](Scene& s) { s.createObject("panel").add<Animation>().addClip(specs()); });
    auto* a = w.at("panel").get<Animation>();
    a->play("specs");
    w.engine.frame(0.25);
    w.at("panel").setActive(false);
    EXPECT_FALSE(a->isPlaying());
    // Activation alone does not resume the clip: after another frame the panel is still at -300 +
    // 500 * 0.5 = -50.
    w.at("panel").setActive(true);
    w.engine.frame(0.25);
    EXPECT_EQ(pos(w, "panel"), glm::vec3(640, -50, 0));  // where it stopped

    engine::Log::setEcho(false);
    EXPECT_FALSE(a->play("nope"));
    engine::Log::setEcho(true);
    // The line is found although echo was off when it was logged.
    EXPECT_TRUE(engine::Log::contains("'panel' has no clip 'nope'"));
    EXPECT_EQ(pos(w, "panel"), glm::vec3(640, -50, 0));
}

TEST(AnimationPlayback, PlayOnEnableStartsAClipAtEachActivation) {
    World w;
    w.load([](Scene& s) {
        Object& o = s.createObject("coinFx");
        auto& a = o.add<Animation>();
        a.addClip(specs());
        a.playOnEnable = "specs";
        // Left inactive by the build, so nothing plays until the test activates it. Activation
        // then starts the clip and sets its first pose without waiting for a frame.
        o.setActive(false);
    });
    auto* a = w.at("coinFx").get<Animation>();
    EXPECT_FALSE(a->isPlaying());
    w.at("coinFx").setActive(true);
    EXPECT_TRUE(a->isPlaying("specs"));
    EXPECT_EQ(pos(w, "coinFx"), glm::vec3(640, -300, 0));
}
