// Whatever escapes a run of the game is logged and ends it with a non-zero status, and the profile
// is committed first.
#include "app/GuardedRun.h"

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(GuardedRun, AnEscapingExceptionIsLoggedAndTheProfileCommitted) {
    const fs::path dir = fs::path(testing::TempDir()) / ("skyramp_guard_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::function<void()> throws[] = {
        [] { throw std::runtime_error("the track fell off"); },
        [] { throw 7; },
    };
    const char* logged[] = {"the game stopped on an unexpected error: the track fell off",
                            "the game stopped on an unexpected error: an exception of unknown type"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(logged[i]);
        engine::Log::clear();
        {
            engine::KeyValueStore store(dir / "profile.db");
            engine::KeyValueStore::setCurrent(&store);
            const int status = app::runGuarded([&] {
                store.writeInt("coins", 1000 + i);
                throws[i]();
                return 0;
            });
            EXPECT_EQ(status, app::kExitUnexpectedError);
            EXPECT_TRUE(engine::Log::contains(logged[i]));
            // Committed by the guard, not left to the writer thread's next round.
            EXPECT_GE(store.committedSequence(), store.writeSequence());
            engine::KeyValueStore::setCurrent(nullptr);
        }
        engine::KeyValueStore reopened(dir / "profile.db");
        EXPECT_EQ(reopened.readInt("coins"), 1000 + i);
    }
    fs::remove_all(dir);
}

TEST(GuardedRun, AnOrdinaryRunKeepsItsStatus) {
    EXPECT_EQ(app::runGuarded([] { return 0; }), 0);
    EXPECT_EQ(app::runGuarded([] { return 2; }), 2);
}
