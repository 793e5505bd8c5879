#include "game/content/StandardClips.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "engine/core/SideBySide.h"
#include "game/content/CountdownVoices.h"
#include "game/content/FeelClips.h"
#include "game/content/MusicLoop.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

namespace game {

using engine::AudioClipRef;
using engine::Log;
using engine::kAudioSampleRate;
using namespace engine::synth;

namespace {

// Peak levels: interface sounds and pick-ups sit well below full scale so that a few of them on
// top of the music and the engine stay clean after the mixer's soft clip.
constexpr float kClickPeak = 0.45f;
constexpr float kPickupPeak = 0.5f;
constexpr float kEnginePeak = 0.42f;

// A short, soft tick: a falling sine blip with a breath of filtered noise for the "edge".
AudioClipRef makeClick() {
    auto s = silence(0.05);
    Oscillator tone;
    Noise noise(11);
    Svf edge;
    edge.set(3500.0, 1.5);
    for (std::size_t f = 0; f < s.size(); ++f) {
        const double t = static_cast<double>(f) / kRate;
        tone.setFrequency(900.0 + 700.0 * std::exp(-t / 0.006));
        const float body = tone.sine() * ramp(t, 0.0, 0.0006) * static_cast<float>(std::exp(-t / 0.009));
        edge.process(noise.next());
        const float tick = edge.band() * ramp(t, 0.0, 0.0003) * static_cast<float>(std::exp(-t / 0.0025));
        s[f] = body + 0.35f * tick;
    }
    fadeEdges(s, 1, 0.0, 0.01);
    normalize(s, kClickPeak);
    return makeClip("click", 1, std::move(s));
}

// The classic two-note pick-up (B5 then E6) on a soft square, with a sparkle an octave up.
AudioClipRef makeCoin() {
    auto s = silence(0.5);
    constexpr double kSwitch = 0.07;
    double phase = 0.0;
    for (std::size_t f = 0; f < s.size(); ++f) {
        const double t = static_cast<double>(f) / kRate;
        const double hz = t < kSwitch ? noteHz(83) : noteHz(88);
        phase += hz / kRate;
        phase -= std::floor(phase);
        const double w = kTwoPi * phase;
        // Odd partials with a gentle roll-off: square-like but not harsh.
        const double square = std::sin(w) + 0.27 * std::sin(3 * w) + 0.12 * std::sin(5 * w) + 0.057 * std::sin(7 * w);
        const double sparkle = std::sin(2 * w) * 0.3 * ramp(t, kSwitch, kSwitch + 0.002) *
                               std::exp(-std::max(0.0, t - kSwitch) / 0.05);
        double level = 0.8 + 0.2 * ramp(t, kSwitch, kSwitch + 0.002);
        level *= ramp(t, 0.0, 0.0015) * std::exp(-std::max(0.0, t - kSwitch) / 0.14);
        s[f] = static_cast<float>((square + sparkle) * level);
    }
    fadeEdges(s, 1, 0.0, 0.03);
    normalize(s, kPickupPeak);
    return makeClip("coin", 1, std::move(s));
}

// Bell partials (ratios of a small struck bell) for the chimes.
struct Partial {
    double ratio;
    float amplitude;
    double decay;  // s
};
constexpr std::array<Partial, 5> kBell{{{1.0, 1.0f, 0.55}, {2.0, 0.5f, 0.32}, {2.76, 0.32f, 0.2}, {4.07, 0.16f, 0.11}, {5.4, 0.09f, 0.07}}};

// Adds one bell strike to a stereo buffer, placed at `pan` (-1 left .. 1 right).
void addBell(std::vector<float>& stereo, double startSeconds, double hz, float gain, double pan,
             double decayScale = 1.0, double attack = 0.001) {
    const std::size_t frames = stereo.size() / 2;
    const std::size_t first = framesFor(startSeconds);
    const double angle = (pan + 1.0) * std::numbers::pi / 4.0;
    const float gl = gain * static_cast<float>(std::cos(angle));
    const float gr = gain * static_cast<float>(std::sin(angle));
    std::array<DampedSine, kBell.size()> partials;
    for (std::size_t p = 0; p < kBell.size(); ++p) {
        partials[p].start(hz * kBell[p].ratio, kBell[p].decay * decayScale, kBell[p].amplitude);
    }
    for (std::size_t f = first; f < frames; ++f) {
        const double t = static_cast<double>(f - first) / kRate;
        float v = 0.0f;
        for (auto& p : partials) {
            v += p.next();
        }
        v *= ramp(t, 0.0, attack);
        stereo[2 * f] += v * gl;
        stereo[2 * f + 1] += v * gr;
    }
}

// A rising major arpeggio of bells, sweeping from left to right.
AudioClipRef makeCheckpoint() {
    auto s = silence(1.2, 2);
    constexpr std::array<int, 4> kNotes{79, 84, 88, 91};
    for (std::size_t i = 0; i < kNotes.size(); ++i) {
        addBell(s, 0.065 * static_cast<double>(i), noteHz(kNotes[i]), 1.0f - 0.1f * static_cast<float>(i),
                -0.5 + static_cast<double>(i) / 3.0);
    }
    fadeEdges(s, 2, 0.0, 0.12);
    normalize(s, kPickupPeak);
    return makeClip("checkpoint", 2, std::move(s));
}

// A plucked square note through a closing low-pass, added to a stereo buffer.
void addPluck(std::vector<float>& stereo, double startSeconds, double hz, double held, float gain, double pan) {
    const std::size_t frames = stereo.size() / 2;
    const std::size_t first = framesFor(startSeconds);
    const double release = 0.12;
    const std::size_t count = std::min(frames - std::min(frames, first), framesFor(held + release));
    const double angle = (pan + 1.0) * std::numbers::pi / 4.0;
    const float gl = gain * static_cast<float>(std::cos(angle));
    const float gr = gain * static_cast<float>(std::sin(angle));
    Oscillator osc;
    osc.setFrequency(hz);
    Svf filter;
    for (std::size_t k = 0; k < count; ++k) {
        const double t = static_cast<double>(k) / kRate;
        if ((k & 31) == 0) {
            filter.set(1200.0 + 3200.0 * std::exp(-t / 0.05), 0.9);
        }
        filter.process(osc.square());
        const float v = filter.low() * adsr(t, held, 0.002, 0.08, 0.5f, release);
        stereo[2 * (first + k)] += v * gl;
        stereo[2 * (first + k) + 1] += v * gr;
    }
}

// Power-up: a quick climb through two octaves of C major, landing on a shimmering chord.
AudioClipRef makeUpgrade() {
    auto s = silence(1.3, 2);
    constexpr std::array<int, 6> kClimb{72, 76, 79, 84, 88, 91};
    for (std::size_t i = 0; i < kClimb.size(); ++i) {
        const double pan = (i % 2 == 0) ? -0.35 : 0.35;
        addPluck(s, 0.055 * static_cast<double>(i), noteHz(kClimb[i]), 0.05, 0.55f, pan);
    }
    // The landing chord: each note twice, a few cents apart and spread left and right, so it
    // shimmers instead of standing still.
    constexpr std::array<int, 4> kChord{84, 88, 91, 96};
    for (int note : kChord) {
        // A softer strike than a chime: the chord should bloom, not ding.
        addBell(s, 0.33, noteHz(note - 0.04), 0.35f, -0.6, 1.6, 0.008);
        addBell(s, 0.33, noteHz(note + 0.04), 0.35f, 0.6, 1.6, 0.008);
    }
    fadeEdges(s, 2, 0.0, 0.15);
    normalize(s, kPickupPeak);
    return makeClip("upgrade", 2, std::move(s));
}

// Refusal: two low, dull buzzes stepping down.
AudioClipRef makeError() {
    auto s = silence(0.45);
    struct Note {
        double start, held, hz;
    };
    constexpr std::array<Note, 2> kNotes{{{0.0, 0.13, 220.0}, {0.19, 0.17, 155.56}}};
    for (const Note& n : kNotes) {
        Oscillator square;
        Oscillator saw;
        square.setFrequency(n.hz);
        saw.setFrequency(n.hz * 1.003);
        Svf filter;
        filter.set(1300.0, 0.8);
        const std::size_t first = framesFor(n.start);
        const std::size_t count = std::min(s.size() - first, framesFor(n.held + 0.05));
        for (std::size_t k = 0; k < count; ++k) {
            const double t = static_cast<double>(k) / kRate;
            filter.process(0.6f * square.square() + 0.4f * saw.saw());
            s[first + k] += filter.low() * adsr(t, n.held, 0.004, 0.06, 0.75f, 0.05);
        }
    }
    fadeEdges(s, 1, 0.0, 0.02);
    normalize(s, kPickupPeak);
    return makeClip("error", 1, std::move(s));
}

// A ball kicked: a falling thump, a slap of the boot, and a little rubbery ring.
AudioClipRef makeKick() {
    auto s = silence(0.35);
    Oscillator thump;
    Noise noise(23);
    Svf slap;
    slap.set(1800.0, 1.2);
    DampedSine ring;
    ring.start(320.0, 0.035, 0.25f);
    for (std::size_t f = 0; f < s.size(); ++f) {
        const double t = static_cast<double>(f) / kRate;
        thump.setFrequency(55.0 + 140.0 * std::exp(-t / 0.025));
        const float body = thump.sine() * ramp(t, 0.0, 0.001) * static_cast<float>(std::exp(-t / 0.09));
        slap.process(noise.next());
        const float boot = slap.band() * 0.9f * ramp(t, 0.0, 0.0005) * static_cast<float>(std::exp(-t / 0.007));
        s[f] = body + boot + ring.next();
    }
    fadeEdges(s, 1, 0.0, 0.04);
    normalize(s, 0.6f);
    return makeClip("kick", 1, std::move(s));
}

// Nitro: a rising whoosh of band-passed noise (its own noise on each side, so it is wide) over
// a low ignition thump and rumble.
AudioClipRef makeNitro() {
    auto s = silence(1.5, 2);
    const std::size_t frames = s.size() / 2;
    std::array<Noise, 2> noise{Noise(31), Noise(37)};
    std::array<Svf, 2> sweep;
    Noise rumbleNoise(41);
    OnePole rumble1, rumble2;
    rumble1.setCutoff(160.0);
    rumble2.setCutoff(160.0);
    Oscillator thump;
    for (std::size_t f = 0; f < frames; ++f) {
        const double t = static_cast<double>(f) / kRate;
        if ((f & 31) == 0) {
            const double fc = 350.0 * std::pow(12.0, std::min(1.0, t / 0.55));
            sweep[0].set(fc, 1.8);
            sweep[1].set(fc * 1.04, 1.8);
        }
        const float whooshLevel = ramp(t, 0.0, 0.06) * static_cast<float>(t < 0.6 ? 1.0 : std::exp(-(t - 0.6) / 0.3));
        const float rumble = rumble2.lowPass(rumble1.lowPass(rumbleNoise.next())) * 2.5f * ramp(t, 0.0, 0.03) *
                             static_cast<float>(std::exp(-t / 0.45));
        thump.setFrequency(40.0 + 35.0 * std::exp(-t / 0.08));
        const float ignition = thump.sine() * 0.5f * ramp(t, 0.0, 0.002) * static_cast<float>(std::exp(-t / 0.12));
        for (std::size_t c = 0; c < 2; ++c) {
            sweep[c].process(noise[c].next());
            s[2 * f + c] = sweep[c].band() * whooshLevel + rumble + ignition;
        }
    }
    fadeEdges(s, 2, 0.0, 0.1);
    normalize(s, 0.55f);
    return makeClip("nitro", 2, std::move(s));
}

// The engine drone: one second of a four-cylinder engine at 60 firings per second (pitch 1),
// made periodic by construction so that it loops without a seam. Each firing is a smooth pulse
// with a little combustion noise; the pulses ring the exhaust's resonances. The cylinders fire
// slightly unevenly, which adds the half- and quarter-order rumble of a real engine.
AudioClipRef makeEngine() {
    constexpr std::size_t kLength = kAudioSampleRate;       // frames: one second
    constexpr std::size_t kFiringPeriod = kLength / 60;      // frames between firings
    constexpr std::array<float, 4> kCylinders{1.0f, 0.84f, 0.95f, 0.78f};
    std::vector<float> pulses(kLength, 0.0f);
    std::vector<float> bursts(kLength, 0.0f);
    Noise noise(53);
    constexpr double kPulseTime = 0.0007;  // s, rise time of a firing pulse
    const std::size_t pulseFrames = framesFor(10 * kPulseTime);
    const std::size_t burstFrames = framesFor(0.02);
    for (std::size_t n = 0; n < kLength / kFiringPeriod; ++n) {
        const float amplitude = kCylinders[n % kCylinders.size()] * (1.0f + 0.06f * noise.next());
        const std::size_t at = n * kFiringPeriod + static_cast<std::size_t>(8.0f + 6.0f * noise.next());
        for (std::size_t k = 0; k < pulseFrames; ++k) {
            const double u = static_cast<double>(k) / kRate / kPulseTime;
            pulses[(at + k) % kLength] += amplitude * static_cast<float>(u * std::exp(1.0 - u));
        }
        for (std::size_t k = 0; k < burstFrames; ++k) {
            const double t = static_cast<double>(k) / kRate;
            bursts[(at + k) % kLength] += amplitude * noise.next() * static_cast<float>(std::exp(-t / 0.003));
        }
    }
    struct Band {
        double hz, bandwidth;
        float gain;
    };
    constexpr std::array<Band, 4> kExhaust{{{120.0, 70.0, 1.0f}, {360.0, 140.0, 0.8f}, {950.0, 320.0, 0.45f},
                                            {2300.0, 900.0, 0.18f}}};
    std::vector<float> out(kLength, 0.0f);
    for (std::size_t i = 0; i < kLength; ++i) {
        out[i] = 0.5f * pulses[i];
    }
    // Filters run over the loop twice and only the second lap is kept: by then each one is in
    // its periodic steady state, so the end of the loop flows into its start.
    auto addFiltered = [&](const std::vector<float>& input, double hz, double bandwidth, float gain) {
        Svf band;
        band.set(hz, hz / bandwidth);
        const float levelAtCenter = static_cast<float>(bandwidth / hz);  // a gain of one there
        for (int lap = 0; lap < 2; ++lap) {
            for (std::size_t i = 0; i < kLength; ++i) {
                band.process(input[i]);
                if (lap == 1) {
                    out[i] += gain * levelAtCenter * band.band();
                }
            }
        }
    };
    for (const Band& b : kExhaust) {
        addFiltered(pulses, b.hz, b.bandwidth, b.gain * 6.0f);
    }
    addFiltered(bursts, 1800.0, 1500.0, 0.12f);
    removeMean(out, 1);
    normalize(out, kEnginePeak);
    return makeLoop("engine", 1, std::move(out));
}

struct Recipe {
    std::string name;
    std::function<AudioClipRef()> make;
    std::optional<engine::AudioClip::Shape> shape{};  // known up front: a silent mixer need not make it
};

const std::vector<Recipe>& recipes() {
    static const std::vector<Recipe> list = [] {
        // The music first: it takes longest, so it should start first when they are made in parallel.
        // Every clip's shape is known up front, so a silent mixer makes none of them.
        std::vector<Recipe> r{{"music", makeMusicLoop, musicLoopShape()},
                              {"click", makeClick, shapeOf(0.05)},
                              {"coin", makeCoin, shapeOf(0.5)},
                              {"checkpoint", makeCheckpoint, shapeOf(1.2, 2)},
                              {"upgrade", makeUpgrade, shapeOf(1.3, 2)},
                              {"error", makeError, shapeOf(0.45)},
                              {"kick", makeKick, shapeOf(0.35)},
                              {"nitro", makeNitro, shapeOf(1.5, 2)},
                              {"engine", makeEngine, shapeOf(1.0)},
                              {"impact", makeImpactClip, shapeOf(0.45)},
                              {"land", makeLandClip, shapeOf(0.35)},
                              {"splash", makeSplashClip, shapeOf(1.4)},
                              {"fail", makeFailClip, shapeOf(1.1)},
                              {"wind", makeWindClip, shapeOf(2.0)},
                              {"fanfare", makeFanfareClip, shapeOf(2.0)},
                              {"go_chord", makeGoChordClip, shapeOf(1.2)},
                              {"nitro_rush", makeNitroRushClip, shapeOf(1.0)},
                              {"skid", makeSkidClip, shapeOf(1.0)},
                              {"scrape", makeScrapeClip, shapeOf(1.0)},
                              {"crusher_warn", makeCrusherWarnClip, shapeOf(0.7)}};
        for (CountdownWord word : kCountdownWords) {
            for (int v = 0; v < kCountdownVariants; ++v) {
                r.push_back({countdownClipName(word, v), [word, v] { return makeCountdownVoice(word, v); },
                             countdownVoiceShape(word)});
            }
        }
        return r;
    }();
    return list;
}

}  // namespace

std::vector<std::string> standardClipNames() {
    std::vector<std::string> names;
    for (const Recipe& r : recipes()) {
        names.push_back(r.name);
    }
    return names;
}

std::optional<engine::AudioClip::Shape> standardClipShape(std::string_view name) {
    for (const Recipe& r : recipes()) {
        if (r.name == name) {
            return r.shape;
        }
    }
    return std::nullopt;
}

AudioClipRef synthesizeStandardClip(std::string_view name) {
    for (const Recipe& r : recipes()) {
        if (r.name == name) {
            return r.make();
        }
    }
    Log::warn("audio", "no standard clip named '{}'", name);
    return nullptr;
}

namespace {

// The clips are made on a few threads at most: start-up waits for the slowest, and more threads
// than clips to share out gain nothing.
unsigned clipThreads() { return std::min(4u, engine::usableCpus()); }

// One clip per recipe for the whole process, each made the first time it is heard (or read):
// clips never change, so every engine shares them, and a run that never plays the music or a
// voice never pays to make it.
const std::vector<AudioClipRef>& libraryClips() {
    static const std::vector<AudioClipRef> clips = [] {
        std::vector<AudioClipRef> all;
        for (const Recipe& r : recipes()) {
            all.push_back(r.shape ? engine::AudioClip::later(r.name, *r.shape, r.make)
                                  : engine::AudioClip::later(r.name, r.make));
        }
        return all;
    }();
    return clips;
}

}  // namespace

std::vector<AudioClipRef> synthesizeStandardClips() {
    // The clips are independent, so a few threads share them out; start-up waits for the slowest.
    const std::vector<Recipe>& list = recipes();
    std::vector<AudioClipRef> clips(list.size());
    engine::runSideBySide(list.size(), [&](std::size_t i) { clips[i] = list[i].make(); }, clipThreads());
    return clips;
}

const std::vector<AudioClipRef>& standardClips() {
    const std::vector<AudioClipRef>& clips = libraryClips();
    // Made all at once here, a few at a time, for the screens that hold them all.
    static const bool made = [&] {
        engine::runSideBySide(clips.size(), [&](std::size_t i) { (void)clips[i]->frames(); }, clipThreads());
        return true;
    }();
    (void)made;
    return clips;
}

void addStandardClips(engine::AudioMixer& mixer) {
    for (const AudioClipRef& clip : libraryClips()) {
        mixer.addClip(clip);
    }
}

}  // namespace game
