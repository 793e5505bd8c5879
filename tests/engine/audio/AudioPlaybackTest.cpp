// Playback as the game sees it on the silent backend: where a clip is, when it ends, loops,
// pause, enabling and one-shots.
#include "AudioTestSupport.h"

using namespace audiotest;

namespace {

// 735 / 44100, or 1/60 s. The silent backend moves a playing clip by this much per game frame at
// pitch 1, so expected times are written as multiples of it.
constexpr double kTick = static_cast<double>(kFramesPerTick) / engine::kAudioSampleRate;  // s of audio per frame

// 0.5 s is 22050 audio frames, exactly 30 ticks of 735. After 12 + 17 = 29 ticks one is left, and
// the next one ends the clip and puts time() back to 0.
TEST(AudioPlayback, NonLoopingClipAdvancesByFramesAndEndsWithItsLength) {
    AudioRig rig;
    EXPECT_STREQ(rig.mixer().backendName(), "silent");
    auto& s = rig.speaker();
    s.clip = secondsClip(0.5);  // 30 frames at 60 per second
    s.play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_DOUBLE_EQ(s.time(), 0.0);
    rig.frames(12);
    EXPECT_NEAR(s.time(), 12 * kTick, 1e-9);
    rig.frames(17);
    EXPECT_TRUE(s.isPlaying()) << "one frame of the clip is left";
    EXPECT_NEAR(s.time(), 29 * kTick, 1e-9);
    rig.frames(1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_DOUBLE_EQ(s.time(), 0.0);
}

TEST(AudioPlayback, PitchScalesHowFastTheClipRuns) {
    AudioRig rig;
    auto& s = rig.speaker();
    s.clip = secondsClip(1.0);
    s.pitch = 2.0f;
    s.play();
    rig.frames(15);
    // Each tick reads 2 * 735 = 1470 clip frames, so 15 ticks reach 22050, the place 30 ticks
    // reach at pitch 1. Another 15 arrive at 44100, the clip's end.
    EXPECT_NEAR(s.time(), 30 * kTick, 1e-9);
    rig.frames(15);
    EXPECT_FALSE(s.isPlaying());
}

TEST(AudioPlayback, PlayAgainRestartsFromTheBeginning) {
    AudioRig rig;
    auto& s = rig.speaker();
    s.clip = secondsClip(1.0);
    s.play();
    rig.frames(20);
    // The position is back at 0 as soon as play() returns, without waiting for a game frame.
    s.play();
    EXPECT_DOUBLE_EQ(s.time(), 0.0);
    rig.frames(5);
    EXPECT_NEAR(s.time(), 5 * kTick, 1e-9);
}

struct LoopCase {
    const char* name;
    // All three are in audio frames. Playback runs from 0 to loopEnd once, then repeats from
    // loopStart, so whatever lies before loopStart is heard only on the first pass.
    std::size_t frames, loopStart, loopEnd;
    int gameFrames;
    double expected;  // position after `gameFrames`, audio frames
};

class AudioLoop : public ::testing::TestWithParam<LoopCase> {};

TEST_P(AudioLoop, LoopingClipWrapsInsideItsLoopAndKeepsPlaying) {
    const LoopCase& c = GetParam();
    AudioRig rig;
    auto& s = rig.speaker();
    std::vector<float> samples(c.frames, 0.1f);
    s.clip = std::make_shared<const engine::AudioClip>("loop", 1, samples, c.loopStart, c.loopEnd);
    s.loop = true;
    s.play();
    rig.frames(c.gameFrames);
    EXPECT_TRUE(s.isPlaying());
    // time() gives the place within the clip, not the total time played, so it stays below loopEnd
    // however many laps have passed.
    EXPECT_NEAR(s.time() * engine::kAudioSampleRate, c.expected, 1e-6);
}

// In audio frames, "whole" plays 45 * 735 = 33075, less one lap of 22050, leaving 11025.
// "introThenLoop" plays 55125, which is 11025 past loopEnd, so it stands at 22050 + 11025 = 33075.
// "manyLaps" has a lap of 4 ticks and runs 103, which leaves 3 ticks.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioLoop,
    ::testing::Values(
        // 0.5 s whole-clip loop after 0.75 s: a quarter second into the second lap.
        LoopCase{"whole", 22050, 0, 22050, 45, 11025.0},
        // An intro of 0.5 s, then a loop of 0.5 s: after 1.25 s, 0.25 s into the loop again.
        LoopCase{"introThenLoop", 44100, 22050, 44100, 75, 33075.0},
        // Many laps of a short loop.
        LoopCase{"manyLaps", 735 * 4, 0, 735 * 4, 4 * 25 + 3, 735.0 * 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Each clip lasts 60 ticks and no source plays that long here, so an unmoved position comes from
// the pause and not from a clip that ended.
TEST(AudioPlayback, PauseHoldsEverySourceInPlaceAndResumeGoesOnFromThere) {
    AudioRig rig;
    auto& s = rig.speaker();
    s.clip = secondsClip(1.0);
    s.play();
    auto& menuObject = rig.scene().createObject("PauseMenu");
    auto& menuClick = menuObject.add<engine::AudioSource>();
    menuClick.clip = secondsClip(1.0);
    menuClick.ignorePause = true;
    menuClick.play();
    rig.frames(10);

    rig.mixer().setPaused(true);
    rig.frames(30);
    EXPECT_TRUE(rig.mixer().paused());
    EXPECT_TRUE(s.isPlaying()) << "a paused source keeps its place";
    EXPECT_NEAR(s.time(), 10 * kTick, 1e-9);
    EXPECT_NEAR(menuClick.time(), 40 * kTick, 1e-9) << "ignorePause sounds on";

    // A source started while paused waits at its beginning.
    auto& late = rig.scene().createObject("Late").add<engine::AudioSource>();
    late.clip = secondsClip(1.0);
    late.play();
    rig.frames(5);
    EXPECT_DOUBLE_EQ(late.time(), 0.0);

    rig.mixer().setPaused(false);
    // The 35 paused frames count for neither source: the first goes from 10 ticks to 20, the late
    // one from 0 to 10.
    rig.frames(10);
    EXPECT_NEAR(s.time(), 20 * kTick, 1e-9);
    EXPECT_NEAR(late.time(), 10 * kTick, 1e-9);
}

TEST(AudioPlayback, ASourceCanBeHeldOnItsOwn) {
    AudioRig rig;
    auto& held = rig.speaker();
    held.clip = secondsClip(1.0);
    held.play();
    auto& other = rig.scene().createObject("Other").add<engine::AudioSource>();
    other.clip = secondsClip(1.0);
    other.play();
    rig.frames(5);
    held.pause();
    // A one-shot added to a held source must neither lift the hold nor move the clip, which stays
    // at 5 ticks.
    held.playOneShot(secondsClip(1.0));
    rig.frames(10);
    EXPECT_TRUE(held.isPaused());
    EXPECT_TRUE(held.isPlaying());
    EXPECT_NEAR(held.time(), 5 * kTick, 1e-9);
    EXPECT_NEAR(other.time(), 15 * kTick, 1e-9);
    held.unPause();
    rig.frames(5);
    EXPECT_NEAR(held.time(), 10 * kTick, 1e-9);
    // play() restarts a held source and lets it go.
    held.pause();
    held.play();
    EXPECT_FALSE(held.isPaused());
    rig.frames(2);
    EXPECT_NEAR(held.time(), 2 * kTick, 1e-9);
}

// Suspending and pausing are separate states, and sound runs only when both are off. If they
// shared one flag, setPaused(false) would start the clip while the host still holds it.
TEST(AudioPlayback, TheHostsSuspendAndTheGamesPauseDoNotEndEachOther) {
    AudioRig rig;
    auto& s = rig.speaker();
    s.clip = secondsClip(1.0);
    s.play();
    rig.mixer().setSuspended(true);  // the window lost focus
    rig.mixer().setPaused(true);     // a panel opened
    rig.mixer().setPaused(false);    // and closed, still out of focus
    rig.frames(10);
    EXPECT_DOUBLE_EQ(s.time(), 0.0);
    rig.mixer().setSuspended(false);
    rig.frames(10);
    EXPECT_NEAR(s.time(), 10 * kTick, 1e-9);
}

TEST(AudioPlayback, PauseIsEngineWideAndOutlastsASceneChange) {
    AudioRig rig;
    rig.mixer().setPaused(true);
    rig.engine().scenes().loadScene(1);
    // The requested scene becomes active while frames run. The name is asserted before going on,
    // because the source below has to belong to the new scene.
    rig.frames(2);
    ASSERT_EQ(rig.scene().name(), "other");
    EXPECT_TRUE(rig.mixer().paused());
    // The rig's speaker() still points at the first scene's source, which is gone by now, so the
    // test makes its own.
    auto& s = rig.scene().createObject("Music").add<engine::AudioSource>();
    s.clip = secondsClip(1.0);
    s.play();
    rig.frames(5);
    EXPECT_DOUBLE_EQ(s.time(), 0.0);
    rig.mixer().setPaused(false);
    rig.frames(5);
    EXPECT_NEAR(s.time(), 5 * kTick, 1e-9);
}

TEST(AudioPlayback, SourcesOfAnEndedSceneGoQuiet) {
    AudioRig rig;
    rig.speaker().clip = secondsClip(2.0);
    // A looping source never ends by itself, so the voice can only disappear because its scene
    // did.
    rig.speaker().loop = true;
    rig.speaker().play();
    rig.frames(2);
    EXPECT_EQ(rig.mixer().voiceCount(), 1u);
    rig.engine().scenes().loadScene(1);
    rig.frames(2);
    EXPECT_EQ(rig.mixer().sourceCount(), 0u);
    EXPECT_EQ(rig.mixer().voiceCount(), 0u);
}

TEST(AudioPlayback, ADisabledSourceStopsAndIgnoresPlay) {
    AudioRig rig;
    auto& s = rig.speaker();
    s.clip = secondsClip(1.0);
    s.loop = true;
    s.play();
    rig.frames(3);
    s.setEnabled(false);
    // The source reports the stop at once; the mixer's voice count is checked only after further
    // frames.
    EXPECT_FALSE(s.isPlaying());
    // Cleared so that the message found below can only come from the two refused calls.
    engine::Log::clear();
    s.play();
    s.playOneShot(secondsClip(0.2));
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(engine::Log::contains("not active and enabled"));
    rig.frames(3);
    EXPECT_EQ(rig.mixer().voiceCount(), 0u);

    // Enabling does not bring it back unless it plays on enable.
    s.setEnabled(true);
    rig.frames(1);
    EXPECT_FALSE(s.isPlaying());
}

TEST(AudioPlayback, PlayOnEnableStartsFromTheBeginningOnEachActivation) {
    AudioRig rig;
    auto& obj = rig.scene().createObject("Counting");
    // Inactive while the clip and playOnEnable are set, so the first activation finds both in
    // place.
    obj.setActive(false);
    auto& s = obj.add<engine::AudioSource>();
    s.clip = secondsClip(1.0);
    s.playOnEnable = true;
    rig.frames(3);
    EXPECT_FALSE(s.isPlaying());

    obj.setActive(true);
    EXPECT_TRUE(s.isPlaying());
    rig.frames(10);
    EXPECT_NEAR(s.time(), 10 * kTick, 1e-9);

    obj.setActive(false);
    EXPECT_FALSE(s.isPlaying());
    // Off and on again with no frame between: the clip starts over from 0 and does not resume at
    // 10 ticks.
    obj.setActive(true);
    EXPECT_DOUBLE_EQ(s.time(), 0.0);
    EXPECT_TRUE(s.isPlaying());
}

// In ticks, the clip runs from 0 to 15, the first one-shot from 0 to 30 and the second from 10 to
// 40. The voice counts below follow from these spans.
TEST(AudioPlayback, OneShotsOverlapEachOtherAndThePlayedClip) {
    AudioRig rig;
    auto& s = rig.speaker();
    s.clip = secondsClip(0.25);
    s.play();
    s.playOneShot(secondsClip(0.5));
    rig.frames(10);
    s.playOneShot(secondsClip(0.5));
    EXPECT_EQ(rig.mixer().voiceCount(), 2u) << "handed over last frame: the clip and the first one-shot";
    rig.frames(1);
    EXPECT_EQ(rig.mixer().voiceCount(), 3u);
    rig.frames(5);  // 16 frames: the 15-frame clip is over
    // time() follows the played clip alone and reads 0 once that is over, although both one-shots
    // still sound.
    EXPECT_NEAR(s.time(), 0.0, 1e-12);
    EXPECT_EQ(rig.mixer().voiceCount(), 2u);
    rig.frames(14);  // 30 frames: the first one-shot is over, the second has 10 frames to go
    // A one-shot by itself keeps isPlaying() true.
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(rig.mixer().voiceCount(), 1u);
    rig.frames(10);
    EXPECT_FALSE(s.isPlaying());
}

TEST(AudioPlayback, StopSilencesTheClipAndItsOneShots) {
    AudioRig rig;
    auto& s = rig.speaker();
    s.clip = secondsClip(1.0);
    s.play();
    s.playOneShot(secondsClip(1.0));
    rig.frames(2);
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    // stop() takes effect on the source immediately, while the mixer drops the voices when the
    // next frame runs.
    rig.frames(1);
    EXPECT_EQ(rig.mixer().voiceCount(), 0u);
}

TEST(AudioPlayback, BadInputIsLoggedAndIgnored) {
    AudioRig rig;
    auto& s = rig.speaker();
    engine::Log::clear();
    s.play();  // no clip
    s.playOneShot(nullptr);
    s.playOneShot(std::make_shared<const engine::AudioClip>("empty", 1, std::vector<float>{}));
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(engine::Log::contains("no clip"));

    // Volume and pitch far outside their ranges are clamped, never passed on.
    s.clip = secondsClip(1.0);
    s.pitch = 1000.0f;
    s.volume = -3.0f;
    s.play();
    rig.frames(3);
    // Three ticks at four times the speed make 12 of the clip's 60. Unclamped, the first tick
    // would read 735000 frames, run past the clip's 44100 and leave time() at 0.
    EXPECT_NEAR(s.time(), 3 * 4 * kTick, 1e-9) << "pitch is clamped to 4";
}

TEST(AudioPlayback, ADestroyedSpeakerLeavesTheMixer) {
    AudioRig rig;
    rig.speaker().clip = secondsClip(1.0);
    rig.speaker().play();
    rig.frames(2);
    // The rig keeps its pointers to the object and its source, so after the frames below speaker()
    // and speakerObject() must not be used.
    rig.speakerObject().destroy();
    rig.frames(2);
    EXPECT_EQ(rig.mixer().sourceCount(), 0u);
    EXPECT_EQ(rig.mixer().voiceCount(), 0u);
}

TEST(AudioPlayback, TheLibraryNamesClipsAndLogsUnknownOnes) {
    AudioRig rig;
    auto& m = rig.mixer();
    EXPECT_TRUE(m.clipNames().empty()) << "the engine knows no clips until it is given some";
    m.addClip(secondsClip(0.3));
    m.addClip(rampClip(8, 0.1f));
    // Both helper clips have fixed names: secondsClip() builds on constantClip(), hence
    // "constant". This has to be an ASSERT because the next line dereferences the clip it looks
    // up.
    ASSERT_TRUE(m.hasClip("constant"));
    EXPECT_EQ(m.clip("constant")->name(), "constant");
    EXPECT_EQ(m.clipNames(), (std::vector<std::string>{"constant", "ramp"}));
    m.addClip(secondsClip(0.5));  // the same name: the new clip takes its place
    // The tolerance covers secondsClip() cutting the length down to whole audio frames, and is far
    // too small to accept the replaced clip's 0.3 s.
    EXPECT_NEAR(m.clip("constant")->length(), 0.5, 1e-3);
    engine::Log::clear();
    // An unknown name gives a null clip and a log entry containing that name, so callers have to
    // check the result before using it.
    EXPECT_EQ(m.clip("no-such-clip"), nullptr);
    EXPECT_TRUE(engine::Log::contains("no-such-clip"));
}

}  // namespace
