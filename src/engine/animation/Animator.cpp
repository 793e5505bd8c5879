/*
 * Turns boolean parameters into clip starts. setBool acts on a change to true, looking up the
 * parameter's clip name in states_ and then the clip in clips_, and either plays it or keeps its
 * name in pendingClip_ until onEnable. The single ClipPlayer does the playing, moved on by game
 * time in update.
 */
#include "engine/animation/Animator.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace engine {

void Animator::addClip(AnimationClip clip) {
    std::string name = clip.name;
    // A clip being replaced while it plays is not cut short, since the player shares ownership of
    // it.
    clips_[std::move(name)] = std::make_shared<const AnimationClip>(std::move(clip));
}

void Animator::addState(std::string parameter, std::string clipName) {
    // Keeps the value of a parameter that already exists, and must come before the next line moves
    // the name away.
    parameters_.try_emplace(parameter, false);
    states_[std::move(parameter)] = std::move(clipName);
}

bool Animator::getBool(std::string_view parameter) const {
    auto it = parameters_.find(parameter);
    return it != parameters_.end() && it->second;
}

void Animator::setBool(std::string_view parameter, bool value) {
    auto it = parameters_.find(parameter);
    if (it == parameters_.end()) {
        it = parameters_.emplace(std::string(parameter), false).first;
    }
    if (it->second == value) {
        return;
    }
    it->second = value;
    if (!value) {
        return;
    }
    auto state = states_.find(parameter);
    if (state == states_.end()) {
        // The value is already recorded, so repeating the call returns early and logs nothing more
        // until the parameter has been false again.
        Log::warn("animation", "animator on '{}' has no state for parameter '{}'", object().path(), parameter);
        return;
    }
    if (isActiveAndEnabled()) {
        playClip(state->second);
    } else {
        // There is one slot, so of several parameters raised while off, the last one's clip plays.
        pendingClip_ = state->second;
    }
}

std::string Animator::currentClip() const { return player_.clip() != nullptr ? player_.clip()->name : std::string(); }

bool Animator::playClip(const std::string& clipName) {
    auto it = clips_.find(clipName);
    if (it == clips_.end()) {
        Log::warn("animation", "animator on '{}' has no clip '{}'", object().path(), clipName);
        return false;
    }
    player_.play(it->second, object());
    return true;
}

void Animator::onEnable() {
    std::string due;
    // Emptied as it is taken, so a pending clip serves one enabling and the next falls back to
    // defaultClip.
    due.swap(pendingClip_);
    if (!due.empty()) {
        playClip(due);
    } else if (!defaultClip.empty()) {
        playClip(defaultClip);
    }
}

void Animator::update() { player_.advance(time().gameDelta(), object()); }

void Animator::onDisable() {
    player_.stop();
    if (!keepStateOnDisable) {
        for (auto& [name, value] : parameters_) {
            // Were a parameter left true, setBool(p, true) after the next enabling would see no
            // change and play nothing.
            value = false;
        }
    }
}

}  // namespace engine
