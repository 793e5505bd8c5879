// DemoScene: a small course over the sea with a car and a HUD, for looking at the renderer
// (screenshots, the smoke test, the render benchmark).
#pragma once

namespace engine {

class Scene;
class Object;

struct DemoSceneOptions {
    int carIndex = 0;     // 0..9
    int rimStyle = 0;     // 0..6
    bool hud = true;      // a panel with text, a bar and a button
    bool showroom = false;  // all ten cars side by side (each with a different rim style) instead of one
};

// Fills `scene`; returns the car's root object.
Object* renderDemoScene(Scene& scene, const DemoSceneOptions& options = {});

}  // namespace engine
