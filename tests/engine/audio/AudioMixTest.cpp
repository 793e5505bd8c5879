// The mix itself, heard through the offline backend: volumes, pitch, one-shots adding up,
// silence where there should be, the fades and the soft clip.
#include "AudioTestSupport.h"

#include "engine/audio/AudioRenderer.h"

#include <cmath>

using namespace audiotest;

namespace {

// The mix is interleaved stereo: frame f holds its left sample at 2 * f and its right one at 2 * f
// + 1. Neither helper checks the range, so f must stay below the count passed to render().
float left(const std::vector<float>& mix, std::size_t frame) { return mix[2 * frame]; }
float right(const std::vector<float>& mix, std::size_t frame) { return mix[2 * frame + 1]; }

struct GainCase {
    const char* name;
    float volume, category, master;
    engine::AudioCategory sourceCategory;
    float expected;  // mixed value of a clip of constant 0.5
    // Last and defaulted, so a row that leaves it out runs with a factor of 1, which changes
    // nothing.
    float duck = 1.0f;  // the host's lowering (the window in the background)
};

class AudioGain : public ::testing::TestWithParam<GainCase> {};

// The category volume is set for Music only, so a row with another source category must come out
// as if that volume were 1.
TEST_P(AudioGain, VolumesMultiplyIntoTheMix) {
    const GainCase& c = GetParam();
    AudioRig rig;
    auto& out = rig.listen();
    auto& s = rig.speaker();
    s.clip = constantClip(0.5f, 4096);
    s.volume = c.volume;
    s.category = c.sourceCategory;
    rig.mixer().setCategoryVolume(engine::AudioCategory::Music, c.category);
    rig.mixer().setMasterVolume(c.master);
    rig.mixer().setDuck(c.duck);
    s.play();
    // A game frame has to run before render(), since that is when the mixer hands a started source
    // to the backend.
    rig.frames(1);
    const auto mix = out.render(256);
    // Frames 0 and 1 are checked as well because a clip played from its beginning must start at
    // full level, without the fade-in of a voice picked up mid-clip.
    for (std::size_t f : {0u, 1u, 100u, 255u}) {
        EXPECT_FLOAT_EQ(left(mix, f), c.expected) << "frame " << f;
        EXPECT_FLOAT_EQ(right(mix, f), c.expected) << "a mono clip sounds on both sides";
    }
}

// Expected is 0.5 * volume * category * master * duck, with volume clamped to 1. For
// "duckedOnTopOfMaster" that is 0.5 * 1 * 1 * 0.5 * 0.2 = 0.05; for "otherCategoryUntouched" the
// 0.5 belongs to Music, so an Interface source gives 0.5 * 0.6 = 0.3.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioGain,
    ::testing::Values(GainCase{"full", 1.0f, 1.0f, 1.0f, engine::AudioCategory::Effects, 0.5f},
                      GainCase{"sourceVolume", 0.6f, 1.0f, 1.0f, engine::AudioCategory::Effects, 0.3f},
                      GainCase{"categoryVolume", 0.6f, 0.5f, 1.0f, engine::AudioCategory::Music, 0.15f},
                      GainCase{"otherCategoryUntouched", 0.6f, 0.5f, 1.0f, engine::AudioCategory::Interface, 0.3f},
                      GainCase{"masterVolume", 1.0f, 1.0f, 0.25f, engine::AudioCategory::Effects, 0.125f},
                      GainCase{"clampedAboveOne", 7.0f, 1.0f, 1.0f, engine::AudioCategory::Effects, 0.5f},
                      GainCase{"zero", 0.0f, 1.0f, 1.0f, engine::AudioCategory::Effects, 0.0f},
                      GainCase{"duckedOnTopOfMaster", 1.0f, 1.0f, 0.5f, engine::AudioCategory::Music, 0.05f, 0.2f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioMix, StereoClipsKeepTheirSides) {
    AudioRig rig;
    auto& out = rig.listen();
    // The sides differ in both sign and size, so swapped, summed or duplicated channels would each
    // show up.
    rig.speaker().clip = constantClip(0.4f, 4096, 2, -0.2f);
    rig.speaker().play();
    rig.frames(1);
    const auto mix = out.render(64);
    EXPECT_FLOAT_EQ(left(mix, 10), 0.4f);
    EXPECT_FLOAT_EQ(right(mix, 10), -0.2f);
}

TEST(AudioMix, PitchReadsTheClipFasterOrSlowerWithInterpolation) {
    for (float pitch : {0.5f, 1.0f, 1.5f, 2.0f}) {
        AudioRig rig;
        auto& out = rig.listen();
        rig.speaker().clip = rampClip(8192, 1.0f / 8192.0f);
        rig.speaker().pitch = pitch;
        rig.speaker().play();
        rig.frames(1);
        const auto mix = out.render(1000);
        for (std::size_t f : {0u, 1u, 3u, 999u}) {
            // Output frame f reads clip position f * pitch. At pitch 1.5 frame 3 falls on 4.5,
            // halfway between samples 4 and 5, and the ramp makes the interpolated value exactly
            // 4.5 / 8192. The furthest position, 999 * 2 = 1998, stays well inside the clip.
            EXPECT_NEAR(left(mix, f), static_cast<float>(f) * pitch / 8192.0f, 1e-6f) << "pitch " << pitch << " frame " << f;
        }
    }
}

TEST(AudioMix, PlaybackContinuesAcrossBuffersAndEndsOnTime) {
    AudioRig rig;
    auto& out = rig.listen();
    rig.speaker().clip = rampClip(1000, 0.5f / 1000.0f);
    rig.speaker().play();
    rig.frames(1);
    out.render(600);
    // Starts at clip frame 600, worth 600 * 0.0005 = 0.3. Index 399 is the last clip frame, 999,
    // and index 400 is the first one past the end.
    auto second = out.render(600);
    EXPECT_NEAR(left(second, 0), 0.3f, 1e-6f) << "the second buffer starts where the first ended";
    EXPECT_NEAR(left(second, 399), 0.4995f, 1e-6f);
    EXPECT_FLOAT_EQ(left(second, 400), 0.0f) << "nothing after the last frame";
    // The source learns that its voice has ended only when a game frame runs after the render.
    rig.frames(1);
    EXPECT_FALSE(rig.speaker().isPlaying()) << "the renderer's end reaches the source";
}

TEST(AudioMix, OneShotsAddUpWhileTheyOverlap) {
    AudioRig rig;
    auto& out = rig.listen();
    auto& s = rig.speaker();
    const auto shot = constantClip(0.2f, 1000);
    s.playOneShot(shot);
    rig.frames(1);
    out.render(500);
    // The second argument scales this shot alone: 0.2 * 0.5 = 0.1. It starts with 500 frames of
    // the first shot left, so the next buffer holds 0.3 up to frame 499 and 0.1 from there to 999.
    s.playOneShot(shot, 0.5f);
    rig.frames(1);
    const auto mix = out.render(1000);
    EXPECT_NEAR(left(mix, 100), 0.2f + 0.1f, 1e-6f) << "both shots sound";
    EXPECT_NEAR(left(mix, 700), 0.1f, 1e-6f) << "the first has ended";
    EXPECT_NEAR(left(mix, 999), 0.1f, 1e-6f);
    EXPECT_FLOAT_EQ(left(out.render(16), 0), 0.0f) << "and so has the second";
}

TEST(AudioMix, ADisabledSourceFadesToSilenceInsteadOfClicking) {
    AudioRig rig;
    auto& out = rig.listen();
    auto& s = rig.speaker();
    s.clip = constantClip(0.5f, 44100);
    // Looping rules out the clip's own end as a cause of the silence checked below.
    s.loop = true;
    s.play();
    rig.frames(1);
    out.render(256);
    s.setEnabled(false);
    rig.frames(1);
    const auto mix = out.render(512);
    // The fade's length in audio frames, taken from the renderer's constant so the checks follow
    // it if it changes. Halfway through, the level should be near 0.25, hence the loose bounds of
    // 0.15 and 0.35; the two extra frames below absorb rounding.
    const auto fade = static_cast<std::size_t>(engine::AudioRenderer::kFadeSeconds * engine::kAudioSampleRate);
    EXPECT_GT(left(mix, 0), 0.45f);
    EXPECT_LT(left(mix, fade / 2), 0.35f);
    EXPECT_GT(left(mix, fade / 2), 0.15f);
    for (std::size_t f = fade + 2; f < 512; ++f) {
        ASSERT_FLOAT_EQ(left(mix, f), 0.0f) << "frame " << f;
    }
    // And it stays silent.
    rig.frames(1);
    const auto later = out.render(256);
    EXPECT_FLOAT_EQ(*std::max_element(later.begin(), later.end()), 0.0f);
}

TEST(AudioMix, PauseFadesOutHoldsThePlaceAndResumesFromIt) {
    AudioRig rig;
    auto& out = rig.listen();
    auto& s = rig.speaker();
    s.clip = rampClip(40000, 1.0f / 40000.0f);
    s.play();
    rig.frames(1);
    out.render(1000);
    rig.mixer().setPaused(true);
    rig.frames(1);
    // Playback still advances during the fade-out and then stops, so this buffer moves the clip by
    // about `fade` frames and not by 1000.
    const auto fading = out.render(1000);
    const auto fade = static_cast<std::size_t>(engine::AudioRenderer::kFadeSeconds * engine::kAudioSampleRate);
    EXPECT_FLOAT_EQ(left(fading, fade + 2), 0.0f);
    const auto held = out.render(5000);
    EXPECT_FLOAT_EQ(*std::max_element(held.begin(), held.end()), 0.0f);
    rig.frames(1);
    // time() is in seconds, and the sample rate turns it into a clip frame. The 5000 frames
    // rendered while held must not appear in it.
    const double pausedAt = rig.speaker().time() * engine::kAudioSampleRate;
    EXPECT_NEAR(pausedAt, 1000.0 + fade, 2.0) << "it moved on only while fading out";

    rig.mixer().setPaused(false);
    rig.frames(1);
    const auto resumed = out.render(1000);
    // Fully faded in again, the ramp reads on from where it was held.
    const std::size_t f = 2 * fade;
    // Frame f after resuming reads clip sample pausedAt + f, whose value is its index / 40000. The
    // tolerance of 1e-4 equals four samples of the ramp.
    EXPECT_NEAR(left(resumed, f), static_cast<float>((pausedAt + f) / 40000.0), 1e-4f);
}

TEST(AudioMix, VolumeChangesGlideInsteadOfStepping) {
    AudioRig rig;
    auto& out = rig.listen();
    auto& s = rig.speaker();
    s.clip = constantClip(0.5f, 44100);
    s.play();
    rig.frames(1);
    // Renders at the old volume first, so that the change meets a voice that is already sounding.
    out.render(64);
    s.volume = 0.2f;
    rig.frames(1);
    const auto mix = out.render(2048);
    float largestStep = 0.0f;
    for (std::size_t f = 1; f < 2048; ++f) {
        largestStep = std::max(largestStep, std::abs(left(mix, f) - left(mix, f - 1)));
    }
    // The level drops from 0.5 to 0.5 * 0.2 = 0.1. With steps under 0.01, that must spread over
    // more than 40 frames.
    EXPECT_LT(largestStep, 0.01f) << "a 0.4 jump would click";
    EXPECT_NEAR(left(mix, 2047), 0.1f, 1e-3f) << "and it arrives";
}

// Five sources of 0.9 add up to 4.5 on the left and -4.5 on the right, far past full scale, so
// both signs of the limit are tested.
TEST(AudioMix, LoudSourcesTogetherAreSoftClippedBelowFullScale) {
    AudioRig rig;
    auto& out = rig.listen();
    std::vector<engine::AudioSource*> sources;
    for (int i = 0; i < 5; ++i) {
        auto& s = rig.scene().createObject("Loud").add<engine::AudioSource>();
        s.clip = constantClip(0.9f, 4096, 2, -0.9f);
        s.play();
    }
    rig.frames(1);
    const auto mix = out.render(256);
    EXPECT_LT(left(mix, 100), 1.0f);
    EXPECT_GT(left(mix, 100), 0.95f);
    EXPECT_GT(right(mix, 100), -1.0f);
    EXPECT_LT(right(mix, 100), -0.95f);
}

TEST(AudioMix, SoftClipLeavesQuietSamplesExactAndBendsLoudOnesSmoothly) {
    for (float x : {0.0f, 0.1f, -0.3f, 0.7f, -0.75f}) {
        EXPECT_FLOAT_EQ(engine::softClip(x), x);
    }
    float previous = engine::softClip(0.75f);
    for (float x = 0.76f; x < 2.0f; x += 0.01f) {
        const float y = engine::softClip(x);
        ASSERT_GT(y, previous) << "rises at " << x;
        // Inputs are 0.01 apart, so the curve may never be steeper than the straight part below
        // 0.75; the extra 0.0001 is room for float rounding.
        ASSERT_LT(y - previous, 0.0101f) << "no kink at " << x;
        ASSERT_FLOAT_EQ(engine::softClip(-x), -y);
        previous = y;
    }
    // The bound is strict even for infinity: a result that rounds to exactly 1.0f fails.
    for (float x : {2.0f, 10.0f, 1e6f, INFINITY}) {
        EXPECT_LT(engine::softClip(x), 1.0f) << x;
        EXPECT_GT(engine::softClip(-x), -1.0f) << x;
    }
}

TEST(AudioMix, SwitchingBackendsCarriesPlayingSoundsOver) {
    AudioRig rig;
    auto& s = rig.speaker();
    s.clip = rampClip(44100, 1.0f / 44100.0f);
    s.play();
    rig.frames(10);  // silent backend: 7350 frames in
    auto& out = rig.listen();
    // No game frame runs between the swap and this render, so setBackend() itself must hand the
    // playing voice and its position to the new backend.
    const auto mix = out.render(2000);
    // Picked up mid-clip, so it fades in; then it reads on from 7350.
    EXPECT_LT(std::abs(left(mix, 0)), 0.01f);
    // 8350 / 44100 is about 0.189. Restarting from the clip's beginning would give 1000 / 44100,
    // about 0.023.
    EXPECT_NEAR(left(mix, 1000), (7350.0f + 1000.0f) / 44100.0f, 1e-4f);
}

}  // namespace
