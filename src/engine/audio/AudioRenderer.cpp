#include "engine/audio/AudioRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
constexpr float kKnee = 0.75f;
// Just under full scale, so that even the float rounding of a saturated sample stays below it.
constexpr float kCeiling = 0.999f;
constexpr float kFadeStep = static_cast<float>(1.0 / (AudioRenderer::kFadeSeconds * kAudioSampleRate));
// Volume and pitch changes of a playing voice glide over a few milliseconds instead of stepping,
// which would click (a slider held by the player changes the volume every frame).
const float kGainSmoothing = static_cast<float>(1.0 - std::exp(-1.0 / (0.004 * kAudioSampleRate)));
}  // namespace

float softClip(float x) {
    const float ax = std::abs(x);
    if (ax <= kKnee) {
        return x;
    }
    const float y = kKnee + (kCeiling - kKnee) * std::tanh((ax - kKnee) / (kCeiling - kKnee));
    return std::copysign(y, x);
}

void AudioRenderer::publish(std::span<const VoiceCommand> voices, bool paused, std::vector<const AudioClip*>& held) {
    const std::size_t n = std::min<std::size_t>(voices.size(), kMaxVoices);
    std::lock_guard lock(mutex_);
    std::copy_n(voices.begin(), n, pending_.begin());
    pendingCount_ = static_cast<int>(n);
    pendingPaused_ = paused;
    ++pendingSerial_;
    held.assign(heldClips_.begin(), heldClips_.begin() + heldCount_);
}

void AudioRenderer::collect(std::vector<VoiceReport>& out) {
    std::lock_guard lock(mutex_);
    out.assign(reports_.begin(), reports_.begin() + reportCount_);
}

void AudioRenderer::acquire() {
    // The main thread holds the lock only to copy a few kilobytes; if it has it right now, the
    // voices of the previous hand-off play on for one more buffer.
    if (!mutex_.try_lock()) {
        return;
    }
    if (pendingSerial_ != consumedSerial_) {
        merge();
        consumedSerial_ = pendingSerial_;
        paused_ = pendingPaused_;
        // Published together with the take-over, so the main thread never lets go of a clip
        // this side has just started reading.
        heldCount_ = voiceCount_;
        const Bank& bank = banks_[bank_];
        for (int i = 0; i < voiceCount_; ++i) {
            heldClips_[static_cast<std::size_t>(i)] = bank[static_cast<std::size_t>(i)].clip;
        }
    }
    mutex_.unlock();
}

void AudioRenderer::merge() {
    const Bank& old = banks_[bank_];
    Bank& next = banks_[1 - bank_];
    std::array<bool, kBankSize> kept{};
    int n = 0;
    for (int c = 0; c < pendingCount_; ++c) {
        const VoiceCommand& cmd = pending_[static_cast<std::size_t>(c)];
        if (cmd.clip == nullptr || cmd.clip->empty()) {
            continue;
        }
        Voice v;
        int found = -1;
        for (int i = 0; i < voiceCount_; ++i) {
            if (!old[static_cast<std::size_t>(i)].releasing && old[static_cast<std::size_t>(i)].key == cmd.key) {
                found = i;
                break;
            }
        }
        if (found >= 0) {
            // Known voice: this side's position is the true one, the command's is a frame old.
            kept[static_cast<std::size_t>(found)] = true;
            v = old[static_cast<std::size_t>(found)];
        } else {
            v.key = cmd.key;
            v.clip = cmd.clip;
            v.position = std::max(0.0, cmd.position);
            if (v.position >= static_cast<double>(cmd.clip->frames())) {
                if (cmd.loop) {
                    v.position = static_cast<double>(cmd.clip->loopStart());
                } else {
                    v.position = static_cast<double>(cmd.clip->frames());
                    v.ended = true;
                }
            }
            v.gain = cmd.gain;
            // A clip started at its beginning has its own attack; one picked up in the middle
            // (after a backend switch) fades in.
            v.fade = cmd.position > 0.0 || cmd.held ? 0.0f : 1.0f;
        }
        v.targetGain = cmd.gain;
        v.pitch = cmd.pitch;
        v.loop = cmd.loop;
        v.ignorePause = cmd.ignorePause;
        v.held = cmd.held;
        next[static_cast<std::size_t>(n++)] = v;
    }
    // Voices the main thread dropped (stopped, disabled, destroyed) fade out instead of cutting.
    int releasing = 0;
    for (int i = 0; i < voiceCount_ && n < kBankSize && releasing < kMaxReleasing; ++i) {
        const Voice& v = old[static_cast<std::size_t>(i)];
        if (!kept[static_cast<std::size_t>(i)] && !v.ended && v.fade > 0.0f) {
            Voice r = v;
            r.releasing = true;
            next[static_cast<std::size_t>(n++)] = r;
            ++releasing;
        }
    }
    bank_ = 1 - bank_;
    voiceCount_ = n;
}

void AudioRenderer::report() {
    if (!mutex_.try_lock()) {
        return;  // the main thread reads the previous report; positions catch up next buffer
    }
    const Bank& bank = banks_[bank_];
    int n = 0;
    for (int i = 0; i < voiceCount_; ++i) {
        const Voice& v = bank[static_cast<std::size_t>(i)];
        if (!v.releasing) {
            reports_[static_cast<std::size_t>(n++)] = VoiceReport{v.key, v.position, v.ended};
        }
    }
    reportCount_ = n;
    mutex_.unlock();
}

void AudioRenderer::removeFinished() {
    Bank& bank = banks_[bank_];
    int n = 0;
    for (int i = 0; i < voiceCount_; ++i) {
        const Voice& v = bank[static_cast<std::size_t>(i)];
        // Ended voices stay until the main thread has heard of it, so that a stale command
        // cannot start them again; released ones go once silent.
        const bool gone = v.releasing && (v.ended || v.fade <= 0.0f);
        if (!gone) {
            bank[static_cast<std::size_t>(n++)] = v;
        }
    }
    voiceCount_ = n;
}

void AudioRenderer::mixVoice(Voice& v, float* out, int frames) const {
    const AudioClip& clip = *v.clip;
    const std::size_t clipFrames = clip.frames();
    const double loopStart = static_cast<double>(clip.loopStart());
    const double loopEnd = static_cast<double>(clip.loopEnd());
    const double loopLength = loopEnd - loopStart;
    const float fadeTarget = (v.releasing || frozen(v)) ? 0.0f : 1.0f;
    for (int f = 0; f < frames; ++f) {
        if (v.fade != fadeTarget) {
            v.fade = fadeTarget > v.fade ? std::min(1.0f, v.fade + kFadeStep) : std::max(0.0f, v.fade - kFadeStep);
        }
        if (v.fade <= 0.0f && fadeTarget <= 0.0f) {
            return;  // paused in place, or released
        }
        v.gain += (v.targetGain - v.gain) * kGainSmoothing;
        const std::size_t i0 = static_cast<std::size_t>(v.position);
        const float frac = static_cast<float>(v.position - static_cast<double>(i0));
        std::size_t i1 = i0 + 1;
        if (v.loop && static_cast<double>(i1) >= loopEnd) {
            i1 = clip.loopStart();
        }
        const bool hasNext = i1 < clipFrames;
        const float l0 = clip.sample(i0, 0);
        const float r0 = clip.sample(i0, 1);
        const float l1 = hasNext ? clip.sample(i1, 0) : 0.0f;
        const float r1 = hasNext ? clip.sample(i1, 1) : 0.0f;
        const float g = v.gain * v.fade;
        out[2 * f] += (l0 + (l1 - l0) * frac) * g;
        out[2 * f + 1] += (r0 + (r1 - r0) * frac) * g;
        v.position += v.pitch;
        if (v.loop) {
            while (v.position >= loopEnd) {
                v.position -= loopLength;
            }
        } else if (v.position >= static_cast<double>(clipFrames)) {
            v.position = static_cast<double>(clipFrames);
            v.ended = true;
            return;
        }
    }
}

void AudioRenderer::render(float* out, int frames) {
    if (out == nullptr || frames <= 0) {
        return;
    }
    acquire();
    std::memset(out, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
    Bank& bank = banks_[bank_];
    for (int i = 0; i < voiceCount_; ++i) {
        Voice& v = bank[static_cast<std::size_t>(i)];
        if (!v.ended) {
            mixVoice(v, out, frames);
        }
    }
    for (int s = 0; s < 2 * frames; ++s) {
        out[s] = softClip(out[s]);
    }
    removeFinished();
    report();
}

void AudioRenderer::advance(std::int64_t frames) {
    if (frames <= 0) {
        return;
    }
    acquire();
    Bank& bank = banks_[bank_];
    for (int i = 0; i < voiceCount_; ++i) {
        Voice& v = bank[static_cast<std::size_t>(i)];
        if (v.ended) {
            continue;
        }
        if (v.releasing) {
            v.fade = 0.0f;
            continue;
        }
        if (frozen(v)) {
            v.fade = 0.0f;
            continue;
        }
        v.fade = 1.0f;
        v.gain = v.targetGain;
        v.position += static_cast<double>(v.pitch) * static_cast<double>(frames);
        const double clipFrames = static_cast<double>(v.clip->frames());
        if (v.loop) {
            const double loopStart = static_cast<double>(v.clip->loopStart());
            const double loopLength = static_cast<double>(v.clip->loopEnd()) - loopStart;
            if (v.position >= loopStart + loopLength) {
                v.position = loopStart + std::fmod(v.position - loopStart, loopLength);
            }
        } else if (v.position >= clipFrames) {
            v.position = clipFrames;
            v.ended = true;
        }
    }
    removeFinished();
    report();
}

}  // namespace engine
