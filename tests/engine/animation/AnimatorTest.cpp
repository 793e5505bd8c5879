/*
 * Drives Animator components through boolean parameters, enabling and object activation, and
 * checks which clip plays and where it leaves the object. addState ties a parameter to a clip;
 * setBool then starts that clip when the value turns from false to true, and engine.frame() moves
 * it on. Parameter values are kept apart from playback, so one can be true with nothing playing.
 */
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <functional>

using engine::AnimationClip;
using engine::Animator;
using engine::Object;
using engine::Scene;

namespace {

struct World {
    engine::Engine engine;
    Scene& load(std::function<void(Scene&)> build) {
        engine.scenes().registerScene(0, "animator", std::move(build));
        engine.scenes().loadSceneNow(0);
        return *engine.activeScene();
    }
    // The path must exist in the active scene, since the result of the lookup is dereferenced
    // unchecked.
    Object& at(std::string_view path) { return *engine.activeScene()->findPath(path); }
};

// The cinematic camera: each parameter names a short camera move.
void cameraMoves(Scene& s) {
    Object& cam = s.createObject("RandomCameraView");
    auto& anim = cam.add<Animator>();
    anim.addClip(AnimationClip("swoop1").position("", {{0.0f, {0, 10, 0}}, {1.0f, {0, 2, -20}}}));
    anim.addClip(AnimationClip("orbit2").position("", {{0.0f, {10, 4, 0}}, {1.0f, {-10, 4, 0}}}));
    anim.addState("cam1", "swoop1");
    anim.addState("cam2", "orbit2");
}

glm::vec3 camPos(World& w) { return w.at("RandomCameraView").transform().localPosition(); }

}  // namespace

TEST(AnimatorParameters, ABoolTurningTruePlaysItsStateClip) {
    World w;
    w.load(cameraMoves);
    auto* anim = w.at("RandomCameraView").get<Animator>();
    EXPECT_FALSE(anim->getBool("cam1"));
    EXPECT_FALSE(anim->isPlaying());
    anim->setBool("cam1", true);
    EXPECT_TRUE(anim->getBool("cam1"));
    EXPECT_EQ(anim->currentClip(), "swoop1");
    EXPECT_EQ(camPos(w), glm::vec3(0, 10, 0));
    // A quarter of the one-second move: y is 10 - 8 * 0.25 = 8 and z is -20 * 0.25 = -5.
    w.engine.frame(0.25);
    EXPECT_EQ(camPos(w), glm::vec3(0, 8, -5));

    anim->setBool("cam1", true);  // already true: no restart
    // A restart would show (0, 8, -5) again after this frame; carrying on brings the camera half
    // way, to (0, 6, -10).
    w.engine.frame(0.25);
    EXPECT_EQ(camPos(w), glm::vec3(0, 6, -10));

    anim->setBool("cam2", true);  // the next view takes over at once
    EXPECT_EQ(anim->currentClip(), "orbit2");
    EXPECT_EQ(camPos(w), glm::vec3(10, 4, 0));
    // cam1 belongs to the view already replaced, so turning it off must leave orbit2 running.
    anim->setBool("cam1", false);  // only recorded
    EXPECT_FALSE(anim->getBool("cam1"));
    EXPECT_TRUE(anim->isPlaying());
    // Four steps of 0.25 s reach the end of the one-second clip, which does not loop, so it stops
    // on its last key.
    for (int i = 0; i < 4; ++i) {
        w.engine.frame(0.25);
    }
    EXPECT_EQ(camPos(w), glm::vec3(-10, 4, 0));
    EXPECT_FALSE(anim->isPlaying());
}

TEST(AnimatorParameters, HidingTheObjectResetsTheParameters) {
    // Show the camera, set the view's parameter, hide it later: the next showing
    // starts fresh, so the same view can play again.
    World w;
    w.load(cameraMoves);
    Object& cam = w.at("RandomCameraView");
    auto* anim = cam.get<Animator>();
    anim->setBool("cam1", true);
    w.engine.frame(0.25);
    cam.setActive(false);
    EXPECT_FALSE(anim->getBool("cam1"));
    EXPECT_FALSE(anim->isPlaying());
    cam.setActive(true);
    // Plays again only because hiding cleared cam1: setting a parameter that is already true
    // starts nothing.
    anim->setBool("cam1", true);
    EXPECT_EQ(camPos(w), glm::vec3(0, 10, 0));

    // With this flag the true set above outlives the hiding.
    anim->keepStateOnDisable = true;
    cam.setActive(false);
    EXPECT_TRUE(anim->getBool("cam1"));
}

TEST(AnimatorParameters, ASwitchedOffAnimatorPlaysNothingUntilEnabled) {
    // A course prop: its animator is off until the car passes ("AnimOn").
    World w;
    w.load([](Scene& s) {
        cameraMoves(s);
        Object& prop = s.createObject("prop");
        auto& anim = prop.add<Animator>();
        anim.addClip(AnimationClip("wave", true).rotation("", {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 90}}}));
        anim.defaultClip = "wave";
        // Switched off while the scene is still being built, before a frame could start the
        // default clip.
        anim.setEnabled(false);
    });
    auto* prop = w.at("prop").get<Animator>();
    w.engine.frame(0.25);
    EXPECT_FALSE(prop->isPlaying());
    prop->setEnabled(true);
    // setEnabled itself takes up the default clip; no frame has run in between.
    EXPECT_EQ(prop->currentClip(), "wave");
    w.engine.frame(0.25);
    w.engine.frame(0.25);
    // Two frames of 0.25 s make half of the 90 degree turn, 45. The tolerance allows for rounding
    // in the rotation.
    EXPECT_NEAR(w.at("prop").transform().eulerAngles().z, 45.0f, 1e-3f);
    prop->setEnabled(false);
    w.engine.frame(0.25);
    EXPECT_NEAR(w.at("prop").transform().eulerAngles().z, 45.0f, 1e-3f);  // off: nothing moves

    auto* cam = w.at("RandomCameraView").get<Animator>();
    cam->setEnabled(false);
    cam->setBool("cam2", true);  // recorded, played when switched on
    EXPECT_FALSE(cam->isPlaying());
    cam->setEnabled(true);
    EXPECT_EQ(cam->currentClip(), "orbit2");
    EXPECT_TRUE(cam->isPlaying());
}

// The value is stored even though no clip follows from it, so getBool answers true while nothing
// plays and the log names the parameter.
TEST(AnimatorParameters, AParameterWithoutAStateIsRecordedAndLogged) {
    World w;
    w.load(cameraMoves);
    auto* anim = w.at("RandomCameraView").get<Animator>();
    engine::Log::setEcho(false);
    anim->setBool("cam9", true);
    engine::Log::setEcho(true);
    EXPECT_TRUE(anim->getBool("cam9"));
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_TRUE(engine::Log::contains("no state for parameter 'cam9'"));
}
