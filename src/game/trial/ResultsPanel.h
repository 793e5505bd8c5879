// ResultsPanel: the level-complete panel's account of the run (time, best, medal, coins, checkpoints), filled as it shows.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace game::trial {

class ResultsPanel : public engine::Component {
public:
    // How long the medal takes to land, s.
    static constexpr float kMedalSeconds = 0.6f;

    // Scene data.
    engine::Text* runTime = nullptr;      // "01:23.45"
    engine::Text* best = nullptr;         // "BEST 01:22.00  +1.45", or the earlier best under a new record
    engine::Object* newRecord = nullptr;  // the "NEW RECORD" banner
    engine::Object* medal = nullptr;      // the medal badge (an Image tinted by the medal, a Text child)
    engine::Text* medalText = nullptr;    // the medal's name
    engine::Text* coins = nullptr;        // "COINS 12 / 40"
    engine::Text* checkpoints = nullptr;  // "CHECKPOINTS 2 / 2"
    engine::Text* nextMedal = nullptr;    // "GOLD: BEAT 01:10.00"
    engine::Text* ghost = nullptr;        // "GHOST 01:20.00  -0.55": the gap to the ghost that drove along
    engine::Object* raceGhost = nullptr;  // "RACE THE NEW GHOST", shown after a new record from the start line

    // Each showing: the live run's figures.
    void onEnable() override;
    // The medal's landing: it grows past its size and settles.
    void update() override;

private:
    float shown_ = 0.0f;
};

}  // namespace game::trial
