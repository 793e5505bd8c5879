// Engine: owns the engine-wide services and runs one frame of the active scene.
#pragma once

#include "engine/core/Application.h"
#include "engine/core/Assert.h"
#include "engine/core/Input.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SystemRegistry.h"
#include "engine/core/Time.h"

#include <functional>
#include <memory>
#include <thread>

namespace engine {

class Automation;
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
    // Automation.h brings in the JSON library; only the files that publish or call automation
    // include it.
    Automation& automation() { return *automation_; }
    Scene* activeScene() const { return scenes_.activeScene(); }

    // The UI's screen size in pixels: the window's (or the headless host's setting).
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void setScreenSize(int width, int height);

    // Engine-wide systems, made on first use (on the main thread); they live as long as the engine.
    template <typename T>
    T& system() {
        if (T* found = systems_.find<T>()) {
            return *found;
        }
        SKYRAMP_ASSERT(onMainThread(), "engine systems are made on the main thread");
        return systems_.get<T>(*this);
    }
    template <typename T>
    T* findSystem() const {
        return systems_.find<T>();
    }

    // The thread that made the engine: frames, scene changes and engine systems happen there.
    bool onMainThread() const { return std::this_thread::get_id() == mainThread_; }

    // Runs one frame of `realDelta` seconds: UI events, fixed steps, starts and updates,
    // sequences, lateUpdate, drawing, then destroys and a pending scene change.
    void frame(double realDelta);
    // Before the next frame's own work, `count` frames of exactly one physics step of game time each
    // are run without drawing, whatever the time scale: a replay viewer steps while paused or runs
    // ahead to a point of the run. Every hook sees them as ordinary frames of 0.02 s, so what is
    // simulated is what a run at 50 frames per second would simulate. A scene change on the way
    // drops those still to run. Replaces any count still pending. At most kStepFramesPerFrame run
    // before one frame, the rest before the next ones, so that a window still draws and answers
    // while a long run is stepped through.
    static constexpr int kStepFramesPerFrame = 1000;
    void runStepFrames(int count) { stepFrames_ = count < 0 ? 0 : count; }
    int pendingStepFrames() const { return stepFrames_; }
    // Called by the host between lateUpdate and the end of the frame.
    void setDrawHook(std::function<void(Scene&)> hook) { drawHook_ = std::move(hook); }
    // Whether frames are drawn (a window host has set its hook): geometry that only shows may
    // wait to be written until something reads it when nothing draws, as in a headless run.
    bool draws() const { return static_cast<bool>(drawHook_); }

    // Called by the scene manager when a scene has become active.
    void sceneActivated(Scene& scene);

private:
    Time time_;
    Application app_;
    Input input_;
    Resources resources_;
    std::unique_ptr<Automation> automation_;
    SystemRegistry<EngineSystem, Engine> systems_;
    std::thread::id mainThread_ = std::this_thread::get_id();
    std::function<void(Scene&)> drawHook_;
    void runFrame(int steps, bool draw);
    int stepFrames_ = 0;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;
    // Last: scenes end before the systems their components use.
    SceneManager scenes_;
};

}  // namespace engine
