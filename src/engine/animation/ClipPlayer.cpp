/*
 * Keeps the time within one clip and writes the sampled values into the target objects. play and
 * advance both set the time first and then call apply, which walks the tracks, finds each target
 * below the root and sets its transform, color or activity. The root is passed in on each call and
 * not stored. A track without a usable target is skipped, so the rest of the clip still plays.
 */
#include "engine/animation/ClipPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace engine {

void ClipPlayer::play(std::shared_ptr<const AnimationClip> clip, Object& root) {
    clip_ = std::move(clip);
    time_ = 0.0;
    // Set before apply, so that a stop() from a hook run by an activity track is not overwritten
    // afterwards.
    playing_ = clip_ != nullptr;
    warned_.assign(clip_ != nullptr ? clip_->tracks.size() : 0, false);
    if (!playing_) {
        return;
    }
    apply(root);
    if (!clip_->loop && clip_->length() <= 0.0f) {
        playing_ = false;  // a clip of only time-0 keys is a pose: set and done
    }
}

void ClipPlayer::advance(double dt, Object& root) {
    if (!playing_ || clip_ == nullptr) {
        return;
    }
    const double length = clip_->length();
    time_ += dt;
    bool finished = false;
    if (time_ >= length) {
        if (clip_->loop && length > 0.0) {
            // fmod keeps the overshoot, so loops do not drift: with a length of 2 s, 1.9 s plus a
            // step of 0.3 s wraps to 0.2 s. A looping clip of length 0 takes neither branch, as
            // fmod by zero gives NaN; it stays playing.
            time_ = std::fmod(time_, length);
        } else if (!clip_->loop) {
            // The length came from a float, so the cast in apply restores it exactly and each
            // track samples its last key.
            time_ = length;
            finished = true;
        }
    }
    apply(root);
    if (finished) {
        playing_ = false;
    }
}

void ClipPlayer::apply(Object& root) {
    // Hold the clip: a hook run by an activity track may play another clip on this player.
    const std::shared_ptr<const AnimationClip> clip = clip_;
    const float t = static_cast<float>(time_);
    for (std::size_t i = 0; i < clip->tracks.size(); ++i) {
        const AnimationClip::Track& track = clip->tracks[i];
        if (track.keys.empty()) {
            continue;
        }
        // Looked up anew on every apply, so children added or removed during play are noticed.
        Object* target = track.path.empty() ? &root : root.findChild(track.path);
        if (target == nullptr) {
            // The bound matters because a hook may have started a clip with fewer tracks, which
            // resizes warned_ while this loop still walks the old clip.
            if (i < warned_.size() && !warned_[i]) {
                warned_[i] = true;
                Log::warn("animation", "clip '{}' on '{}': no child '{}'", clip->name, root.path(), track.path);
            }
            continue;
        }
        const glm::vec4 v = track.sample(t);
        switch (track.property) {
        case AnimationClip::Property::Position: target->transform().setLocalPosition(glm::vec3(v)); break;
        case AnimationClip::Property::Rotation:
            // The angles were interpolated before this conversion, so linear keys of 0 and 360
            // degrees make a full turn, where blending the two quaternions would not move the
            // target.
            target->transform().setLocalRotation(glm::quat(glm::radians(glm::vec3(v))));
            break;
        case AnimationClip::Property::Scale: target->transform().setLocalScale(glm::vec3(v)); break;
        case AnimationClip::Property::Color:
            if (track.colorSetter) {
                track.colorSetter(*target, v);
            } else if (Graphic* g = target->get<Graphic>()) {
                g->color = v;
            } else if (i < warned_.size() && !warned_[i]) {
                warned_[i] = true;
                Log::warn("animation", "clip '{}' on '{}': '{}' has no Graphic for a color track", clip->name,
                          root.path(), target->path());
            }
            break;
        case AnimationClip::Property::Active: target->setActive(v.x >= 0.5f); break;
        }
    }
}

}  // namespace engine
