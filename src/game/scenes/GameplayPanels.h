// GameplayPanels: the gameplay scene's pause, failed, complete and checkpoint panels, made in GameplayUi.cpp.
#pragma once

#include "engine/core/Fwd.h"

namespace game::gameplay {

// The pause, failed, complete and checkpoint panels and the loading overlay.
struct Panels {
    engine::Object* pause = nullptr;
    engine::Object* fail = nullptr;
    engine::Object* complete = nullptr;
    engine::Object* unlock = nullptr;  // shown with the complete panel: the next level's lock opens here
    engine::Object* checkpoint = nullptr;
    engine::Object* noCoins = nullptr;
    engine::Object* noCheckpoint = nullptr;
    engine::Object* noTime = nullptr;
    engine::Object* loading = nullptr;
    // Buttons by what they do.
    engine::Button* resume = nullptr;
    engine::Button* pauseRestart = nullptr;
    engine::Button* pauseMenu = nullptr;
    engine::Button* failRestart = nullptr;
    engine::Button* failMenu = nullptr;
    engine::Button* failCheckpoint = nullptr;
    engine::Button* completeRestart = nullptr;
    engine::Button* completeMenu = nullptr;
    engine::Button* completeNext = nullptr;
    // Quick retry, on every panel that ends or holds a run.
    engine::Button* pauseRetry = nullptr;
    engine::Button* failRetry = nullptr;
    engine::Button* completeRetry = nullptr;
};
Panels buildPanels(engine::Scene& scene, int checkpointPrice, int levelReward);

}  // namespace game::gameplay
