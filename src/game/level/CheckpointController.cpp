#include "game/level/CheckpointController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/level/GamePlay.h"
#include "game/level/SetShown.h"
#include "game/level/PlayerScript.h"

namespace game {

void CheckpointController::start() {
    if (!GamePlay::isCheck) {
        Pos = transform().position();
        Rot = transform().rotation();
    } else {
        SetPositions();
        startSequence(Nocheckpoint());
    }
}

void CheckpointController::SetPositions() {
    // A transform set from game code is a teleport for the car's body: it lands at rest.
    transform().setPosition(Pos);
    transform().setRotation(Rot);
}

void CheckpointController::onTriggerEnter(engine::Collider& other) {
    engine::Object& c = other.object();
    // A restart puts the car inside the checkpoint it restores to; that one was passed in the
    // run the restart was bought from, and passing it again would offer a second restart
    // without another checkpoint.
    if (!c.compareTag("checkpoint") || GamePlay::isCheck) {
        return;
    }
    isCheckpoint = true;
    if (checkpointSound != nullptr) {
        checkpointSound->play();
    }
    Pos = c.transform().position();
    Rot = c.transform().rotation();
    // Once per run: the checkpoint is gone until the course is built again.
    c.setActive(false);
    startSequence(loadMsg());
    saveView = PlayerScript::camView;
}

engine::Sequence CheckpointController::Nocheckpoint() {
    co_await engine::seconds(1.0);
    GamePlay::isCheck = false;
}

engine::Sequence CheckpointController::loadMsg() {
    setShown(msg, true);
    co_await engine::seconds(2.0);
    setShown(msg, false);
}

}  // namespace game
