/*
 * Builds the hidden "CLAIMED" band of a daily-reward card and hands it back for the caller to
 * show.
 */
#include "game/scenes/DailyRewardMarks.h"

#include "engine/core/Object.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/UiPalette.h"

namespace game::ui {

engine::Object& claimedMark(engine::Scene& s, engine::Object& card) {
    engine::Object& mark = widget(s, "Claimed", &card, {0.0f, -32.0f}, {142.0f, 100.0f});
    // Takes only the colour of kGo and sets its own alpha, so the card shows through faintly.
    fill(mark, glm::vec4(glm::vec3(palette::kGo), 0.92f), engine::Image::Shape::RoundedPanel, 16.0f);
    label(s, "Label", &mark, {0.0f, 0.0f}, {136.0f, 40.0f}, "CLAIMED", 26.0f, palette::kText, true);
    mark.setActive(false);
    return mark;
}

}  // namespace game::ui
