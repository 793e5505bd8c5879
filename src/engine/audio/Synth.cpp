/*
 * Computes envelope levels and works on whole interleaved buffers, which are then moved into
 * clips. The block-wise envelope samples the exact curve and interpolates, so both follow one
 * definition. The fade, mean and loop helpers divide the sample count by the channel count, which
 * must therefore be at least one.
 */
#include "engine/audio/Synth.h"

#include <algorithm>

namespace engine::synth {

float adsr(double t, double held, double attack, double decay, float sustain, double release) {
    if (t < 0.0) {
        return 0.0f;
    }
    // Level while the note is held. With an attack of 0 the first branch is never taken, so the
    // division is skipped and the note starts at full level.
    auto levelAt = [&](double u) -> double {
        if (u < attack) {
            return u / attack;
        }
        if (decay <= 0.0) {
            return sustain;
        }
        // Clamped at 1 so the level rests on sustain once the decay is over. Halfway through a
        // decay to 0.6, d is 0.5, curve is 0.25 and the level is 0.7.
        const double d = std::min(1.0, (u - attack) / decay);
        const double curve = (1.0 - d) * (1.0 - d);
        return sustain + (1.0 - sustain) * curve;
    };
    if (t < held) {
        return static_cast<float>(levelAt(t));
    }
    // Release falls from the level actually reached, so a note let go during its attack does not
    // jump. Held 0.05 s of a 0.1 s attack, it starts from 0.5, and halfway through the release it
    // is at 0.125.
    const double atRelease = levelAt(held);
    if (release <= 0.0 || t >= held + release) {
        return 0.0f;
    }
    const double r = 1.0 - (t - held) / release;
    return static_cast<float>(atRelease * r * r);
}

float Envelope::next() {
    const std::size_t inBlock = frame_ % kBlock;
    // The exact curve is worked out only at block edges, 16 frames apart. Frame 20 has inBlock 4,
    // so it lies a quarter of the way from the level at frame 16 to that at frame 32.
    if (inBlock == 0) {
        from_ = adsr(static_cast<double>(frame_) / kRate, held_, attack_, decay_, sustain_, release_);
        to_ = adsr(static_cast<double>(frame_ + kBlock) / kRate, held_, attack_, decay_, sustain_, release_);
    }
    ++frame_;
    return from_ + (to_ - from_) * (static_cast<float>(inBlock) / static_cast<float>(kBlock));
}

float ramp(double t, double start, double end) {
    if (t <= start) {
        return 0.0f;
    }
    if (t >= end) {
        return 1.0f;
    }
    return static_cast<float>((t - start) / (end - start));
}

std::vector<float> silence(double seconds, int channels) {
    return std::vector<float>(framesFor(seconds) * static_cast<std::size_t>(channels), 0.0f);
}

void normalize(std::vector<float>& samples, float peak) {
    float largest = 0.0f;
    for (float s : samples) {
        largest = std::max(largest, std::abs(s));
    }
    if (largest <= 0.0f) {
        return;
    }
    const float scale = peak / largest;
    for (float& s : samples) {
        s *= scale;
    }
}

void fadeEdges(std::vector<float>& samples, int channels, double fadeInSeconds, double fadeOutSeconds) {
    const std::size_t ch = static_cast<std::size_t>(channels);
    const std::size_t frames = samples.size() / ch;
    // Each fade is cut to the buffer's length. In a short buffer the two may overlap, and the
    // frames they share are scaled by both.
    const std::size_t in = std::min(frames, framesFor(fadeInSeconds));
    const std::size_t out = std::min(frames, framesFor(fadeOutSeconds));
    for (std::size_t f = 0; f < in; ++f) {
        const float g = static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(f) / in));
        for (std::size_t c = 0; c < ch; ++c) {
            samples[f * ch + c] *= g;
        }
    }
    for (std::size_t k = 0; k < out; ++k) {
        // k = 0 is the very last frame, which ends exactly on zero.
        const float g = static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(k) / out));
        const std::size_t f = frames - 1 - k;
        for (std::size_t c = 0; c < ch; ++c) {
            samples[f * ch + c] *= g;
        }
    }
}

void removeMean(std::vector<float>& samples, int channels) {
    const std::size_t ch = static_cast<std::size_t>(channels);
    const std::size_t frames = samples.size() / ch;
    // The sums below have room for two channels, so wider buffers are left as they are.
    if (frames == 0 || ch > 2) {
        return;
    }
    // One pass to sum both channels and one to subtract: a long piece is millions of samples.
    double sums[2] = {0.0, 0.0};
    for (std::size_t i = 0; i < frames * ch; i += ch) {
        for (std::size_t c = 0; c < ch; ++c) {
            sums[c] += samples[i + c];
        }
    }
    // The sums are kept in double because a float total would lose small samples over a long
    // piece.
    const float means[2] = {static_cast<float>(sums[0] / static_cast<double>(frames)),
                            static_cast<float>(sums[1] / static_cast<double>(frames))};
    for (std::size_t i = 0; i < frames * ch; i += ch) {
        for (std::size_t c = 0; c < ch; ++c) {
            samples[i + c] -= means[c];
        }
    }
}

AudioClipRef makeClip(const char* name, int channels, std::vector<float> samples) {
    return std::make_shared<const AudioClip>(name, channels, std::move(samples));
}

AudioClip::Shape shapeOf(double seconds, int channels) {
    const std::size_t frames = framesFor(seconds);
    // Uses the same rounding as silence(), so the announced frame count matches the buffer made
    // for the same length.
    return {.channels = channels, .frames = frames, .loopStart = 0, .loopEnd = frames};
}

AudioClipRef makeLoop(const char* name, int channels, std::vector<float> samples) {
    // Counted before the samples are moved away; the loop then spans the whole clip.
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    return std::make_shared<const AudioClip>(name, channels, std::move(samples), 0, frames);
}

}  // namespace engine::synth
