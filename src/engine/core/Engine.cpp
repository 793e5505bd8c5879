#include "engine/core/Engine.h"

#include "engine/core/Automation.h"
#include "engine/core/Scene.h"

namespace engine {

Engine::Engine() : automation_(std::make_unique<Automation>()), scenes_(*this) {}

Engine::~Engine() { scenes_.unloadAll(); }

void Engine::setScreenSize(int width, int height) {
    screenWidth_ = width > 0 ? width : 1;
    screenHeight_ = height > 0 ? height : 1;
}

void Engine::sceneActivated(Scene& scene) {
    const auto& systems = systems_.inOrder();
    for (std::size_t i = 0; i < systems.size(); ++i) {
        systems[i]->sceneActivated(*this, scene);
    }
}

void Engine::frame(double realDelta) {
    SKYRAMP_ASSERT(onMainThread(), "frames run on the thread that made the engine");
    const Scene* stepping = activeScene();
    for (int k = 0; k < kStepFramesPerFrame && stepFrames_ > 0; ++k) {
        --stepFrames_;
        runFrame(time_.beginStepFrame(), false);
        if (activeScene() != stepping) {
            stepFrames_ = 0;
        }
    }
    runFrame(time_.beginFrame(realDelta), true);
}

void Engine::runFrame(int steps, bool draw) {
    // Indexed: a hook may make another engine system, which joins the walk.
    const auto& systems = systems_.inOrder();
    for (std::size_t i = 0; i < systems.size(); ++i) {
        systems[i]->beginFrame(*this);
    }

    if (Scene* scene = activeScene()) {
        // Starts run before the first fixedUpdate as well as before the first update.
        scene->runPendingStarts();
        time_.setInFixedStep(true);
        for (int s = 0; s < steps; ++s) {
            // A step may switch the time scale to 0; the remaining steps of this frame still
            // run, as they were earned by game time that already passed.
            scene->runFixedStep(Time::kFixedStep);
        }
        time_.setInFixedStep(false);

        scene->runPendingStarts();
        scene->runUpdate();
        scene->runSequences(time_.gameDelta(), time_.realDelta());
        scene->runLateUpdate();
        if (draw && drawHook_) {
            drawHook_(*scene);
        }
    }

    for (std::size_t i = 0; i < systems.size(); ++i) {
        systems[i]->endFrame(*this);
    }
    if (Scene* scene = activeScene()) {
        scene->runEndOfFrame();
    }
    input_.endFrame();
    scenes_.applyPendingChange();
}

}  // namespace engine
