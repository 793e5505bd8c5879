// CarSelection: activates the selected car for the run and points the follow camera at it.
#pragma once

#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
class Object;
class Texture;
}  // namespace engine

namespace vehicle {
class CarCamera;
}

namespace game {

class CarSelection : public engine::Component {
public:
    // The one live instance of the current scene (set before its first frame).
    static inline CarSelection* instance = nullptr;

    // Scene data.
    vehicle::CarCamera* myCam = nullptr;        // the follow camera
    std::vector<engine::Object*> cars;          // the ten car objects, index car number - 1
    std::shared_ptr<engine::Material> Car1;     // car 1's body material
    std::vector<std::shared_ptr<engine::Texture>> car1Tex;  // car 1's paints; the first is its standard one

    // Before the first frame: registers the instance and paints car 1.
    void start() override;
    void onDestroy() override;

    // Shows the selected car and makes the follow camera follow it.
    void CarSelect();

    // The index into car1Tex chosen last (0 until a random paint is drawn).
    int chosenTexture() const { return randomTex; }

private:
    int randomTex = 0;
};

}  // namespace game
