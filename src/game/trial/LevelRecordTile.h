// LevelRecordTile: a level map tile's best time and medal, read from the records each time the map shows.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game::trial {

class LevelRecordTile : public engine::Component {
public:
    // Scene data.
    int level = 1;
    engine::Text* best = nullptr;    // "01:23.45", "--:--.--" before a finish
    engine::Image* medal = nullptr;  // tinted by the best medal held
    engine::Object* finishedMark = nullptr;  // shown once the level has been finished

    // Once, when the map first shows: a shut level's tile shows only its lock.
    void start() override;
    void onEnable() override;
};

// The medals held over every level on the current courses, shown on the map.
class MedalTally : public engine::Component {
public:
    engine::Text* text = nullptr;  // "MEDALS 7 / 40"

    void onEnable() override;
};

}  // namespace game::trial
