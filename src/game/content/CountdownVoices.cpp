#include "game/content/CountdownVoices.h"

#include "engine/audio/Synth.h"

#include <span>
#include <vector>

namespace game {

using engine::AudioClip;
using engine::AudioClipRef;
using namespace engine::synth;

namespace {

// One point of a word's trajectory; the synthesiser glides linearly between points.
struct Target {
    double t;        // s from the start of the word
    float f1, f2, f3;  // formant frequencies of an adult male voice, Hz
    float b1, b2, b3;  // formant bandwidths, Hz (wide upper ones damp a nasal)
    float voicing;     // 0..1, the buzz of the vocal folds
    float breath;      // 0..1, noise through the vocal tract (aspiration)
    float hiss;        // 0..1, noise at the lips or teeth (frication, bursts)
    float hissHz;      // center of the hiss, Hz
    float pitch;       // intonation, times the voice's base pitch
};

constexpr float kB1 = 80.0f, kB2 = 100.0f, kB3 = 150.0f;

// "three": a soft th hiss, the dark r (low third formant), sliding up into a long ee.
constexpr std::array<Target, 8> kThree{{
    {0.000, 400, 1100, 1500, kB1, kB2, kB3, 0.0f, 0.0f, 0.0f, 5500, 1.10f},
    {0.020, 400, 1100, 1500, kB1, kB2, kB3, 0.0f, 0.0f, 0.45f, 5500, 1.10f},
    {0.090, 350, 1100, 1500, kB1, kB2, kB3, 0.0f, 0.05f, 0.4f, 5000, 1.10f},
    {0.120, 350, 1100, 1500, kB1, kB2, kB3, 0.7f, 0.05f, 0.05f, 5000, 1.10f},
    {0.165, 380, 1300, 1750, kB1, kB2, kB3, 1.0f, 0.0f, 0.0f, 5000, 1.05f},
    {0.260, 280, 2250, 2900, kB1, kB2, kB3, 1.0f, 0.0f, 0.0f, 5000, 1.0f},
    {0.440, 270, 2300, 3000, kB1, kB2, kB3, 0.75f, 0.02f, 0.0f, 5000, 0.86f},
    {0.530, 270, 2300, 3000, kB1, kB2, kB3, 0.0f, 0.0f, 0.0f, 5000, 0.82f},
}};

// "two": a t burst and a puff of breath, then a rounded oo whose second formant falls.
constexpr std::array<Target, 8> kTwo{{
    {0.000, 300, 1700, 2600, kB1, kB2, kB3, 0.0f, 0.0f, 0.0f, 4500, 1.12f},
    {0.004, 300, 1700, 2600, kB1, kB2, kB3, 0.0f, 0.0f, 1.0f, 4500, 1.12f},
    {0.018, 300, 1700, 2600, kB1, kB2, kB3, 0.0f, 0.5f, 0.2f, 4000, 1.12f},
    {0.060, 310, 1650, 2550, kB1, kB2, kB3, 0.0f, 0.4f, 0.0f, 4000, 1.12f},
    {0.085, 320, 1500, 2400, kB1, kB2, kB3, 1.0f, 0.05f, 0.0f, 4000, 1.12f},
    {0.220, 310, 1000, 2300, kB1, kB2, kB3, 1.0f, 0.0f, 0.0f, 4000, 1.02f},
    {0.400, 300, 900, 2250, kB1, kB2, kB3, 0.7f, 0.02f, 0.0f, 4000, 0.88f},
    {0.480, 300, 900, 2250, kB1, kB2, kB3, 0.0f, 0.0f, 0.0f, 4000, 0.85f},
}};

// "one": a w glide opening into uh, closing on a hummed n.
constexpr std::array<Target, 8> kOne{{
    {0.000, 290, 620, 2200, kB1, kB2, kB3, 0.0f, 0.0f, 0.0f, 3000, 1.05f},
    {0.040, 290, 620, 2200, kB1, kB2, kB3, 0.75f, 0.0f, 0.0f, 3000, 1.06f},
    {0.110, 320, 700, 2250, kB1, kB2, kB3, 0.95f, 0.0f, 0.0f, 3000, 1.08f},
    {0.200, 620, 1180, 2450, kB1, kB2, kB3, 1.0f, 0.0f, 0.0f, 3000, 1.05f},
    {0.320, 600, 1250, 2500, kB1, kB2, kB3, 0.95f, 0.0f, 0.0f, 3000, 0.95f},
    {0.370, 280, 1600, 2500, 100, 300, 400, 0.5f, 0.0f, 0.0f, 3000, 0.9f},
    {0.460, 270, 1650, 2500, 100, 300, 400, 0.4f, 0.0f, 0.0f, 3000, 0.85f},
    {0.540, 270, 1650, 2500, 100, 300, 400, 0.0f, 0.0f, 0.0f, 3000, 0.82f},
}};

// "go": a g burst with the velar pinch of the second and third formants, then a long, rising
// and falling oh.
constexpr std::array<Target, 8> kGo{{
    {0.000, 350, 1700, 2200, kB1, kB2, kB3, 0.0f, 0.0f, 0.0f, 1900, 1.05f},
    {0.004, 350, 1700, 2200, kB1, kB2, kB3, 0.0f, 0.0f, 0.9f, 1900, 1.05f},
    {0.020, 360, 1600, 2250, kB1, kB2, kB3, 0.3f, 0.1f, 0.1f, 1900, 1.08f},
    {0.050, 420, 1300, 2300, kB1, kB2, kB3, 1.0f, 0.0f, 0.0f, 1900, 1.12f},
    {0.140, 540, 950, 2450, kB1, kB2, kB3, 1.0f, 0.0f, 0.0f, 1900, 1.25f},
    {0.380, 470, 880, 2400, kB1, kB2, kB3, 1.0f, 0.0f, 0.0f, 1900, 1.05f},
    {0.560, 400, 800, 2350, kB1, kB2, kB3, 0.6f, 0.0f, 0.0f, 1900, 0.9f},
    {0.660, 400, 800, 2350, kB1, kB2, kB3, 0.0f, 0.0f, 0.0f, 1900, 0.88f},
}};

struct Voice {
    double basePitch;     // Hz
    double formantScale;  // vocal tract size: above 1 is a shorter tract
    double vibrato;       // depth, fraction of the pitch
    double breathiness;   // 0..1, noise mixed into the buzz
    bool robot;           // square buzz, one flat pitch per word (rising through the count), a metallic comb
};

// The robot says each word on one pitch and steps up through the count, like a launch sequence.
double robotStep(CountdownWord word) {
    switch (word) {
        case CountdownWord::Three: return 0.94;
        case CountdownWord::Two: return 1.0;
        case CountdownWord::One: return 1.06;
        case CountdownWord::Go: return 1.26;
    }
    return 1.0;
}
constexpr std::array<Voice, kCountdownVariants> kVoices{{
    {112.0, 1.0, 0.012, 0.04, false},
    {212.0, 1.16, 0.018, 0.08, false},
    {150.0, 1.04, 0.0, 0.0, true},
}};

std::span<const Target> targetsOf(CountdownWord word) {
    switch (word) {
        case CountdownWord::Three: return kThree;
        case CountdownWord::Two: return kTwo;
        case CountdownWord::One: return kOne;
        case CountdownWord::Go: return kGo;
    }
    return kThree;
}

const char* wordName(CountdownWord word) {
    switch (word) {
        case CountdownWord::Three: return "three";
        case CountdownWord::Two: return "two";
        case CountdownWord::One: return "one";
        case CountdownWord::Go: return "go";
    }
    return "three";
}

// The trajectory at time t, gliding between the two surrounding targets.
Target at(std::span<const Target> targets, double t, std::size_t& segment) {
    while (segment + 2 < targets.size() && t >= targets[segment + 1].t) {
        ++segment;
    }
    const Target& a = targets[segment];
    const Target& b = targets[segment + 1];
    const float u = std::clamp(static_cast<float>((t - a.t) / (b.t - a.t)), 0.0f, 1.0f);
    auto mix = [u](float x, float y) { return x + (y - x) * u; };
    return Target{t,
                  mix(a.f1, b.f1),
                  mix(a.f2, b.f2),
                  mix(a.f3, b.f3),
                  mix(a.b1, b.b1),
                  mix(a.b2, b.b2),
                  mix(a.b3, b.b3),
                  mix(a.voicing, b.voicing),
                  mix(a.breath, b.breath),
                  mix(a.hiss, b.hiss),
                  mix(a.hissHz, b.hissHz),
                  mix(a.pitch, b.pitch)};
}

}  // namespace

std::string countdownClipName(CountdownWord word, int variant) {
    const int v = ((variant % kCountdownVariants) + kCountdownVariants) % kCountdownVariants;
    return std::string(wordName(word)) + "_" + std::to_string(v);
}

namespace {
// s: the word's last target and room for the tract to stop ringing.
double voiceLength(CountdownWord word) { return targetsOf(word).back().t + 0.04; }
}  // namespace

engine::AudioClip::Shape countdownVoiceShape(CountdownWord word) { return shapeOf(voiceLength(word)); }

AudioClipRef makeCountdownVoice(CountdownWord word, int variant) {
    const int v = ((variant % kCountdownVariants) + kCountdownVariants) % kCountdownVariants;
    const Voice& voice = kVoices[static_cast<std::size_t>(v)];
    const std::span<const Target> targets = targetsOf(word);
    const std::size_t frames = framesFor(voiceLength(word));

    // The buzz and breath go through the vocal tract (a cascade of formant resonators); the
    // hiss of consonants is made at the teeth and lips and only band-passed. They are built
    // apart and balanced at the end, since the cascade's gain depends on the formants.
    std::vector<float> voiced(frames, 0.0f);
    std::vector<float> hissed(frames, 0.0f);
    std::array<Resonator, 5> tract;
    Svf hissBand;
    Oscillator glottis;
    Noise noise(static_cast<std::uint32_t>(1000 + 17 * static_cast<int>(word) + v));
    OnePole smoothBreath;
    smoothBreath.setCutoff(6000.0);
    std::size_t segment = 0;
    constexpr std::size_t kControlBlock = 16;  // frames between filter updates
    for (std::size_t f = 0; f < frames; ++f) {
        const double t = static_cast<double>(f) / kRate;
        const Target p = at(targets, t, segment);
        if (f % kControlBlock == 0) {
            const double s = voice.formantScale;
            tract[0].set(p.f1 * s, p.b1 * s);
            tract[1].set(p.f2 * s, p.b2 * s);
            tract[2].set(p.f3 * s, p.b3 * s);
            tract[3].set(3400.0 * s, 250.0 * s);
            tract[4].set(4300.0 * s, 300.0 * s);
            hissBand.set(p.hissHz * s, 1.4);
            const double intonation = voice.robot ? robotStep(word) : p.pitch;
            glottis.setFrequency(voice.basePitch * intonation * (1.0 + voice.vibrato * std::sin(kTwoPi * 5.3 * t)));
        }
        const float n = noise.next();
        const float buzz = voice.robot ? 0.7f * glottis.square() : glottis.saw();
        float source = p.voicing * (buzz + static_cast<float>(voice.breathiness) * n) + 0.6f * p.breath * smoothBreath.lowPass(n);
        for (Resonator& r : tract) {
            source = r.process(source);
        }
        voiced[f] = source;
        hissBand.process(n);
        hissed[f] = p.hiss * hissBand.band() * (1.0f / 1.4f);  // a gain of one at the center
    }
    if (voice.robot) {
        // A short feedback comb gives the robot its tinny, metallic ring.
        const std::size_t delay = framesFor(0.0031);
        for (std::size_t f = delay; f < frames; ++f) {
            voiced[f] += 0.5f * voiced[f - delay];
        }
    }
    // The hiss keeps its level against the voiced part (a th is softer than a t burst), so only
    // the voiced part is normalised.
    normalize(voiced, 1.0f);
    constexpr float kHissLevel = 0.9f;
    std::vector<float> out(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        out[f] = voiced[f] + kHissLevel * hissed[f];
    }
    fadeEdges(out, 1, 0.003, 0.03);
    // Words are matched by loudness (RMS), not by peak, so that no step of the count sounds
    // weaker than the others; the peak is capped below full scale.
    double energy = 0.0;
    for (float x : out) {
        energy += static_cast<double>(x) * x;
    }
    const double rms = std::sqrt(energy / static_cast<double>(std::max<std::size_t>(1, frames)));
    const float loudness = word == CountdownWord::Go ? 0.2f : 0.17f;
    if (rms > 0.0) {
        for (float& x : out) {
            x *= static_cast<float>(loudness / rms);
        }
    }
    float peak = 0.0f;
    for (float x : out) {
        peak = std::max(peak, std::abs(x));
    }
    if (peak > 0.75f) {
        normalize(out, 0.75f);
    }
    return std::make_shared<const AudioClip>(countdownClipName(word, v), 1, std::move(out));
}

}  // namespace game
