/*
 * Finds clips by name and hands them to one ClipPlayer, which writes their values into the object.
 * Enabling may start a clip, each update moves it on by game time, and disabling stops it.
 */
#include "engine/animation/Animation.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace engine {

void Animation::addClip(AnimationClip clip) {
    // Copied out first: the assignment below evaluates its right side first, so clip.name would
    // already be moved away when the map key is read.
    std::string name = clip.name;
    clips_[std::move(name)] = std::make_shared<const AnimationClip>(std::move(clip));
}

bool Animation::hasClip(std::string_view name) const { return clips_.find(name) != clips_.end(); }

bool Animation::play(std::string_view name) {
    auto it = clips_.find(name);
    if (it == clips_.end()) {
        Log::warn("animation", "'{}' has no clip '{}'", object().path(), name);
        return false;
    }
    player_.play(it->second, object());
    return true;
}

bool Animation::isPlaying(std::string_view name) const {
    return player_.playing() && player_.clip() != nullptr && player_.clip()->name == name;
}

std::string Animation::currentClip() const { return player_.clip() != nullptr ? player_.clip()->name : std::string(); }

void Animation::onEnable() {
    if (!playOnEnable.empty()) {
        play(playOnEnable);
    }
}

void Animation::update() { player_.advance(time().gameDelta(), object()); }

void Animation::onDisable() { player_.stop(); }

}  // namespace engine
