// What a clip accepts and what it makes of bad sample data.
#include "AudioTestSupport.h"

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// One row of constructor input and the clip expected from it. The samples field counts single
// floats across all channels, whereas lengths and loop points count frames, so 1000 stereo samples
// are 500 frames.
struct ClipCase {
    const char* name;
    int channels;
    std::size_t samples;
    std::size_t loopStart, loopEnd;
    std::size_t expectedFrames, expectedLoopStart, expectedLoopEnd;
    const char* logged;  // fragment of the log line, or "" for none
};

class AudioClipInput : public ::testing::TestWithParam<ClipCase> {};

TEST_P(AudioClipInput, BadInputGivesASafeClipAndALogLine) {
    const ClipCase& c = GetParam();
    engine::Log::setEcho(false);
    // Emptied first, because the cases without a message require that the log holds no line at
    // all.
    engine::Log::clear();
    const engine::AudioClip clip("clip", c.channels, std::vector<float>(c.samples, 0.25f), c.loopStart, c.loopEnd);
    EXPECT_EQ(clip.frames(), c.expectedFrames);
    EXPECT_EQ(clip.loopStart(), c.expectedLoopStart);
    EXPECT_EQ(clip.loopEnd(), c.expectedLoopEnd);
    if (*c.logged != '\0') {
        EXPECT_TRUE(engine::Log::contains(c.logged));
    } else {
        EXPECT_TRUE(engine::Log::lines().empty());
    }
    engine::Log::setEcho(true);
}

// Three channels or a part frame (999 samples over 2 channels) give an empty clip. A loop that
// leaves the clip or runs backwards, such as 800 to 200, is replaced by the whole clip, 0 to 1000,
// and the frames are kept. The names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioClipInput,
    ::testing::Values(ClipCase{"monoWithLoop", 1, 1000, 100, 900, 1000, 100, 900, ""},
                      ClipCase{"stereoFrames", 2, 1000, 0, 500, 500, 0, 500, ""},
                      ClipCase{"threeChannels", 3, 900, 0, 300, 0, 0, 0, "3 channels"},
                      ClipCase{"halfAFrame", 2, 999, 0, 10, 0, 0, 0, "whole number"},
                      ClipCase{"loopPastTheEnd", 1, 1000, 0, 5000, 1000, 0, 1000, "outside"},
                      ClipCase{"loopBackwards", 1, 1000, 800, 200, 1000, 0, 1000, "outside"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioClip, NonFiniteSamplesBecomeSilence) {
    engine::Log::setEcho(false);
    engine::Log::clear();
    const engine::AudioClip clip("bad", 1, {0.5f, NAN, INFINITY, -0.5f});
    // Bad values are replaced one for one, so the clip keeps four samples and its length, and the
    // peak stays finite.
    EXPECT_EQ(clip.samples(), (std::vector<float>{0.5f, 0.0f, 0.0f, -0.5f}));
    EXPECT_TRUE(engine::Log::contains("not finite"));
    EXPECT_FLOAT_EQ(clip.peak(), 0.5f);
    EXPECT_DOUBLE_EQ(clip.length(), 4.0 / engine::kAudioSampleRate);
    engine::Log::setEcho(true);
}

}  // namespace

TEST(AudioClip, AClipMadeLaterIsMadeOnceAtItsFirstReadFromAnyThread) {
    // Atomic because the maker runs on whichever reader thread comes first.
    std::atomic<int> makes{0};
    const auto clip = engine::AudioClip::later("hum", [&makes] {
        ++makes;
        return std::make_shared<const engine::AudioClip>("hum", 2, std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f});
    });
    EXPECT_EQ(clip->name(), "hum");  // the name alone makes nothing
    EXPECT_FALSE(clip->made());
    EXPECT_EQ(makes.load(), 0);
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) {
        // No shape was announced, so the frame count can only come from the made clip. The first
        // reader triggers the making, and the others must get that same result without making it
        // again.
        readers.emplace_back([&clip] { EXPECT_EQ(clip->frames(), 2u); });
    }
    for (std::thread& t : readers) {
        t.join();
    }
    EXPECT_EQ(makes.load(), 1);
    EXPECT_TRUE(clip->made());
    EXPECT_EQ(clip->channels(), 2);
    // Frame 1, channel 1 of interleaved stereo is index 1 * 2 + 1 = 3, the value 0.4.
    EXPECT_FLOAT_EQ(clip->sample(1, 1), 0.4f);

    // A maker that gives nothing leaves a safe, empty clip.
    const auto none = engine::AudioClip::later("none", [] { return engine::AudioClipRef(); });
    EXPECT_TRUE(none->empty());
}

TEST(AudioClip, AClipOfKnownShapeAnswersItWithoutBeingMadeAndSaysWhenTheSoundDisagrees) {
    engine::Log::clear();
    std::atomic<int> makes{0};
    // The announced shape, 2 channels and 3 frames, differs from the maker's mono clip of 2
    // frames, so each answer shows which of the two it came from.
    const auto clip = engine::AudioClip::later("pad", {.channels = 2, .frames = 3, .loopStart = 1, .loopEnd = 3}, [&makes] {
        ++makes;
        return std::make_shared<const engine::AudioClip>("pad", 1, std::vector<float>{0.5f, 0.25f});
    });
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frames(), 3u);
    EXPECT_FALSE(clip->empty());
    EXPECT_EQ(clip->loopStart(), 1u);
    EXPECT_EQ(clip->loopEnd(), 3u);
    EXPECT_EQ(makes.load(), 0);  // a silent mixer moving a voice along reads no more than this

    EXPECT_FLOAT_EQ(clip->sample(1, 0), 0.25f);  // the samples make it
    EXPECT_EQ(makes.load(), 1);
    EXPECT_TRUE(engine::Log::contains("clip 'pad' was made with another shape than it was announced with"));
    EXPECT_EQ(clip->frames(), 2u);  // the made sound answers from then on
}
