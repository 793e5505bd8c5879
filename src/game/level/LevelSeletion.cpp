#include "game/level/LevelSeletion.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/level/CustomCourseSlot.h"
#include "game/level/GamePlay.h"
#include "game/level/Numbered.h"
#include "game/menu/MainMenu.h"

namespace game {

void LevelSeletion::awake() {
    Instance = this;
    engine().app().setKeepScreenAwake(true);
    // No frame rate of the game's own: as fast as the display allows.
    engine().app().setTargetFrameRate(0);
}

void LevelSeletion::start() {
    const int n = MainMenu::levelNo;
    const std::string* intro = numbered(StartScenes, n);
    const std::string* course = numbered(Levels, n);
    static const std::string customIntro = kCustomIntroResource;
    static const std::string customCourse = kCustomCourseResource;
    if (playedCustomCourse(engine()) != nullptr) {
        intro = &customIntro;
        course = &customCourse;
    }
    if (intro == nullptr || course == nullptr) {
        engine::Log::error("level", "no intro or course for level {}", n);
    }
    // A quick retry goes straight to the countdown: its intro would only be made to be destroyed
    // (and would show for the set-up's frame).
    if (intro != nullptr && !GamePlay::isQuickRetry) {
        if (engine::Object* made = engine().resources().instantiate(*intro, scene())) {
            StartScene = made->handle();
        }
    }
    if (course != nullptr) {
        engine().resources().instantiate(*course, scene());
    }
    if (_levelNo != nullptr) {
        _levelNo->text = n == 0 ? "C" : levelText(n);
    }
}

void LevelSeletion::onDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

std::string LevelSeletion::levelText(int level) {
    return level == 10 ? std::to_string(level) : "0" + std::to_string(level);
}

}  // namespace game
