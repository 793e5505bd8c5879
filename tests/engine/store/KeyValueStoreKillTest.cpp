// The crash test of engine::KeyValueStore: a writer process is killed (SIGKILL) at random moments, over
// and over, and every profile it leaves must open, pass SQLite's integrity check and hold every write
// the writer made more than the commit bound (50 ms) plus a margin before it died.
#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"
#include "engine/store/StoreTestSupport.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::KeyValueStore;
using storetest::TempDir;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kKills = 40;
constexpr int kSlots = 64;  // overwritten keys per type
// The store promises 50 ms; the margin absorbs scheduling of two busy processes on a loaded machine.
constexpr auto kMustBeSavedAfter = milliseconds(50) + milliseconds(30);

// Each step s writes the unique key "once<s>" and overwrites one slot of each type with s, then tells
// the parent "s is written" through the pipe. Frames of a few steps, a millisecond apart, like a game.
[[noreturn]] void runWriter(const fs::path& file, int reportFd, std::int64_t firstStep, unsigned seed) {
    engine::Log::setEcho(false);
    KeyValueStore store(file);
    std::mt19937 rng(seed);
    for (std::int64_t s = firstStep;; ++s) {
        const std::string slot = std::to_string(s % kSlots);
        store.writeInt("once" + std::to_string(s), static_cast<std::int32_t>(s));
        store.writeInt("int" + slot, static_cast<std::int32_t>(s));
        store.writeFloat("float" + slot, static_cast<float>(s));
        store.writeText("text" + slot, std::to_string(s));
        if (::write(reportFd, &s, sizeof s) != static_cast<ssize_t>(sizeof s)) {
            ::_exit(3);
        }
        if (rng() % 4 == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 1500));
        }
    }
}

struct Report {
    std::int64_t step;
    Clock::time_point received;  // the write happened before this
};

struct RunResult {
    std::vector<Report> reports;
    Clock::time_point killed;
};

RunResult runAndKill(const fs::path& file, std::int64_t firstStep, milliseconds killAfter, unsigned seed) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        runWriter(file, fds[1], firstStep, seed);
    }
    ::close(fds[1]);
    RunResult result;
    const auto deadline = Clock::now() + killAfter;
    std::string pending;
    auto take = [&](Clock::time_point when) {
        char buffer[4096];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) {
            return false;
        }
        pending.append(buffer, static_cast<std::size_t>(n));
        while (pending.size() >= sizeof(std::int64_t)) {
            std::int64_t step;
            std::memcpy(&step, pending.data(), sizeof step);
            pending.erase(0, sizeof step);
            result.reports.push_back({step, when});
        }
        return true;
    };
    for (;;) {
        const auto now = Clock::now();
        if (now >= deadline) {
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int wait = static_cast<int>(std::chrono::ceil<milliseconds>(deadline - now).count());
        if (::poll(&p, 1, wait) > 0 && !take(Clock::now())) {
            break;  // the child died on its own: the checks below will say why
        }
    }
    ::kill(child, SIGKILL);
    result.killed = Clock::now();
    // Reports still in the pipe were received after the kill; they count as young, which is safe.
    while (take(Clock::now())) {
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own, status "
                                                                     << status;
    return result;
}

TEST(KeyValueStoreKill, EveryProfileLeftByAKilledWriterOpensWithEveryOldWrite) {
    TempDir dir;
    const fs::path file = dir / "profile.db";
    const unsigned seed = std::random_device{}();
    std::mt19937 rng(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    engine::Log::clear();

    std::int64_t nextStep = 1;
    bool everReported = false;
    std::size_t checked = 0;
    int killsDuringOpen = 0;
    const auto started = Clock::now();
    for (int kill = 0; kill < kKills; ++kill) {
        // Now and then kill right away, while the writer opens and recovers the file.
        const milliseconds after(rng() % 5 == 0 ? rng() % 8 : 10 + rng() % 240);
        RunResult run = runAndKill(file, nextStep, after, rng());
        SCOPED_TRACE("kill " + std::to_string(kill) + " after " + std::to_string(after.count()) + " ms, " +
                     std::to_string(run.reports.size()) + " steps reported");
        if (run.reports.empty()) {
            ++killsDuringOpen;
        }

        // Killed in the first runs before any writer had made its table: nothing to find yet.
        everReported = everReported || !run.reports.empty();
        const bool nothingYet = !everReported;
        if (nothingYet && !fs::exists(file)) {
            continue;
        }
        ASSERT_EQ(storetest::integrityCheck(file), "ok");
        std::string error;
        auto rows = storetest::readTable(file, &error);
        if (!rows && nothingYet && error.find("no such table") != std::string::npos) {
            rows.emplace();
        }
        ASSERT_TRUE(rows.has_value()) << error;

        // The newest old step per slot: the slot must hold it or a later step of the same slot.
        std::map<int, std::int64_t> newestOldPerSlot;
        for (const Report& report : run.reports) {
            if (run.killed - report.received < kMustBeSavedAfter) {
                continue;
            }
            ++checked;
            const std::string once = "once" + std::to_string(report.step);
            auto it = rows->find(once);
            ASSERT_NE(it, rows->end()) << once << " was written "
                                       << std::chrono::duration_cast<milliseconds>(run.killed - report.received).count()
                                       << " ms before the kill and is missing";
            ASSERT_EQ(it->second.type, "int");
            ASSERT_EQ(it->second.text, std::to_string(report.step));
            newestOldPerSlot[static_cast<int>(report.step % kSlots)] = report.step;
        }
        const std::int64_t lastStep = run.reports.empty() ? nextStep : run.reports.back().step + 1;
        for (const auto& [slot, step] : newestOldPerSlot) {
            for (const char* family : {"int", "float", "text"}) {
                const std::string key = family + std::to_string(slot);
                auto it = rows->find(key);
                ASSERT_NE(it, rows->end()) << key;
                const auto held = static_cast<std::int64_t>(it->second.number);
                EXPECT_GE(held, step) << key << " lost the write of step " << step;
                EXPECT_LE(held, lastStep) << key;
                EXPECT_EQ(held % kSlots, slot) << key;
            }
            EXPECT_EQ(rows->at("float" + std::to_string(slot)).type, "float");
            EXPECT_EQ(rows->at("text" + std::to_string(slot)).type, "text");
        }

        // And the game's own way in takes it as it is: every row, nothing set aside.
        {
            KeyValueStore store(file);
            EXPECT_TRUE(store.isPersistent());
            EXPECT_EQ(store.keys().size(), rows->size());
        }
        EXPECT_TRUE(storetest::filesStartingWith(dir.path(), "profile.db.corrupt-").empty());
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
        nextStep = lastStep + 10;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::printf("%d kills in %.1f s, %zu old writes checked, %d kills before the first write, seed %u\n", kKills,
                seconds, checked, killsDuringOpen, seed);
    EXPECT_GT(checked, 1000u);
    EXPECT_FALSE(engine::Log::contains("corrupt"));
}

}  // namespace
