// TractorPoint: holds the player's car and the course's enemy objects with their map markers.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Object;
}

namespace game {

class TractorPoint : public engine::Component {
public:
    engine::Object* Jeep = nullptr;       // the player's car, found by its name when created
    engine::Object* Enemy1 = nullptr;     // scene data, kept for the course; no logic reads them
    engine::Object* Enemy2 = nullptr;
    engine::Object* Enemy3 = nullptr;
    engine::Object* Enemy1Map = nullptr;
    engine::Object* Enemy2Map = nullptr;
    engine::Object* Enemy3Map = nullptr;

    void start() override;
};

}  // namespace game
