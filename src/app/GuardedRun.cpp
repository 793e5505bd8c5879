#include "app/GuardedRun.h"

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

#include <exception>

namespace app {
namespace {

int stopped(const char* what) {
    engine::Log::error("app", "the game stopped on an unexpected error: {}", what);
    // The run's own profile scope committed as the stack unwound; a store still installed here is
    // committed too, so that nothing the player earned is lost.
    if (engine::KeyValueStore::hasCurrent()) {
        engine::KeyValueStore::current().flush();
    }
    return kExitUnexpectedError;
}

}  // namespace

int runGuarded(const std::function<int()>& body) {
    try {
        return body();
    } catch (const std::exception& e) {
        return stopped(e.what());
    } catch (...) {
        return stopped("an exception of unknown type");
    }
}

}  // namespace app
