/*
 * Changes scenes by two routes that meet in `activate`: a direct change builds its scene on the
 * calling thread, a background load builds it on a worker thread. `loadScene` only records an
 * index and `loadSceneAsync` starts the worker or queues the load; `applyPendingChange` later
 * makes the switch, while `loadSceneNow` makes it at once. The worker reports through the atomic
 * flags of the `AsyncLoad`, and its scene is taken over only after the worker has been joined.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <exception>

namespace engine {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

SceneManager::~SceneManager() { unloadAll(); }

// A build index has at most one entry: registering it again replaces the name and builder in
// place, so the entry keeps its position.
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

// When two entries share a name, the one registered first is found.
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
    SKYRAMP_ASSERT(engine_.onMainThread(), "scene changes are asked for on the main thread");
    if (entry(buildIndex) == nullptr) {
        Log::error("scenes", "no scene at build index {}", buildIndex);
        return;
    }
    if (pendingIndex_ >= 0 && pendingIndex_ != buildIndex) {
        Log::info("scenes", "scene change to index {} replaced by index {}", pendingIndex_, buildIndex);
    }
    pendingIndex_ = buildIndex;
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(std::string_view name) {
    SKYRAMP_ASSERT(engine_.onMainThread(), "scene changes are asked for on the main thread");
    const int index = indexOf(name);
    if (index < 0) {
        Log::error("scenes", "no scene named '{}'", name);
        return nullptr;
    }
    auto load = std::make_shared<AsyncLoad>();
    // A discarded build still occupies `background_` until it is cleared away, so a new request
    // queues behind that one too.
    if (background_) {
        // One build thread at a time: the next one starts when this one has switched in.
        Log::info("scenes", "background load of '{}' waits for '{}'", name, background_->scene->name());
        queued_.push_back({index, load});
        return load;
    }
    startBackground(*entry(index), load);
    return load;
}

void SceneManager::startBackground(const Entry& e, std::shared_ptr<AsyncLoad> load) {
    background_ = std::make_unique<Background>();
    background_->load = std::move(load);
    background_->scene = std::make_unique<Scene>(engine_, e.buildIndex, e.name);
    Background* bg = background_.get();
    // The worker gets its own copy of the builder, because `registerScene` may replace the entry
    // or move the vector's storage during the build.
    Builder builder = e.builder;
    // The raw pointer stays good because `Background` lives on the heap and is freed only after
    // the worker has been joined.
    bg->worker = std::thread([bg, builder]() {
        try {
            bg->scene->beginBuild();
            if (builder) {
                builder(*bg->scene);
            }
        } catch (const std::exception& e) {
            Log::error("scenes", "building scene '{}' failed: {}", bg->scene->name(), e.what());
            bg->load->failed_.store(true);
        } catch (...) {
            Log::error("scenes", "building scene '{}' failed: an unknown exception", bg->scene->name());
            bg->load->failed_.store(true);
        }
        // Set last, after the scene and `failed_` are written, so whoever sees done also sees the
        // finished result.
        bg->load->done_.store(true);
    });
}

Scene* SceneManager::heldScene() {
    if (background_ == nullptr || background_->discard) {
        return nullptr;
    }
    const AsyncLoad& load = *background_->load;
    return load.isDone() && load.activationHeld() && !load.failed() ? background_->scene.get() : nullptr;
}

void SceneManager::completeBackground() {
    // After `finishBackgroundLoad` the worker is already joined, and a second join would throw.
    if (background_->worker.joinable()) {
        background_->worker.join();
    }
    // With `background_` emptied before the switch, awake code in the new scene can call
    // `loadSceneAsync` and have its build start at once.
    std::unique_ptr<Background> done = std::move(background_);
    if (done->load->failed()) {
        Log::warn("scenes", "background load of '{}' discarded: its build failed; '{}' stays", done->scene->name(),
                  active_ ? active_->name() : std::string("no scene"));
        done->load->discarded_.store(true);
    } else if (done->discard) {
        Log::info("scenes", "background load of '{}' discarded: a direct scene change came first",
                  done->scene->name());
    } else {
        activate(std::move(done->scene));
    }
    // The switch above may have started a new background load; the queue then waits for that one.
    if (!background_ && !queued_.empty()) {
        Queued next = std::move(queued_.front());
        queued_.pop_front();
        startBackground(*entry(next.buildIndex), std::move(next.load));
    }
}

void SceneManager::giveUpBackgroundLoads(const Entry& winner) {
    if (background_ && !background_->discard) {
        Log::info("scenes", "background load of '{}' gives way to '{}'", background_->scene->name(), winner.name);
        background_->discard = true;
        // `done_` is left to the worker, which is not interrupted. A queued load has no worker, so
        // the loop below sets both flags for it.
        background_->load->discarded_.store(true);
    }
    for (Queued& q : queued_) {
        Log::info("scenes", "waiting background load of '{}' refused: '{}' was loaded first",
                  entry(q.buildIndex)->name, winner.name);
        q.load->discarded_.store(true);
        q.load->done_.store(true);
    }
    queued_.clear();
}

bool SceneManager::finishBackgroundLoad() {
    SKYRAMP_ASSERT(engine_.onMainThread(), "scene changes are made on the main thread");
    if (!background_) {
        return false;
    }
    background_->worker.join();
    // A pending `loadScene` is carried out here as well, and first, so it discards the build that
    // was just waited for.
    applyPendingChange();
    return true;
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
    // The new scene is already the active one when `endBuild` runs its awake code, so that code
    // gets its own scene from `activeScene`.
    active_ = std::move(scene);
    active_->active_ = true;
    ++loadsDone_;
    engine_.sceneActivated(*active_);
    // Closing the build runs awake and onEnable on the whole new scene.
    active_->endBuild();
}

void SceneManager::applyPendingChange() {
    if (pendingIndex_ >= 0) {
        const Entry* e = entry(pendingIndex_);
        // Cleared before the switch, so a `loadScene` called while the new scene wakes is kept for
        // the next call instead of being wiped.
        pendingIndex_ = -1;
        if (e != nullptr) {
            giveUpBackgroundLoads(*e);
            // The new scene is built in full before `activate` unloads the old one: both exist for
            // a while, and a builder that throws leaves the old scene active.
            activate(build(*e));
        }
    }
    // A discarded build ignores the hold; otherwise it would keep its place and block the queue
    // for as long as the hold lasted.
    if (background_ && background_->load->isDone() && (!background_->load->activationHeld() || background_->discard)) {
        completeBackground();
    }
}

void SceneManager::loadSceneNow(int buildIndex) {
    const Entry* e = entry(buildIndex);
    if (e == nullptr) {
        Log::error("scenes", "no scene at build index {}", buildIndex);
        return;
    }
    giveUpBackgroundLoads(*e);
    activate(build(*e));
}

void SceneManager::unloadAll() {
    for (Queued& q : queued_) {
        q.load->discarded_.store(true);
        q.load->done_.store(true);
    }
    queued_.clear();
    if (background_) {
        // Destroying a joinable std::thread ends the program, so the build is waited for; by then
        // the worker has set `done_` itself.
        if (background_->worker.joinable()) {
            background_->worker.join();
        }
        background_->load->discarded_.store(true);
        background_.reset();
    }
    if (active_) {
        active_->unload();
        active_.reset();
    }
    pendingIndex_ = -1;
}

}  // namespace engine
