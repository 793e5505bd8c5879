#include "game/flow/FrameRateCounter.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/UiPalette.h"

#include <fmt/format.h>

#include <cmath>

namespace game {

void FrameRateCounter::update() {
    seconds_ += engine().time().realDelta();
    ++frames_;
    if (seconds_ < kWindowSeconds || text == nullptr) {
        return;
    }
    text->text = fmt::format("{} FPS", static_cast<long>(std::lround(frames_ / seconds_)));
    seconds_ = 0.0;
    frames_ = 0;
}

void FrameRateOverlay::sceneActivated(engine::Engine& /*engine*/, engine::Scene& scene) {
    if (ProfileStore::readInt(ProfileKeys::kShowFrameRate) != 1) {
        return;
    }
    // The bottom-left corner of the 1280x720 UI: the top corners hold the HUD's coins and pause
    // button, and the counter takes no touch from the controls it may lie over.
    engine::Object& box = ui::widget(scene, "FrameRate", nullptr, {4.0f, 4.0f}, {104.0f, 24.0f}, {0.0f, 0.0f});
    ui::fill(box, {0.0f, 0.0f, 0.0f, 0.45f}, engine::Image::Shape::RoundedPanel, 8.0f).raycastTarget = false;
    auto& counter = box.add<FrameRateCounter>();
    counter.text = &ui::label(scene, "Label", &box, {52.0f, 12.0f}, {100.0f, 24.0f}, "-- FPS", 16.0f, palette::kText, true);
}

}  // namespace game
