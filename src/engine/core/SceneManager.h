// SceneManager: the registered scenes, the active one, and every change between them.
#pragma once

#include <atomic>
#include <deque>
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
    // The load is over: its scene was built, or it was given up (see `discarded`).
    bool isDone() const { return done_.load(); }
    // A direct scene change won, or the build failed, so this load's scene never became active.
    bool discarded() const { return discarded_.load(); }
    // The scene's builder threw: the load is done and discarded, and the log says why.
    bool failed() const { return failed_.load(); }
    // While held, a finished build waits instead of switching in: a loader can build the next
    // scene during a wait of its own and show it when that wait is over.
    void holdActivation(bool hold) { held_.store(hold); }
    bool activationHeld() const { return held_.load(); }

private:
    friend class SceneManager;
    std::atomic<bool> held_{false};
    std::atomic<bool> done_{false};
    std::atomic<bool> discarded_{false};
    std::atomic<bool> failed_{false};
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

    // Second requests. The latest direct change wins, and nothing is dropped without a log line:
    // - loadScene (or loadSceneNow) while background loads run or wait: the direct change happens
    //   as usual; the running build is left to finish and its scene is discarded, and waiting loads
    //   are refused. Each such load then reports done and discarded.
    // - loadSceneAsync while another background load runs: the new one waits in a queue and starts
    //   when the running one has switched in (or was discarded).
    // - Two loadScene calls in one frame: the later index is the one loaded.
    // A background builder that throws ends its load as failed and discarded, with a log line
    // naming the scene; the active scene stays (an exception must not end the loader thread, and
    // with it the game).
    // Every request is made on the main thread (asserted).

    // Replaces the active scene at the end of the current frame. An unknown index is logged
    // and ignored.
    void loadScene(int buildIndex);
    // Builds the named scene in the background; the switch happens at the end of the frame in
    // which the build is complete. Returns nullptr (and logs) for an unknown name.
    std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
    // Waits for the running background build and switches (or discards) right away, as the end
    // of the frame would (a held load stays built and waiting); the next queued load, if any,
    // starts. False when none was running.
    // Tests use it in place of waiting in real time.
    bool finishBackgroundLoad();
    bool backgroundLoadRunning() const { return background_ != nullptr; }
    // The scene a held background load has built and keeps waiting (see holdActivation), or
    // nullptr. Its build is over, so the main thread may read it: a window host gets it ready to
    // draw (uploads, glyph atlases, the driver's code for it) while the wait runs.
    Scene* heldScene();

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
    struct Queued {
        int buildIndex;
        std::shared_ptr<AsyncLoad> load;
    };
    const Entry* entry(int buildIndex) const;
    std::unique_ptr<Scene> build(const Entry& e);
    void activate(std::unique_ptr<Scene> scene);
    void startBackground(const Entry& e, std::shared_ptr<AsyncLoad> load);
    // Joins the finished worker, then switches to its scene or discards it.
    void completeBackground();
    // A direct change is about to happen: background loads lose (see the rule above).
    void giveUpBackgroundLoads(const Entry& winner);

    Engine& engine_;
    std::vector<Entry> entries_;
    std::unique_ptr<Scene> active_;
    int pendingIndex_ = -1;

    struct Background {
        std::shared_ptr<AsyncLoad> load;
        std::unique_ptr<Scene> scene;
        std::thread worker;
        bool discard = false;  // a direct change won while it was building
    };
    std::unique_ptr<Background> background_;
    std::deque<Queued> queued_;
    int loadsDone_ = 0;
};

}  // namespace engine
