// Engine: owns the engine-wide services and runs one frame of the active scene.
#pragma once

#include "engine/core/Application.h"
#include "engine/core/Automation.h"
#include "engine/core/Input.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Engine;
class Scene;

// An engine-wide service (the UI event system, the audio mixer) that outlives scenes.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // At the start of the frame: input events become UI events here.
    virtual void beginFrame(Engine& /*engine*/) {}
    // After drawing, before destroys and the scene change.
    virtual void endFrame(Engine& /*engine*/) {}
    // A new scene became active (before its awake and onEnable hooks run).
    virtual void sceneActivated(Engine& /*engine*/, Scene& /*scene*/) {}
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return time_; }
    SceneManager& scenes() { return scenes_; }
    Application& app() { return app_; }
    Resources& resources() { return resources_; }
    Input& input() { return input_; }
    Automation& automation() { return automation_; }
    Scene* activeScene() const { return scenes_.activeScene(); }

    // The UI's screen size in pixels: the window's (or the headless host's setting).
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void setScreenSize(int width, int height);

    // Engine-wide systems, made on first use; they live as long as the engine.
    template <typename T>
    T& system() {
        auto it = systems_.find(std::type_index(typeid(T)));
        if (it == systems_.end()) {
            auto owned = std::make_unique<T>(*this);
            T& ref = *owned;
            systemOrder_.push_back(owned.get());
            systems_.emplace(std::type_index(typeid(T)), std::move(owned));
            return ref;
        }
        return static_cast<T&>(*it->second);
    }
    template <typename T>
    T* findSystem() const {
        auto it = systems_.find(std::type_index(typeid(T)));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Runs one frame of `realDelta` seconds: UI events, fixed steps, starts and updates,
    // sequences, lateUpdate, drawing, then destroys and a pending scene change.
    void frame(double realDelta);
    // Called by the host between lateUpdate and the end of the frame.
    void setDrawHook(std::function<void(Scene&)> hook) { drawHook_ = std::move(hook); }

    // Called by the scene manager when a scene has become active.
    void sceneActivated(Scene& scene);

private:
    Time time_;
    Application app_;
    Input input_;
    Resources resources_;
    Automation automation_;
    std::unordered_map<std::type_index, std::unique_ptr<EngineSystem>> systems_;
    std::vector<EngineSystem*> systemOrder_;
    std::function<void(Scene&)> drawHook_;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;
    // Last: scenes end before the systems their components use.
    SceneManager scenes_;
};

}  // namespace engine
