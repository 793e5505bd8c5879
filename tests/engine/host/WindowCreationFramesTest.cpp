// Frames while the window is made: the parent test starts this test program again under xvfb-run
// with only the (otherwise disabled) child tests, which open a real window.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/host/WindowHost.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Asks for the next scene in its second frame, as the boot does once its wait is over.
class SwitchesInItsSecondFrame : public engine::Component {
public:
    void update() override {
        if (++frames_ == 2) {
            engine().scenes().loadScene(1);
        }
    }

private:
    int frames_ = 0;
};

struct TwoScenes {
    engine::Engine engine;
    TwoScenes() {
        engine.scenes().registerScene(0, "first", [](engine::Scene& s) { s.createObject("switch").add<SwitchesInItsSecondFrame>(); });
        engine.scenes().registerScene(1, "second", [](engine::Scene& s) { s.createObject("empty"); });
        engine.scenes().loadSceneNow(0);
        engine::Log::clear();
    }
};

engine::WindowOptions windowOptions(bool framesWhileCreating) {
    // No shader cache: the children must not write to the user's cache folder.
    return engine::WindowOptions{.vsync = false, .pauseOnFocusLoss = false, .sound = false,
                                 .framesWhileCreating = framesWhileCreating, .shaderCacheFolder = std::filesystem::path()};
}

}  // namespace

// Run only by WindowCreationFrames below, inside xvfb-run.
TEST(DISABLED_CreationChild, TheActiveSceneRunsUndrawnFramesWhileTheWindowIsMade) {
    TwoScenes world;
    engine::WindowHost host(world.engine, windowOptions(true));
    ASSERT_TRUE(host.create()) << "no window with OpenGL 3.3 could be opened (see the [render] line above)";
    EXPECT_EQ(world.engine.time().frameCount(), 3u) << "one before the window, one after the GL context, one after the renderer";
    EXPECT_GT(world.engine.time().realTime(), 0.0) << "the creation's real time counts, so real-time waits go on meanwhile";
    EXPECT_EQ(world.engine.activeScene()->name(), "second") << "a change asked for during creation is made in it";
    EXPECT_EQ(host.presentedFrames(), 0) << "nothing is drawn before the renderer is there";
    ASSERT_TRUE(host.runFrames(1));
    EXPECT_TRUE(engine::Log::contains("scene 'second' first drawn"));
    EXPECT_FALSE(engine::Log::contains("scene 'first' first drawn")) << "the first drawn frame is the second scene's";
}

TEST(DISABLED_CreationChild, WithoutTheOptionTheSceneWaitsForTheWindow) {
    TwoScenes world;
    engine::WindowHost host(world.engine, windowOptions(false));
    ASSERT_TRUE(host.create()) << "no window with OpenGL 3.3 could be opened (see the [render] line above)";
    EXPECT_EQ(world.engine.time().frameCount(), 0u);
    ASSERT_TRUE(host.runFrames(1));
    EXPECT_TRUE(engine::Log::contains("scene 'first' first drawn"));
}

TEST(WindowCreationFrames, RunUnderXvfb) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) {
        FAIL() << "xvfb-run is missing: the windowed tests need it (scripts/install-deps.sh installs xvfb)";
    }
    std::array<char, 4096> self{};
    ASSERT_GT(readlink("/proc/self/exe", self.data(), self.size() - 1), 0);
    // -noreset: the two children open windows one after the other, and Xvfb would otherwise reset
    // when the first leaves. A display number from the process id keeps parallel runs apart.
    const std::string command = "LSAN_OPTIONS=detect_leaks=0 xvfb-run -a -n " + std::to_string(300 + getpid() % 20000) +
                                " -s '-screen 0 1280x720x24 -noreset' '" + self.data() +
                                "' --gtest_also_run_disabled_tests --gtest_filter='DISABLED_CreationChild.*' 2>&1";
    std::string output;
    int status = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {  // a start that lost its display number to another run is retried
        output.clear();
        FILE* child = popen(command.c_str(), "r");
        ASSERT_NE(child, nullptr);
        for (std::array<char, 512> line{}; fgets(line.data(), line.size(), child) != nullptr;) {
            output += line.data();
        }
        status = pclose(child);
        if (output.find("Xvfb failed to start") == std::string::npos && output.find("Server is already active") == std::string::npos) {
            break;
        }
        sleep(1);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 2 tests"), std::string::npos) << output;
}
