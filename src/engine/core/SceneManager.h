// SceneManager: the registered scenes, the active one, and every change between them.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

class Engine;
class Scene;

// The progress of a background scene load, polled once per frame by whoever started it.
class AsyncLoad {
public:
    bool isDone() const { return done_.load(); }

private:
    friend class SceneManager;
    std::atomic<bool> done_{false};
};

class SceneManager {
public:
    // Fills a fresh, empty scene. A builder used for background loads runs off the main thread:
    // it may only create objects and components and read immutable data.
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(Engine& engine);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void registerScene(int buildIndex, std::string name, Builder builder);
    int sceneCount() const { return static_cast<int>(entries_.size()); }
    // The build index of the scene called `name`, or -1.
    int indexOf(std::string_view name) const;

    // Replaces the active scene at the end of the current frame. An unknown index is logged
    // and ignored.
    void loadScene(int buildIndex);
    // Builds the named scene in the background; the switch happens at the end of the frame in
    // which the build is complete. Returns nullptr (and logs) for an unknown name.
    std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);

    Scene* activeScene() const { return active_.get(); }

    // Called by the engine at the end of every frame: carries out a pending change.
    void applyPendingChange();
    // Loads a scene right now (start-up and tests); nothing else may run during it.
    void loadSceneNow(int buildIndex);
    void unloadAll();
    // Number of scene switches so far (tests watch it).
    int loadsDone() const { return loadsDone_; }

private:
    struct Entry {
        int buildIndex;
        std::string name;
        Builder builder;
    };
    const Entry* entry(int buildIndex) const;
    std::unique_ptr<Scene> build(const Entry& e);
    void activate(std::unique_ptr<Scene> scene);

    Engine& engine_;
    std::vector<Entry> entries_;
    std::unique_ptr<Scene> active_;
    int pendingIndex_ = -1;

    struct Background {
        std::shared_ptr<AsyncLoad> load;
        std::unique_ptr<Scene> scene;
        std::thread worker;
    };
    std::unique_ptr<Background> background_;
    int loadsDone_ = 0;
};

}  // namespace engine
