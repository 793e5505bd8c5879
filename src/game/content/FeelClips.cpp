#include "game/content/FeelClips.h"

#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <vector>

namespace game {

using engine::AudioClipRef;
using namespace engine::synth;

namespace {

// Below the pick-ups' peak: an impact sits under the engine and music, not over them.
constexpr float kHitPeak = 0.6f;

float decay(double t, double seconds) { return static_cast<float>(std::exp(-t / seconds)); }

// A one-shot ends on silence and peaks at `peak`.
AudioClipRef oneShot(const char* name, std::vector<float> s, double fadeOutSeconds, float peak) {
    fadeEdges(s, 1, 0.0, fadeOutSeconds);
    normalize(s, peak);
    return makeClip(name, 1, std::move(s));
}

// Noise through `shape` made into a seamless loop of `seconds`: the filters run over the loop
// twice and only the second lap is kept; by then they are in their periodic steady state, so the
// end flows into the start.
AudioClipRef noiseLoop(const char* name, std::uint32_t seed, double seconds, float peak,
                       const std::function<float(float noise, std::size_t frame)>& shape) {
    const std::size_t length = framesFor(seconds);
    std::vector<float> noise(length);
    Noise source(seed);
    for (float& n : noise) {
        n = source.next();
    }
    std::vector<float> out(length, 0.0f);
    for (int lap = 0; lap < 2; ++lap) {
        for (std::size_t i = 0; i < length; ++i) {
            const float v = shape(noise[i], i);
            if (lap == 1) {
                out[i] = v;
            }
        }
    }
    removeMean(out, 1);
    normalize(out, peak);
    return makeLoop(name, 1, std::move(out));
}

struct NoiseBand {
    double hz, q;
    float gain;
};

// Noise through two band-passes, as a seamless loop.
AudioClipRef twoBandLoop(const char* name, std::uint32_t seed, double seconds, float peak, NoiseBand a, NoiseBand b) {
    Svf first;
    Svf second;
    first.set(a.hz, a.q);
    second.set(b.hz, b.q);
    return noiseLoop(name, seed, seconds, peak, [&](float n, std::size_t) {
        first.process(n);
        second.process(n);
        return a.gain * first.band() + b.gain * second.band();
    });
}

// A held brassy note (two detuned saws through a low-pass that opens on the attack), added to a
// mono buffer.
void addBrass(std::vector<float>& s, double start, double held, double midi, float gain) {
    Oscillator a;
    Oscillator b;
    a.setFrequency(noteHz(midi - 0.06));
    b.setFrequency(noteHz(midi + 0.06));
    Svf filter;
    const std::size_t first = framesFor(start);
    const std::size_t count = std::min(s.size() - std::min(s.size(), first), framesFor(held + 0.25));
    for (std::size_t k = 0; k < count; ++k) {
        const double t = static_cast<double>(k) / kRate;
        if ((k & 31) == 0) {
            filter.set(900.0 + 2600.0 * ramp(t, 0.0, 0.06), 0.8);
        }
        filter.process(0.5f * (a.saw() + b.saw()));
        s[first + k] += gain * filter.low() * adsr(t, held, 0.015, 0.1, 0.75f, 0.25);
    }
}

}  // namespace

AudioClipRef makeImpactClip() {
    auto s = silence(0.45);
    Oscillator thump;
    Noise noise(61);
    Svf clatter;
    clatter.set(2600.0, 2.5);
    DampedSine ringA, ringB;
    ringA.start(740.0, 0.09, 0.22f);
    ringB.start(1130.0, 0.06, 0.16f);
    for (std::size_t f = 0; f < s.size(); ++f) {
        const double t = static_cast<double>(f) / kRate;
        thump.setFrequency(48.0 + 110.0 * std::exp(-t / 0.02));
        const float body = thump.sine() * ramp(t, 0.0, 0.001) * decay(t, 0.07);
        clatter.process(noise.next());
        const float crack = clatter.band() * 1.4f * ramp(t, 0.0, 0.0004) * decay(t, 0.03);
        s[f] = body + crack + ringA.next() + ringB.next();
    }
    return oneShot("impact", std::move(s), 0.05, kHitPeak);
}

AudioClipRef makeLandClip() {
    auto s = silence(0.35);
    Oscillator thud;
    Noise noise(67);
    OnePole dull;
    dull.setCutoff(400.0);
    for (std::size_t f = 0; f < s.size(); ++f) {
        const double t = static_cast<double>(f) / kRate;
        thud.setFrequency(38.0 + 60.0 * std::exp(-t / 0.03));
        const float body = thud.sine() * ramp(t, 0.0, 0.002) * decay(t, 0.09);
        const float rattle = dull.lowPass(noise.next()) * 1.5f * ramp(t, 0.0, 0.001) * decay(t, 0.04);
        s[f] = body + rattle;
    }
    return oneShot("land", std::move(s), 0.05, kHitPeak);
}

AudioClipRef makeSplashClip() {
    auto s = silence(1.4);
    Noise noise(71);
    Svf spray;
    OnePole wash;
    wash.setCutoff(900.0);
    Oscillator plunge;
    for (std::size_t f = 0; f < s.size(); ++f) {
        const double t = static_cast<double>(f) / kRate;
        if ((f & 31) == 0) {
            spray.set(3200.0 - 1800.0 * std::min(1.0, t / 0.5), 0.8);
        }
        const float n = noise.next();
        spray.process(n);
        const float burst = spray.band() * ramp(t, 0.0, 0.01) * decay(t, 0.18);
        const float settle = wash.lowPass(n) * 1.2f * ramp(t, 0.05, 0.2) * decay(t, 0.5);
        plunge.setFrequency(70.0 + 90.0 * std::exp(-t / 0.05));
        const float drop = plunge.sine() * 0.6f * ramp(t, 0.0, 0.003) * decay(t, 0.1);
        s[f] = burst + settle + drop;
    }
    return oneShot("splash", std::move(s), 0.2, kHitPeak);
}

AudioClipRef makeFailClip() {
    auto s = silence(1.1);
    struct Note {
        double start, held, midi;
    };
    constexpr Note kNotes[] = {{0.0, 0.14, 67.0}, {0.17, 0.14, 63.0}, {0.34, 0.5, 58.0}};
    for (const Note& n : kNotes) {
        Oscillator saw;
        Svf filter;
        filter.set(1600.0, 0.9);
        const std::size_t first = framesFor(n.start);
        const std::size_t count = std::min(s.size() - first, framesFor(n.held + 0.15));
        for (std::size_t k = 0; k < count; ++k) {
            const double t = static_cast<double>(k) / kRate;
            // The last note sags by a semitone and wobbles: the sad trombone, briefly.
            const double sag = n.held > 0.3 ? -1.0 * std::min(1.0, t / n.held) + 0.15 * std::sin(t * 32.0) : 0.0;
            saw.setFrequency(noteHz(n.midi + sag));
            filter.process(saw.saw());
            s[first + k] += filter.low() * adsr(t, n.held, 0.01, 0.05, 0.8f, 0.15);
        }
    }
    return oneShot("fail", std::move(s), 0.1, 0.5f);
}

AudioClipRef makeWindClip() { return twoBandLoop("wind", 73, 2.0, 0.4f, {500.0, 0.7, 1.0f}, {1900.0, 1.4, 0.35f}); }

AudioClipRef makeFanfareClip() {
    auto s = silence(2.0);
    // G, C, E, G climbing, then the C major chord held under the top note.
    constexpr double kClimb[] = {67.0, 72.0, 76.0};
    for (std::size_t i = 0; i < std::size(kClimb); ++i) {
        addBrass(s, 0.13 * static_cast<double>(i), 0.09, kClimb[i], 1.0f);
    }
    for (double note : {60.0, 64.0, 67.0, 72.0, 79.0}) {
        addBrass(s, 0.42, 1.0, note, note == 79.0 ? 1.0f : 0.55f);
    }
    return oneShot("fanfare", std::move(s), 0.25, 0.6f);
}

AudioClipRef makeGoChordClip() {
    auto s = silence(1.2);
    // The A major chord over two octaves: higher and brighter than any of the voices.
    for (double note : {69.0, 73.0, 76.0, 81.0, 85.0}) {
        addBrass(s, 0.0, 0.55, note, 0.5f);
    }
    return oneShot("go_chord", std::move(s), 0.2, 0.5f);
}

AudioClipRef makeNitroRushClip() {
    // A deep roar under a high hiss.
    return twoBandLoop("nitro_rush", 79, 1.0, 0.45f, {180.0, 0.8, 1.6f}, {3800.0, 1.2, 0.45f});
}

AudioClipRef makeSkidClip() {
    // The squeal's partials and its waver are whole cycles per second, so the one-second loop
    // holds whole periods of each.
    Svf rasp;
    rasp.set(2400.0, 3.0);
    return noiseLoop("skid", 83, 1.0, 0.45f, [&](float n, std::size_t f) {
        const double t = static_cast<double>(f) / kRate;
        const double waver = 1.0 + 0.25 * std::sin(kTwoPi * 7.0 * t);
        const double squeal = std::sin(kTwoPi * 1150.0 * t + 3.0 * std::sin(kTwoPi * 6.0 * t)) +
                              0.4 * std::sin(kTwoPi * 2300.0 * t);
        rasp.process(n);
        return static_cast<float>(0.6 * squeal * waver) + 0.8f * rasp.band();
    });
}

AudioClipRef makeScrapeClip() {
    // The judder (23 per second) and the rasp's ring are whole cycles per second, so the one-second
    // loop holds whole periods of each.
    Svf grind;
    grind.set(3300.0, 4.0);
    Svf body;
    body.set(900.0, 1.2);
    return noiseLoop("scrape", 89, 1.0, 0.45f, [&](float n, std::size_t f) {
        const double t = static_cast<double>(f) / kRate;
        const double judder = 0.55 + 0.45 * std::abs(std::sin(kTwoPi * 11.5 * t));
        grind.process(n);
        body.process(n);
        const double ring = 0.25 * std::sin(kTwoPi * 1870.0 * t) * judder;
        return static_cast<float>(judder * (1.3 * grind.band() + 0.7 * body.band()) + ring);
    });
}

AudioClipRef makeCrusherWarnClip() {
    auto s = silence(0.7);
    Noise noise(97);
    Svf hiss;
    hiss.set(5200.0, 0.9);
    // Two clanks a fourth apart, the second higher: the press is about to come down.
    DampedSine lowA, lowB, highA, highB;
    constexpr double kSecond = 0.26;
    const std::size_t secondAt = framesFor(kSecond);
    lowA.start(310.0, 0.08, 0.5f);
    lowB.start(733.0, 0.05, 0.25f);
    for (std::size_t f = 0; f < s.size(); ++f) {
        const double t = static_cast<double>(f) / kRate;
        if (f == secondAt) {
            highA.start(414.0, 0.1, 0.55f);
            highB.start(978.0, 0.06, 0.28f);
        }
        hiss.process(noise.next());
        const float air = hiss.band() * 0.35f * ramp(t, 0.0, 0.03) * decay(t, 0.25);
        s[f] = air + lowA.next() + lowB.next() + highA.next() + highB.next();
    }
    return oneShot("crusher_warn", std::move(s), 0.1, kHitPeak);
}

}  // namespace game
