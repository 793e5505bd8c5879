#include "game/content/FeelClips.h"

#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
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

AudioClipRef makeWindClip() {
    constexpr std::size_t kLength = 2 * engine::kAudioSampleRate;
    std::vector<float> noise(kLength);
    Noise source(73);
    for (float& n : noise) {
        n = source.next();
    }
    // The filters run over the loop twice and only the second lap is kept: by then they are in
    // their periodic steady state, so the end flows into the start.
    std::vector<float> out(kLength, 0.0f);
    Svf low;
    Svf high;
    low.set(500.0, 0.7);
    high.set(1900.0, 1.4);
    for (int lap = 0; lap < 2; ++lap) {
        for (std::size_t i = 0; i < kLength; ++i) {
            low.process(noise[i]);
            high.process(noise[i]);
            if (lap == 1) {
                out[i] = low.band() + 0.35f * high.band();
            }
        }
    }
    removeMean(out, 1);
    normalize(out, 0.4f);
    return makeLoop("wind", 1, std::move(out));
}

}  // namespace game
