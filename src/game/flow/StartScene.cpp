#include "game/flow/StartScene.h"

#include "game/profile/ProfileStore.h"

namespace game {

void StartScene::onEnable() { startSequence(EndCam()); }

engine::Sequence StartScene::EndCam() {
    // Game time: a paused intro does not run out. If the intro is destroyed first (skipped),
    // the sequence ends with it and nothing is written.
    co_await engine::seconds(1.5);
    ProfileStore::writeInt("StartGame", 1);
}

}  // namespace game
