/*
 * Publishes menu operations of three components to the automation console and adds a command that
 * waits for a scene. The operations are bound as member pointers under a component name and a
 * method name. The wait command runs engine frames itself, one at a time, and compares the active
 * scene's build index before each of them. It ends in success with the number of frames run, or in
 * failure with the index that is active instead.
 */
#include "game/menu/MenuAutomation.h"

#include "engine/core/Automation.h"
#include "engine/core/CommandContext.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "game/menu/AudioSystem.h"
#include "game/menu/MainMenu.h"
#include "game/menu/Timer24hrs.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace game {
namespace {

// The boot scene builds the menu in the background, which takes wall-clock time however
// fast headless frames run; a script waits for it with this instead of guessing a number
// of frames.
engine::AutomationResult waitScene(engine::CommandContext& context, const std::vector<std::string>& args) {
    int index = 0;
    float limit = 30.0f;
    // args[0] is read without a size check, which relies on the minimum of one argument given at
    // registration. A negative limit gets the usage text too.
    if (!engine::Automation::parseInt(args[0], index) ||
        (args.size() == 2 && (!engine::Automation::parseFloat(args[1], limit) || limit < 0.0f))) {
        return engine::AutomationResult::fail("usage: waitscene INDEX [MAXSECONDS]");
    }
    // The limit is cut to 600 s, so 1000 waits 600; with no second argument it is 30.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(std::min(limit, 600.0f));
    long frames = 0;
    // Looks the scene up afresh on each call, since a frame can replace it. No active scene gives
    // -1, which matches no index from 0 up.
    auto current = [&context] {
        const engine::Scene* s = context.engine().activeScene();
        return s != nullptr ? s->buildIndex() : -1;
    };
    while (current() != index) {
        // The deadline is tested before the frame runs, so a limit of 0 succeeds only if the scene
        // is already active. A false from runFrames ends the wait with the same message.
        if (std::chrono::steady_clock::now() >= deadline || !context.runFrames(1)) {
            return engine::AutomationResult::fail("scene " + std::to_string(index) +
                                                  " not reached; the active scene is " + std::to_string(current()));
        }
        ++frames;
        // A background build needs the machine more than the idle frames do.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return engine::AutomationResult::ok({{"index", index}, {"frames", frames}});
}

}  // namespace

void registerMenuAutomation(engine::Automation& a) {
    a.addOperation<MainMenu>("MainMenu", "MenuSelection", &MainMenu::MenuSelection);
    a.addOperation<MainMenu>("MainMenu", "LevelFunction", &MainMenu::LevelFunction);
    a.addOperation<MainMenu>("MainMenu", "SelectCar", &MainMenu::SelectCar);
    a.addOperation<MainMenu>("MainMenu", "BuyMethod", &MainMenu::BuyMethod);
    a.addOperation<MainMenu>("MainMenu", "Close", &MainMenu::Close);
    a.addOperation<MainMenu>("MainMenu", "CarNumberIncrease", &MainMenu::CarNumberIncrease);
    a.addOperation<MainMenu>("MainMenu", "CarNumberDecrease", &MainMenu::CarNumberDecrease);
    a.addOperation<MainMenu>("MainMenu", "ChangeControlbtnz", &MainMenu::ChangeControlbtnz);
    a.addOperation<MainMenu>("MainMenu", "ChangeControlSteering", &MainMenu::ChangeControlSteering);
    a.addOperation<MainMenu>("MainMenu", "ShowRewrdedAd", &MainMenu::ShowRewrdedAd);
    a.addOperation<Timer24hrs>("Timer24hrs", "ClaimReward", &Timer24hrs::ClaimReward);
    a.addOperation<AudioSystem>("AudioSystem", "Button", &AudioSystem::Button);
    a.addCommand("waitscene", "waitscene INDEX [MAXSECONDS]", 1, 2, waitScene);
}

}  // namespace game
