#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

SceneManager::~SceneManager() { unloadAll(); }

void SceneManager::registerScene(int buildIndex, std::string name, Builder builder) {
    for (Entry& e : entries_) {
        if (e.buildIndex == buildIndex) {
            e.name = std::move(name);
            e.builder = std::move(builder);
            return;
        }
    }
    entries_.push_back({buildIndex, std::move(name), std::move(builder)});
}

int SceneManager::indexOf(std::string_view name) const {
    for (const Entry& e : entries_) {
        if (e.name == name) {
            return e.buildIndex;
        }
    }
    return -1;
}

const SceneManager::Entry* SceneManager::entry(int buildIndex) const {
    for (const Entry& e : entries_) {
        if (e.buildIndex == buildIndex) {
            return &e;
        }
    }
    return nullptr;
}

void SceneManager::loadScene(int buildIndex) {
    if (entry(buildIndex) == nullptr) {
        Log::error("scenes", "no scene at build index {}", buildIndex);
        return;
    }
    pendingIndex_ = buildIndex;
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(std::string_view name) {
    const int index = indexOf(name);
    if (index < 0) {
        Log::error("scenes", "no scene named '{}'", name);
        return nullptr;
    }
    if (background_) {
        return background_->load;  // one background load at a time, as the boot needs
    }
    const Entry* e = entry(index);
    background_ = std::make_unique<Background>();
    background_->load = std::make_shared<AsyncLoad>();
    background_->scene = std::make_unique<Scene>(engine_, e->buildIndex, e->name);
    Background* bg = background_.get();
    Builder builder = e->builder;
    bg->worker = std::thread([bg, builder]() {
        bg->scene->beginBuild();
        if (builder) {
            builder(*bg->scene);
        }
        bg->load->done_.store(true);
    });
    return background_->load;
}

std::unique_ptr<Scene> SceneManager::build(const Entry& e) {
    auto scene = std::make_unique<Scene>(engine_, e.buildIndex, e.name);
    scene->beginBuild();
    if (e.builder) {
        e.builder(*scene);
    }
    return scene;
}

void SceneManager::activate(std::unique_ptr<Scene> scene) {
    if (active_) {
        active_->unload();
        active_.reset();
    }
    active_ = std::move(scene);
    ++loadsDone_;
    engine_.sceneActivated(*active_);
    // Closing the build runs awake and onEnable on the whole new scene.
    active_->endBuild();
}

void SceneManager::applyPendingChange() {
    if (background_ && background_->load->isDone()) {
        background_->worker.join();
        std::unique_ptr<Scene> scene = std::move(background_->scene);
        background_.reset();
        pendingIndex_ = -1;
        activate(std::move(scene));
        return;
    }
    if (pendingIndex_ >= 0) {
        const Entry* e = entry(pendingIndex_);
        pendingIndex_ = -1;
        if (e != nullptr) {
            activate(build(*e));
        }
    }
}

void SceneManager::loadSceneNow(int buildIndex) {
    const Entry* e = entry(buildIndex);
    if (e == nullptr) {
        Log::error("scenes", "no scene at build index {}", buildIndex);
        return;
    }
    activate(build(*e));
}

void SceneManager::unloadAll() {
    if (background_) {
        if (background_->worker.joinable()) {
            background_->worker.join();
        }
        background_.reset();
    }
    if (active_) {
        active_->unload();
        active_.reset();
    }
    pendingIndex_ = -1;
}

}  // namespace engine
