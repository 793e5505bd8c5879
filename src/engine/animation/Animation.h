// Animation: plays named clips on its object ("specs", "specsBack" slide a garage panel).
#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/core/Component.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// One clip plays at a time; play() replaces the one playing. The clip advances by game time in
// update (so it stands still while the game is paused) and stops when its object is deactivated,
// keeping the values last applied.
class Animation : public Component {
public:
    // Adds a clip under its name, replacing one of the same name.
    void addClip(AnimationClip clip);
    bool hasClip(std::string_view name) const;

    // Plays the named clip from its start, applying its start values at once. An unknown name
    // is logged and changes nothing (false).
    bool play(std::string_view name);
    void stop() { player_.stop(); }

    bool isPlaying() const { return player_.playing(); }
    bool isPlaying(std::string_view name) const;
    // The name of the clip playing or last played ("" for none).
    std::string currentClip() const;
    double clipTime() const { return player_.time(); }

    std::string playOnEnable;  // a clip played each time the component is enabled ("" none)

    void onEnable() override;
    void update() override;
    void onDisable() override;

private:
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
    ClipPlayer player_;
};

}  // namespace engine
