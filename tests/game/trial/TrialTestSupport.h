// TrialTestSupport: a straight drive at a known speed through gates, for the run clock's tests.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Text.h"
#include "game/level/LevelTestSupport.h"
#include "game/trial/SplitDisplay.h"
#include "game/trial/TrialRun.h"

#include <memory>
#include <vector>

namespace trialtest {

// Moves its object along -Z at a set speed in each fixed step, as the physics step would after
// every fixedUpdate: made after the run, it moves the car once the run has looked at it.
class Mover : public engine::Component {
public:
    float speed = 0.0f;  // m/s
    void fixedUpdate() override {
        glm::vec3 p = transform().position();
        p.z -= speed * time().fixedDeltaTime();
        transform().setPosition(p);
    }
};

// Gate distances along -Z from the car's start, m; the last is the finish.
struct Drive {
    float speed = 10.0f;
    std::vector<float> checkpoints;
    float finish = 10.0f;
};

// A scene with the gates, a timed run and a car at the origin driving at `speed` from "go".
struct DriveWorld {
    explicit DriveWorld(const Drive& drive)
        : world([drive, this](engine::Scene& s) { build(s, drive); }) {
        game::TimerSeconds::timerIsRunning = true;  // "go" before the first step
    }

    void build(engine::Scene& s, const Drive& drive) {
        auto gate = [&s](const char* tag, float at) {
            engine::Object& g = s.createObject(tag);
            g.setTag(tag);
            g.transform().setPosition({0.0f, 0.0f, -at});
            g.add<engine::BoxCollider>(glm::vec3(13.0f, 8.0f, 3.0f)).setTrigger(true);
        };
        for (float at : drive.checkpoints) {
            gate("checkpoint", at);
        }
        gate("Finish", drive.finish);
        engine::Object& hud = s.createObject("Hud");
        engine::Object& textObject = s.createObject("Split", &hud);
        split = &hud.add<game::trial::SplitDisplay>();
        split->text = &textObject.add<engine::Text>();
        textObject.setActive(false);
        engine::Object& car = s.createObject("Car");
        run = &s.createObject("Run").add<game::trial::TrialRun>();
        run->car = &car;
        run->level = 1;
        run->digest = 0x1234;
        run->splitDisplay = split;
        car.add<Mover>().speed = drive.speed;
    }

    // Set while `world` builds its scene, so declared (and initialised) before it.
    game::trial::TrialRun* run = nullptr;
    game::trial::SplitDisplay* split = nullptr;
    leveltest::World world;
};

}  // namespace trialtest
