// Synth: a small toolkit for making sounds in code: oscillators, filters, envelopes, noise and
// buffer helpers, all at the engine's one sample rate.
#pragma once

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

namespace engine::synth {

inline constexpr double kRate = kAudioSampleRate;  // frames per second
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Frequency of a MIDI note number (69 = A4 = 440 Hz), Hz.
inline double noteHz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }
inline std::size_t framesFor(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

// Deterministic white noise, so the same code makes the same sounds on every run.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9e3779b9u) {}
    // Uniform in [-1, 1).
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

private:
    std::uint32_t state_;
};

// Phase accumulator, phase in [0, 1); waveforms are band-limited with polyBLEP so that high notes
// do not alias into whistles.
class Oscillator {
public:
    // Kept below half the rate: above it a tone would only alias.
    void setFrequency(double hz) { increment_ = std::clamp(hz / kRate, 0.0, 0.5); }
    void setPhase(double phase) { phase_ = phase - std::floor(phase); }
    double phase() const { return phase_; }

    float sine() { return static_cast<float>(std::sin(kTwoPi * step())); }
    float saw() {
        const double p = step();
        return static_cast<float>(2.0 * p - 1.0 - blep(p));
    }
    float square() {
        const double p = step();
        double v = p < 0.5 ? 1.0 : -1.0;
        v += blep(p);
        v -= blep(p < 0.5 ? p + 0.5 : p - 0.5);
        return static_cast<float>(v);
    }
    // Naive triangle: its harmonics fall off fast enough not to need band-limiting.
    float triangle() {
        const double p = step();
        return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    }

private:
    // Returns the phase for this sample and moves on.
    double step() {
        const double p = phase_;
        phase_ += increment_;
        // A compare, not floor(): this runs for every sample of every note.
        if (phase_ >= 1.0) {
            phase_ -= 1.0;
        }
        return p;
    }
    double blep(double p) const {
        const double dt = increment_;
        if (dt <= 0.0) {
            return 0.0;
        }
        if (p < dt) {
            const double t = p / dt;
            return t + t - t * t - 1.0;
        }
        if (p > 1.0 - dt) {
            const double t = (p - 1.0) / dt;
            return t * t + t + t + 1.0;
        }
        return 0.0;
    }

    double phase_ = 0.0;
    double increment_ = 0.0;
};

// A sine that decays exponentially, made by a two-term recursion instead of a sin() per sample:
// bells and chimes use dozens of these partials.
class DampedSine {
public:
    // Starts at phase 0 (so the first sample is 0); `decaySeconds` <= 0 means no decay.
    void start(double hz, double decaySeconds, float amplitude) {
        const double w = kTwoPi * hz / kRate;
        const double r = decaySeconds > 0.0 ? std::exp(-1.0 / (decaySeconds * kRate)) : 1.0;
        c1_ = 2.0 * r * std::cos(w);
        c2_ = -r * r;
        y1_ = 0.0;
        y0_ = amplitude * r * std::sin(w);
    }
    float next() {
        const double out = y1_;
        const double y = c1_ * y0_ + c2_ * y1_;
        y1_ = y0_;
        y0_ = y;
        return static_cast<float>(out);
    }

private:
    double c1_ = 0.0, c2_ = 0.0, y0_ = 0.0, y1_ = 0.0;
};

// One-pole low-pass: gentle tone shaping and parameter smoothing.
class OnePole {
public:
    void setCutoff(double hz) { a_ = static_cast<float>(1.0 - std::exp(-kTwoPi * hz / kRate)); }
    float lowPass(float x) { return y_ += a_ * (x - y_); }
    float highPass(float x) { return x - lowPass(x); }

private:
    float a_ = 1.0f;
    float y_ = 0.0f;
};

// State-variable filter (topology-preserving form): stable while its cutoff sweeps.
class Svf {
public:
    // Cutoff, Hz (kept below Nyquist); q: resonance, 0.5 (soft) .. 10 (ringing).
    void set(double cutoffHz, double q) {
        const double fc = std::clamp(cutoffHz, 10.0, 0.45 * kRate);
        const double g = std::tan(std::numbers::pi * fc / kRate);
        k_ = 1.0 / std::max(q, 0.1);
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    // Runs one sample; read low(), band() and high() after.
    void process(float x) {
        const double v3 = x - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        low_ = static_cast<float>(v2);
        band_ = static_cast<float>(v1);
        high_ = static_cast<float>(x - k_ * v1 - v2);
    }
    float low() const { return low_; }
    float band() const { return band_; }
    float high() const { return high_; }

private:
    double k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
    float low_ = 0.0f, band_ = 0.0f, high_ = 0.0f;
};

// Two-pole formant resonator with a gain of one at 0 Hz: a chain of them shapes a
// buzz into vowels; alone it gives a body resonance to a drone.
class Resonator {
public:
    void set(double hz, double bandwidthHz) {
        const double r = std::exp(-std::numbers::pi * bandwidthHz / kRate);
        c_ = -r * r;
        b_ = 2.0 * r * std::cos(kTwoPi * hz / kRate);
        a_ = 1.0 - b_ - c_;
    }
    float process(float x) {
        const double y = a_ * x + b_ * y1_ + c_ * y2_;
        y2_ = y1_;
        y1_ = y;
        return static_cast<float>(y);
    }

private:
    double a_ = 1.0, b_ = 0.0, c_ = 0.0;
    double y1_ = 0.0, y2_ = 0.0;
};

// An attack-decay-sustain-release envelope evaluated every few frames and glided linearly in
// between: the same curve as adsr() at a fraction of the cost, for pieces with many notes.
class Envelope {
public:
    Envelope(double held, double attack, double decay, float sustain, double release)
        : held_(held), attack_(attack), decay_(decay), release_(release), sustain_(sustain) {}
    float next();

private:
    static constexpr std::size_t kBlock = 16;
    double held_, attack_, decay_, release_;
    float sustain_;
    std::size_t frame_ = 0;
    float from_ = 0.0f, to_ = 0.0f;
};

// Attack-decay-sustain-release level at `t` s after the note began; the note is held for `held`
// s. Attack is linear from 0 so that every note starts without a click; decay and release are
// exponential-looking (squared) curves.
float adsr(double t, double held, double attack, double decay, float sustain, double release);
// Linear ramp of `t` from 0 at `start` to 1 at `end` (0 before, 1 after).
float ramp(double t, double start, double end);

// Mono and stereo buffers are plain interleaved vectors.
std::vector<float> silence(double seconds, int channels = 1);
// Scales so the largest magnitude is `peak` (an all-zero buffer stays as it is).
void normalize(std::vector<float>& samples, float peak);
// Raised-cosine fades at the start and the end, so a one-shot begins and ends on silence.
void fadeEdges(std::vector<float>& samples, int channels, double fadeInSeconds, double fadeOutSeconds);
// Takes away the mean (a looped clip is periodic, so this removes its DC exactly).
void removeMean(std::vector<float>& samples, int channels);

AudioClipRef makeClip(const char* name, int channels, std::vector<float> samples);
AudioClipRef makeLoop(const char* name, int channels, std::vector<float> samples);
// The shape of a clip of `seconds` made from silence(seconds, channels) by either of them (both
// loop the whole clip): what a clip made later announces, so that a silent mixer need not make it.
AudioClip::Shape shapeOf(double seconds, int channels = 1);

}  // namespace engine::synth
