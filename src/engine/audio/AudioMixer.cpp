/*
 * Gathers the voices of the registered sources into a command list, hands it to the backend's
 * renderer and writes the reported positions and endings back into the sources. beginFrame() takes
 * over a device once its worker is done, publishes, advances the backend and applies the reports;
 * endFrame() publishes again with what the frame changed. The renderer gets raw clip pointers, so
 * retained_ has to hold a reference to the clips it may still read.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {
namespace {
// Runs on the caller's thread or on the opener's worker, so it touches no mixer state.
std::unique_ptr<AudioBackend> openSdlDevice(std::string& error) {
    std::unique_ptr<SdlAudioBackend> sdl = SdlAudioBackend::open(error);
    if (sdl) {
        Log::info("audio", "sound card open through SDL driver '{}'", sdl->driver());
    }
    return sdl;
}
}  // namespace

// Starting on the silent backend keeps backend_ non-null, which the other methods rely on when
// they dereference it unchecked.
AudioMixer::AudioMixer(Engine& /*engine*/) : backend_(std::make_unique<SilentAudioBackend>()) {}

AudioMixer::~AudioMixer() {
    // The device thread stops before the clips it reads are let go.
    opener_.reset();
    // Left to the implicit order, reverse of declaration, retained_ would be freed before
    // backend_.
    backend_.reset();
}

void AudioMixer::setCategoryVolume(AudioCategory category, float volume) {
    const auto i = static_cast<std::size_t>(category);
    // A negative category casts to a huge index, so this one comparison catches both ends.
    if (i >= categoryVolumes_.size()) {
        Log::error("audio", "category volume: unknown category {}", static_cast<int>(category));
        return;
    }
    categoryVolumes_[i] = std::clamp(volume, 0.0f, 1.0f);
}

float AudioMixer::categoryVolume(AudioCategory category) const {
    const auto i = static_cast<std::size_t>(category);
    return i < categoryVolumes_.size() ? categoryVolumes_[i] : 0.0f;
}

void AudioMixer::setMasterVolume(float volume) { masterVolume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioMixer::setDuck(float gain) { duck_ = std::clamp(gain, 0.0f, 1.0f); }

AudioClipRef AudioMixer::clip(std::string_view name) const {
    auto it = library_.find(name);
    if (it == library_.end()) {
        Log::warn("audio", "no clip named '{}'", name);
        return nullptr;
    }
    return it->second;
}

bool AudioMixer::hasClip(std::string_view name) const { return library_.find(name) != library_.end(); }

void AudioMixer::addClip(AudioClipRef clip) {
    if (!clip) {
        Log::warn("audio", "addClip: no clip given");
        return;
    }
    // std::move is only a cast here: the name picks the slot before the assignment empties the
    // pointer.
    library_[clip->name()] = std::move(clip);
}

std::vector<std::string> AudioMixer::clipNames() const {
    std::vector<std::string> names;
    names.reserve(library_.size());
    for (const auto& [name, c] : library_) {
        names.push_back(name);
    }
    return names;
}

bool AudioMixer::useSdlBackend() {
    // If the worker did open the card, the check below finds it and no second one is opened; if it
    // failed, this call tries again.
    finishOpeningBackend();
    if (dynamic_cast<SdlAudioBackend*>(backend_.get()) != nullptr) {
        return true;
    }
    std::string error;
    std::unique_ptr<AudioBackend> device = openSdlDevice(error);
    return takeDevice(std::move(device), error);
}

void AudioMixer::openSdlBackendInBackground() {
    if (dynamic_cast<SdlAudioBackend*>(backend_.get()) == nullptr) {
        openBackendInBackground(openSdlDevice);
    }
}

void AudioMixer::openBackendInBackground(AudioDeviceOpener::OpenFunction open) {
    finishOpeningBackend();  // one device at a time
    opener_ = std::make_unique<AudioDeviceOpener>(std::move(open));
}

bool AudioMixer::finishOpeningBackend() {
    if (opener_ == nullptr) {
        return false;
    }
    // Moved to a local so that openingBackend() is already false, while the opener lives until
    // takeDevice() has read the error it owns.
    const std::unique_ptr<AudioDeviceOpener> opener = std::move(opener_);
    std::unique_ptr<AudioBackend> device = opener->take();
    return takeDevice(std::move(device), opener->error());
}

bool AudioMixer::takeDevice(std::unique_ptr<AudioBackend> device, const std::string& error) {
    if (device == nullptr) {
        Log::warn("audio", "{}; sound stays off", error);
        return false;
    }
    replaceBackend(std::move(device));
    return true;
}

void AudioMixer::useSilentBackend() {
    // Waiting first keeps a late device from replacing the silent backend at a later beginFrame().
    finishOpeningBackend();
    if (dynamic_cast<SilentAudioBackend*>(backend_.get()) == nullptr) {
        replaceBackend(nullptr);
    }
}

void AudioMixer::setBackend(std::unique_ptr<AudioBackend> backend) {
    opener_.reset();
    replaceBackend(std::move(backend));
}

void AudioMixer::replaceBackend(std::unique_ptr<AudioBackend> backend) {
    // The old backend (and any thread of it) ends first; the new renderer starts empty and picks
    // each voice up at the position last reported.
    backend_.reset();
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    // Nothing reads these clips once the old renderer is gone; publish() retains those still
    // playing again.
    retained_.clear();
    publish();
}

void AudioMixer::addSource(AudioSource& source) {
    // A source registered twice would send its voices twice. The order of registration also
    // decides who is dropped at the voice limit.
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) {
        sources_.push_back(&source);
        sourcesById_[source.id_] = &source;
    }
}

void AudioMixer::removeSource(AudioSource& source) {
    std::erase(sources_, &source);
    sourcesById_.erase(source.id_);
}

void AudioMixer::beginFrame(Engine& engine) {
    // Asking ready() first keeps the frame from blocking on a worker that is still searching.
    if (opener_ != nullptr && opener_->ready()) {
        finishOpeningBackend();
    }
    // Sent again first, so that what the host or the console changed between frames counts
    // from this frame on, just like a change made during the previous frame's update.
    publish();
    backend_->advance(engine.time().realDelta());
    applyReports();
}

void AudioMixer::endFrame(Engine& /*engine*/) { publish(); }

void AudioMixer::applyReports() {
    backend_->renderer().collect(reports_);
    for (const VoiceReport& r : reports_) {
        // The high half of the key is the source id: source 3's seventh voice has key (3 << 32) |
        // 7, and the shift gives back 3.
        auto it = sourcesById_.find(static_cast<std::uint32_t>(r.key >> 32));
        if (it == sourcesById_.end()) {
            continue;  // the source went away since
        }
        AudioSource& s = *it->second;
        // Matching the whole key keeps a late ending of an earlier play() from stopping the clip
        // that replaced it.
        if (s.main_ && s.main_->key == r.key) {
            s.main_->position = r.position;
            if (r.ended) {
                s.main_.reset();
            }
            continue;
        }
        for (auto v = s.oneShots_.begin(); v != s.oneShots_.end(); ++v) {
            if (v->key == r.key) {
                v->position = r.position;
                if (r.ended) {
                    // The erase invalidates v, so the loop has to be left right after it.
                    s.oneShots_.erase(v);
                }
                break;
            }
        }
    }
}

void AudioMixer::publish() {
    commands_.clear();
    std::vector<AudioClipRef> retained;
    bool overflow = false;
    auto send = [&](const AudioSource& s, const AudioSource::Voice& v, bool loop) {
        // A voice over the limit stays in its source, still counted as playing, and goes out in a
        // later publish once there is room.
        if (commands_.size() >= static_cast<std::size_t>(AudioRenderer::kMaxVoices)) {
            overflow = true;
            return;
        }
        // The factors multiply: volume 0.8, one-shot scale 0.5, category 1, master 0.5 and duck 1
        // give 0.2.
        const float gain = std::clamp(s.volume, 0.0f, 1.0f) * v.volumeScale * categoryVolume(s.category) * masterVolume_ * duck_;
        commands_.push_back(VoiceCommand{v.key, v.clip.get(), v.position, gain, std::clamp(s.pitch, 0.01f, 4.0f), loop,
                                         s.ignorePause, s.paused_});
        retained.push_back(v.clip);
    };
    for (const AudioSource* s : sources_) {
        if (s->main_) {
            send(*s, *s->main_, s->loop);
        }
        for (const AudioSource::Voice& v : s->oneShots_) {
            send(*s, v, false);
        }
    }
    if (overflow && !warnedVoiceLimit_) {
        Log::warn("audio", "more than {} sounds at once; the latest sources are not heard", AudioRenderer::kMaxVoices);
    }
    // Logs once per spell over the limit instead of every frame, and is armed again when all
    // voices fit.
    warnedVoiceLimit_ = overflow;

    backend_->renderer().publish(commands_, paused_ || suspended_, held_);
    // A stopped voice is gone from its source but still fades out in the renderer, so the
    // reference in the old retained_ may be the last one and is carried over.
    for (const AudioClip* c : held_) {
        auto it = std::find_if(retained_.begin(), retained_.end(), [c](const AudioClipRef& r) { return r.get() == c; });
        if (it != retained_.end()) {
            retained.push_back(*it);
        }
    }
    // Swapped only after the hand-off: until then the renderer could still take up the previous
    // list and its clips.
    retained_ = std::move(retained);
}

}  // namespace engine
