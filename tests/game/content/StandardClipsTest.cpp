// The synthesised clips: all there, audible, never clipping, one-shots starting and ending on
// silence, loops without a seam, countdown voices telling apart, a rich engine drone.
#include "engine/audio/AudioTestSupport.h"

#include "game/content/MusicLoop.h"
#include "game/content/StandardClips.h"

#include <cmath>
#include <complex>
#include <optional>

using namespace audiotest;

namespace {

bool isLoop(const std::string& name) {
    return name == "engine" || name == "music" || name == "wind" || name == "nitro_rush" || name == "skid" ||
           name == "scrape";
}

double rms(const engine::AudioClip& c) {
    double sum = 0.0;
    for (float s : c.samples()) {
        sum += static_cast<double>(s) * s;
    }
    return std::sqrt(sum / static_cast<double>(c.samples().size()));
}

// Magnitude of one frequency in channel 0 of a clip (Goertzel's single DFT bin).
double magnitudeAt(const engine::AudioClip& c, double hz) {
    const double w = 2.0 * std::numbers::pi * hz / engine::kAudioSampleRate;
    std::complex<double> sum = 0.0;
    for (std::size_t f = 0; f < c.frames(); ++f) {
        sum += static_cast<double>(c.sample(f, 0)) * std::polar(1.0, -w * static_cast<double>(f));
    }
    return std::abs(sum) / static_cast<double>(c.frames());
}

const std::vector<std::string> kExpectedNames{
    "click", "coin", "checkpoint", "upgrade", "error", "kick", "nitro", "engine", "music", "impact", "land", "splash", "fail", "wind",
    "fanfare", "go_chord", "nitro_rush", "skid", "scrape", "crusher_warn",
    "three_0", "three_1", "three_2", "two_0", "two_1", "two_2", "one_0", "one_1", "one_2", "go_0", "go_1", "go_2"};

TEST(StandardClips, TheGameAddsEveryNamedClipToTheMixersLibrary) {
    AudioRig rig;
    EXPECT_FALSE(rig.mixer().hasClip("click")) << "the engine's mixer starts without the game's clips";
    game::addStandardClips(rig.mixer());
    for (const std::string& name : kExpectedNames) {
        ASSERT_TRUE(rig.mixer().hasClip(name)) << name;
        EXPECT_EQ(rig.mixer().clip(name)->name(), name);
    }
    EXPECT_EQ(game::standardClipNames().size(), kExpectedNames.size());
}

TEST(StandardClips, EachIsAudibleFiniteAndBelowFullScale) {
    for (const auto& clip : game::standardClips()) {
        SCOPED_TRACE(clip->name());
        ASSERT_FALSE(clip->empty());
        EXPECT_GT(clip->length(), 0.03);
        for (float s : clip->samples()) {
            ASSERT_TRUE(std::isfinite(s));
        }
        EXPECT_LE(clip->peak(), 0.8f) << "room left for a few sounds at once";
        EXPECT_GE(clip->peak(), 0.3f);
        EXPECT_GT(rms(*clip), 0.02) << "not just a spike";
    }
}

TEST(StandardClips, OneShotsStartAndEndOnSilence) {
    for (const auto& clip : game::standardClips()) {
        if (isLoop(clip->name())) {
            continue;
        }
        SCOPED_TRACE(clip->name());
        for (int c = 0; c < clip->channels(); ++c) {
            EXPECT_LT(std::abs(clip->sample(0, c)), 1e-3f);
            EXPECT_LT(std::abs(clip->sample(clip->frames() - 1, c)), 1e-3f);
        }
        EXPECT_EQ(clip->loopStart(), 0u);
        EXPECT_EQ(clip->loopEnd(), clip->frames());
    }
}

TEST(StandardClips, LoopsJoinWithoutASeam) {
    struct Loop {
        const char* name;
        bool smooth;  // a tone, whose neighbouring samples lie close; the rushes and the skid are noise
    };
    for (const Loop& loop : {Loop{"engine", true}, Loop{"music", true}, Loop{"wind", false}, Loop{"nitro_rush", false},
                             Loop{"skid", false}, Loop{"scrape", false}}) {
        const char* name = loop.name;
        SCOPED_TRACE(name);
        const auto clip = game::synthesizeStandardClip(name);
        ASSERT_NE(clip, nullptr);
        ASSERT_EQ(clip->loopStart(), 0u);
        ASSERT_EQ(clip->loopEnd(), clip->frames());
        for (int c = 0; c < clip->channels(); ++c) {
            // Across the seam the wave moves no more than it typically does between neighbours.
            double typical = 0.0;
            for (std::size_t f = 1; f < clip->frames(); ++f) {
                typical += std::abs(clip->sample(f, c) - clip->sample(f - 1, c));
            }
            typical /= static_cast<double>(clip->frames() - 1);
            const double seam = std::abs(clip->sample(0, c) - clip->sample(clip->frames() - 1, c));
            EXPECT_LT(seam, std::max(3.0 * typical, 1e-3)) << "channel " << c;
            if (loop.smooth) {
                EXPECT_LT(seam, 0.02) << "channel " << c;
            }
        }
    }
}

TEST(StandardClips, MusicIsAStereoLoopOfSeveralBars) {
    const auto music = game::synthesizeStandardClip("music");
    ASSERT_NE(music, nullptr);
    // Headless runs move the music along by its announced shape without making it: the shape
    // must be the made loop's exactly, or a silent run would wrap it elsewhere.
    const engine::AudioClip::Shape shape = game::musicLoopShape();
    EXPECT_EQ(shape.channels, music->channels());
    EXPECT_EQ(shape.frames, music->frames());
    EXPECT_EQ(shape.loopStart, music->loopStart());
    EXPECT_EQ(shape.loopEnd, music->loopEnd());
    EXPECT_EQ(music->channels(), 2);
    EXPECT_GE(music->length(), 8.0);
    // The two sides differ (panned parts, the ping-pong echo).
    double difference = 0.0;
    for (std::size_t f = 0; f < music->frames(); ++f) {
        difference += std::abs(music->sample(f, 0) - music->sample(f, 1));
    }
    EXPECT_GT(difference / static_cast<double>(music->frames()), 0.005);
    // Something sounds in every second of it: no gap in the loop.
    for (std::size_t second = 0; second + 1 < static_cast<std::size_t>(music->length()); ++second) {
        float peak = 0.0f;
        for (std::size_t f = second * engine::kAudioSampleRate; f < (second + 1) * engine::kAudioSampleRate; ++f) {
            peak = std::max(peak, std::abs(music->sample(f, 0)));
        }
        EXPECT_GT(peak, 0.1f) << "second " << second;
    }
}

TEST(StandardClips, EngineDroneIsRichInHarmonics) {
    const auto engineClip = game::synthesizeStandardClip("engine");
    ASSERT_NE(engineClip, nullptr);
    // At pitch 1 the cylinders fire 60 times a second: a pure tone would have one strong
    // harmonic; a convincing drone has many within 30 dB of the strongest.
    std::vector<double> harmonics;
    for (int k = 1; k <= 16; ++k) {
        harmonics.push_back(magnitudeAt(*engineClip, 60.0 * k));
    }
    const double strongest = *std::max_element(harmonics.begin(), harmonics.end());
    const auto strong = std::count_if(harmonics.begin(), harmonics.end(),
                                      [&](double m) { return m > strongest * std::pow(10.0, -30.0 / 20.0); });
    EXPECT_GE(strong, 8);
    EXPECT_LT(magnitudeAt(*engineClip, 0.0), 1e-4) << "no DC offset";
}

// Normalised correlation of the first frames two clips share: 1 for the same sound.
double similarity(const engine::AudioClip& a, const engine::AudioClip& b) {
    const std::size_t n = std::min(a.frames(), b.frames());
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (std::size_t f = 0; f < n; ++f) {
        ab += static_cast<double>(a.sample(f, 0)) * b.sample(f, 0);
        aa += static_cast<double>(a.sample(f, 0)) * a.sample(f, 0);
        bb += static_cast<double>(b.sample(f, 0)) * b.sample(f, 0);
    }
    return ab / std::sqrt(aa * bb);
}

TEST(StandardClips, CountdownVoicesAreAllDifferent) {
    AudioRig rig;
    game::addStandardClips(rig.mixer());
    std::vector<engine::AudioClipRef> voices;
    for (const char* word : {"three", "two", "one", "go"}) {
        for (int v = 0; v < game::kCountdownVariants; ++v) {
            voices.push_back(rig.mixer().clip(std::string(word) + "_" + std::to_string(v)));
            ASSERT_NE(voices.back(), nullptr);
        }
    }
    for (std::size_t i = 0; i < voices.size(); ++i) {
        for (std::size_t j = i + 1; j < voices.size(); ++j) {
            EXPECT_LT(std::abs(similarity(*voices[i], *voices[j])), 0.8)
                << voices[i]->name() << " vs " << voices[j]->name();
        }
    }
}

TEST(StandardClips, TheLibrarysClipsMadeOnFirstUseSoundAsTheOnesMadeAtOnce) {
    AudioRig rig;
    game::addStandardClips(rig.mixer());
    const std::vector<engine::AudioClipRef> eager = game::synthesizeStandardClips();
    ASSERT_EQ(eager.size(), kExpectedNames.size());
    for (const engine::AudioClipRef& made : eager) {
        const engine::AudioClipRef later = rig.mixer().clip(made->name());
        ASSERT_NE(later, nullptr) << made->name();
        EXPECT_EQ(later->samples(), made->samples()) << made->name();
        EXPECT_EQ(later->channels(), made->channels()) << made->name();
        EXPECT_EQ(later->loopStart(), made->loopStart()) << made->name();
        EXPECT_EQ(later->loopEnd(), made->loopEnd()) << made->name();
        EXPECT_TRUE(later->made());
    }
}

TEST(StandardClips, EveryClipAnnouncesTheShapeItIsMadeWith) {
    // Headless runs move every clip's voices along by its announced shape without making it: the
    // shape must be the made clip's exactly, or a silent run would end or wrap a voice elsewhere.
    for (const engine::AudioClipRef& made : game::synthesizeStandardClips()) {
        const std::optional<engine::AudioClip::Shape> shape = game::standardClipShape(made->name());
        ASSERT_TRUE(shape.has_value()) << made->name();
        EXPECT_EQ(shape->channels, made->channels()) << made->name();
        EXPECT_EQ(shape->frames, made->frames()) << made->name();
        EXPECT_EQ(shape->loopStart, made->loopStart()) << made->name();
        EXPECT_EQ(shape->loopEnd, made->loopEnd()) << made->name();
    }
    EXPECT_FALSE(game::standardClipShape("kazoo").has_value());
}

TEST(StandardClips, ASilentMixerPlaysEveryClipToItsEndWithoutMakingOne) {
    AudioRig rig;
    game::addStandardClips(rig.mixer());
    // The clips are the process's: another test of this process may have made some already.
    std::vector<std::string> unmade;
    for (const std::string& name : kExpectedNames) {
        if (!rig.mixer().clip(name)->made()) {
            unmade.push_back(name);
        }
        rig.speaker().playOneShot(rig.mixer().clip(name));
    }
    if (unmade.empty()) {
        GTEST_SKIP() << "every clip was made by an earlier test of this process";
    }
    rig.frames(30);
    EXPECT_TRUE(rig.speaker().isPlaying());  // the music and the longer one-shots go on
    rig.frames(600);                          // 10 s: longer than every one-shot but the music
    for (const std::string& name : unmade) {
        EXPECT_FALSE(rig.mixer().clip(name)->made()) << name;
    }
}

TEST(StandardClips, SynthesisIsRepeatableAndUnknownNamesAreLogged) {
    const auto a = game::synthesizeStandardClip("coin");
    const auto b = game::synthesizeStandardClip("coin");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->samples(), b->samples());
    engine::Log::setEcho(false);
    engine::Log::clear();
    EXPECT_EQ(game::synthesizeStandardClip("kazoo"), nullptr);
    EXPECT_TRUE(engine::Log::contains("kazoo"));
    engine::Log::setEcho(true);
}

TEST(StandardClips, AFullSceneOfSoundsMixesBelowFullScale) {
    // Music, the engine revving, a countdown voice, a coin and nitro, all at full volume at
    // once: the loudest moment the game can make.
    AudioRig rig;
    auto& out = rig.listen();
    auto& m = rig.mixer();
    game::addStandardClips(m);
    auto add = [&](const char* clip, float pitch, bool loop) {
        auto& s = rig.scene().createObject(clip).add<engine::AudioSource>();
        s.clip = m.clip(clip);
        s.pitch = pitch;
        s.loop = loop;
        s.play();
    };
    add("music", 1.0f, true);
    add("engine", 2.2f, true);
    add("go_0", 1.0f, false);
    add("coin", 1.0f, false);
    add("nitro", 1.0f, false);
    add("checkpoint", 1.0f, false);
    rig.frames(1);
    const auto mix = out.render(engine::kAudioSampleRate);
    float peak = 0.0f;
    for (float s : mix) {
        peak = std::max(peak, std::abs(s));
    }
    EXPECT_LT(peak, 1.0f);
    EXPECT_GT(peak, 0.5f);
}

}  // namespace
