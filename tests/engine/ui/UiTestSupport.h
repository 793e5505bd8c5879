// UiTestSupport: a headless engine with one scene, widget builders and a pointer recorder.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

namespace uitest {

constexpr double kFrame = 1.0 / 60.0;

// Logs every pointer hook as "id.hook(x,y d=dx,dy)" so that routing tests compare one list.
class PointerRecorder : public engine::Component {
public:
    PointerRecorder(std::vector<std::string>& log, std::string id) : log_(log), id_(std::move(id)) {}
    void onPointerDown(const engine::PointerEvent& e) override { record("down", e); }
    void onPointerUp(const engine::PointerEvent& e) override { record("up", e); }
    void onPointerClick(const engine::PointerEvent& e) override { record("click", e); }
    void onBeginDrag(const engine::PointerEvent& e) override { record("beginDrag", e); }
    void onDrag(const engine::PointerEvent& e) override { record("drag", e); }
    void onEndDrag(const engine::PointerEvent& e) override { record("endDrag", e); }

    bool withPositions = false;

private:
    void record(const char* hook, const engine::PointerEvent& e) {
        if (withPositions) {
            log_.push_back(fmt::format("{}.{}({},{} d={},{})", id_, hook, e.position.x, e.position.y, e.delta.x, e.delta.y));
        } else {
            log_.push_back(id_ + "." + hook);
        }
    }
    std::vector<std::string>& log_;
    std::string id_;
};

struct World {
    std::vector<std::string> log;  // before the engine: the scene's last hooks may still write
    engine::Engine engine;

    World() { engine.setScreenSize(1280, 720); }

    engine::Scene& load(std::function<void(engine::Scene&)> build) {
        events();  // made before the first frame, as the application does
        engine.scenes().registerScene(0, "ui", std::move(build));
        engine.scenes().loadSceneNow(0);
        return *engine.activeScene();
    }
    engine::EventSystem& events() { return engine.system<engine::EventSystem>(); }
    engine::Object& at(std::string_view path) { return *engine.activeScene()->findPath(path); }

    void pointer(int id, engine::PointerPhase phase, float x, float y) {
        engine.input().pushPointer({id, phase, {x, y}});
    }
    void frame() { engine.frame(kFrame); }
};

// An object with a RectTransform (size w×h, pivot at the center) at (x, y) and an Image.
inline engine::Object& widget(engine::Scene& s, std::string name, float x, float y, float w, float h,
                              engine::Object* parent = nullptr) {
    engine::Object& o = s.createObject(std::move(name), parent);
    o.transform().setLocalPosition({x, y, 0.0f});
    o.add<engine::RectTransform>(glm::vec2(w, h));
    o.add<engine::Image>();
    return o;
}

// A widget with a Button that counts its clicks.
inline engine::Button& button(engine::Scene& s, std::string name, float x, float y, float w, float h, int& clicks,
                              engine::Object* parent = nullptr) {
    engine::Object& o = widget(s, std::move(name), x, y, w, h, parent);
    auto& b = o.add<engine::Button>();
    b.onClick.push_back([&clicks] { ++clicks; });
    return b;
}

}  // namespace uitest
