// GameplayHud: what the gameplay scene shows over the course while driving (HUD, countdown), made in GameplayUi.cpp.
#pragma once

#include "engine/core/Fwd.h"

#include <array>

namespace game::gameplay {

// What the player sees on top of the course while driving.
struct Hud {
    engine::Object* root = nullptr;
    engine::Text* coins = nullptr;
    engine::Text* clock = nullptr;
    engine::Text* levelNo = nullptr;
    engine::Object* timeOut = nullptr;        // low-time warning
    engine::Object* nitroMeter = nullptr;     // carries the bar Image
    engine::Object* noZPanel = nullptr;       // "nitro full" after a pick-up
    engine::Object* checkpointMsg = nullptr;  // "checkpoint" for 2 s
    engine::Button* pause = nullptr;
    engine::Button* camera = nullptr;         // cycles the cameras
    engine::Button* control = nullptr;        // steering wheel / buttons
    engine::Object* skip = nullptr;           // skips the intro
    engine::Text* runTime = nullptr;          // the run time, mm:ss.cc, beside the clock
    engine::Text* split = nullptr;            // the difference to the best run at a gate
};
Hud buildHud(engine::Scene& scene);

// The time trial's run on `runObject`, writing into the HUD and watching the failed panel.
void addTrialRun(engine::Object& runObject, const Hud& hud, engine::Object* failPanel);

// The countdown's four displays (three, two, one, go), each with its voice source.
std::array<engine::Object*, 4> buildCountdown(engine::Scene& scene);

}  // namespace game::gameplay
