// SKYRAMP_ASSERT fires on the engine's rules in builds that check them.
#include "engine/core/Assert.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

struct ProbeSystem : engine::EngineSystem {
    explicit ProbeSystem(engine::Engine&) {}
};

class AssertDeath : public testing::Test {
protected:
    void SetUp() override {
        if (!SKYRAMP_ASSERTS) {
            GTEST_SKIP() << "assertions are compiled out of this build type";
        }
        // The child re-runs the test from the start: safe with the threads these tests make.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

}  // namespace

TEST_F(AssertDeath, EngineSystemMadeOffTheMainThread) {
    EXPECT_DEATH(
        {
            engine::Engine engine;
            std::thread other([&] { engine.system<ProbeSystem>(); });
            other.join();
        },
        "engine systems are made on the main thread");
}

TEST_F(AssertDeath, FrameRunOffTheMainThread) {
    EXPECT_DEATH(
        {
            engine::Engine engine;
            std::thread other([&] { engine.frame(1.0 / 60.0); });
            other.join();
        },
        "frames run on the thread that made the engine");
}

TEST_F(AssertDeath, EndBuildWithoutBeginBuild) {
    engine::Engine engine;
    engine::Scene scene(engine, 0, "loose");
    EXPECT_DEATH(scene.endBuild(), "endBuild without a matching beginBuild");
}

TEST_F(AssertDeath, EmptyHandleDereferenced) {
    engine::Handle<engine::Object> empty;
    EXPECT_EQ(empty.get(), nullptr);  // asking is fine
    EXPECT_DEATH((void)empty->name(), "dereferenced a handle");
}
