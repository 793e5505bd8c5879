// The console's `seconds S` over a host: game time headless, wall time in a window.
#include "app/HostCommandContext.h"

#include "engine/core/Engine.h"
#include "engine/host/Host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// A host whose frames take `frameWall` of wall time each while it reports `reported` as the
// frame time: a window whose last frame was slow (a level loading) reports far more than the
// frames that follow take.
class PacedHost final : public engine::Host {
public:
    PacedHost(engine::Engine& engine, bool headless, double reported, std::chrono::milliseconds frameWall)
        : Host(engine), headless_(headless), reported_(reported), frameWall_(frameWall) {}

    bool runFrame() override {
        ++frames;
        std::this_thread::sleep_for(frameWall_);
        return frames < quitAfter;
    }
    double frameTime() const override { return reported_; }
    bool screenshot(const std::string& /*path*/, std::string& error) override {
        error = "no picture";
        return false;
    }
    bool headless() const override { return headless_; }

    long frames = 0;
    long quitAfter = 1'000'000;

private:
    bool headless_;
    double reported_;
    std::chrono::milliseconds frameWall_;
};

double wallSecondsOf(app::HostCommandContext& context, double seconds, bool& ran) {
    const auto start = std::chrono::steady_clock::now();
    ran = context.runSeconds(seconds);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

TEST(HostCommandContext, InAWindowSecondsRunForThatWallTimeWhateverTheLastFrameTook) {
    engine::Engine engine;
    // The last frame took a whole second; the next ones take 5 ms.
    PacedHost host(engine, false, 1.0, std::chrono::milliseconds(5));
    app::HostCommandContext context(host);
    bool ran = false;
    const double wall = wallSecondsOf(context, 0.2, ran);
    EXPECT_TRUE(ran);
    EXPECT_GE(wall, 0.2);
    EXPECT_GT(host.frames, 1) << "one frame of the last frame's length is not 0.2 s";
}

TEST(HostCommandContext, HeadlessSecondsAreGameTimeAtTheFixedFrameTime) {
    engine::Engine engine;
    // Frames of 1/50 s of game time that take 1 ms each: 0.5 s is 25 frames, in far less wall time.
    PacedHost host(engine, true, 0.02, std::chrono::milliseconds(1));
    app::HostCommandContext context(host);
    bool ran = false;
    wallSecondsOf(context, 0.5, ran);
    EXPECT_TRUE(ran);
    EXPECT_EQ(host.frames, 25);
}

TEST(HostCommandContext, AWindowThatQuitsEndsTheWait) {
    engine::Engine engine;
    PacedHost host(engine, false, 0.016, std::chrono::milliseconds(1));
    host.quitAfter = 3;
    app::HostCommandContext context(host);
    bool ran = true;
    wallSecondsOf(context, 30.0, ran);
    EXPECT_FALSE(ran);
    EXPECT_EQ(host.frames, 3);
}
