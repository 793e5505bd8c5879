#include "game/flow/Startup.h"

#include "engine/core/Engine.h"

#include <functional>

namespace game {

void Startup::start() { startSequence(LoadYourAsyncScene()); }

engine::Sequence Startup::LoadYourAsyncScene() {
    // The menu is built during the boot wait, not after it, and shown once the wait is over.
    std::shared_ptr<engine::AsyncLoad> load = engine().scenes().loadSceneAsync("MainMenu");
    if (load != nullptr) {
        load->holdActivation(true);
    }
    // Real time: the boot must go on even if something left the game paused.
    co_await engine::realSeconds(0.2);
    if (load != nullptr) {
        load->holdActivation(false);
    }
    // The engine switches scenes itself at the end of the frame in which the load is done.
    std::function<bool()> loaded = [load] { return load == nullptr || load->isDone(); };
    co_await engine::until(loaded);
}

}  // namespace game
