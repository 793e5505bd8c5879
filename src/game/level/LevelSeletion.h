// LevelSeletion: builds the chosen level's intro and course and shows the level number.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>
#include <vector>

namespace engine {
class Object;
class Text;
}  // namespace engine

namespace game {

class LevelSeletion : public engine::Component {
public:
    // The one live instance of the current scene (set when its object is created).
    static inline LevelSeletion* Instance = nullptr;

    // The intro instance made for this run; the run controller destroys it at the countdown
    // start, so it is held by a handle that reads empty from then on.
    engine::Handle<engine::Object> StartScene;
    // Scene data: resource names of the ten courses and of the ten intros, element n - 1 for level n.
    std::vector<std::string> Levels;
    std::vector<std::string> StartScenes;
    engine::Text* _levelNo = nullptr;  // shows the level number, "01" .. "10"

    void awake() override;
    // Before the first frame, ahead of the clock and the run controller.
    void start() override;
    void onDestroy() override;

    // The level number as shown: two digits, "01" .. "09", then "10".
    static std::string levelText(int level);
};

}  // namespace game
