// Animator: named boolean parameters, each of which plays its clip when it becomes true.
#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/Component.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The gameplay scene's cinematic camera carries one: a camera-view trigger sets the parameter
// named after the view ("cam3") and the camera runs that short move. Props carry one that is
// switched off until the car passes; switching it on plays `defaultClip`.
//
// Rules:
// - setBool(p, true) when p was false plays p's state clip from its start (one clip at a time:
//   it replaces what was playing). Setting a parameter to the value it has does nothing; false
//   only records the value.
// - Clips advance by game time in update, only while the animator is active and enabled (the
//   component's enabled flag is the animator's). A parameter that becomes true while the
//   animator is off plays its clip when it is next enabled, instead of the default clip.
// - Deactivating the object or disabling the animator stops the clip and, unless
//   keepStateOnDisable, sets every parameter back to false, so the next activation starts fresh.
class Animator : public Component {
public:
    // Adds a clip under its name, replacing one of the same name.
    void addClip(AnimationClip clip);
    // The state of parameter `parameter`: it plays clip `clipName` when the parameter becomes true.
    void addState(std::string parameter, std::string clipName);

    void setBool(std::string_view parameter, bool value);
    // False for a parameter never set.
    bool getBool(std::string_view parameter) const;

    bool isPlaying() const { return player_.playing(); }
    // The name of the clip playing or last played ("" for none).
    std::string currentClip() const;
    double clipTime() const { return player_.time(); }

    std::string defaultClip;          // played each time the animator is enabled ("" none)
    bool keepStateOnDisable = false;  // keep parameters across deactivation

    void onEnable() override;
    void update() override;
    void onDisable() override;

private:
    bool playClip(const std::string& clipName);

    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
    std::map<std::string, std::string, std::less<>> states_;  // parameter -> clip name
    std::map<std::string, bool, std::less<>> parameters_;
    std::string pendingClip_;  // became due while the animator was off
    ClipPlayer player_;
};

}  // namespace engine
