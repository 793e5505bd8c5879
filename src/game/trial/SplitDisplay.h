// SplitDisplay: the difference to the best run at a checkpoint or the finish, shown for two seconds.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {
class Text;
}

namespace game::trial {

class SplitDisplay : public engine::Component {
public:
    static constexpr double kShownSeconds = 2.0;

    // Scene data: the text it writes (its object is shown and hidden with it).
    engine::Text* text = nullptr;

    // Shows `difference` (run minus best, s): blue ahead, red behind, white when level.
    void show(double difference);
    // Shows the run's own time at the gate, in white: a watched replay whose comparison was not kept.
    void showTime(double seconds);
    // Counts the shown time down in game time and hides the text at its end.
    void update() override;

    bool shown() const { return left_ > 0.0; }
    // The color a difference is written in.
    static glm::vec4 colorFor(double difference);

private:
    void present(std::string caption, const glm::vec4& color);

    double left_ = 0.0;
};

}  // namespace game::trial
