// The crash test of engine::KeyValueStore: a writer process is killed (SIGKILL) at random moments, over
// and over. Besides each write it reports how far the store says it has committed, so the verdict rests
// on what the store claimed, not on how fast a loaded machine ran it: every profile left behind must
// open, pass SQLite's integrity check, hold every write reported as committed, and be exactly the
// writer's memory at one moment (no torn commit, no value the writer had not yet written).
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
using storetest::Row;
using storetest::TempDir;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using Table = std::map<std::string, Row>;

constexpr int kKills = 40;
constexpr int kSlots = 64;          // overwritten keys per type
constexpr int kWritesPerStep = 4;   // once<s>, int<slot>, float<slot>, text<slot>, in this order
// Not a speed goal: only how long a starved writer may take before its first commit counts as lost.
constexpr auto kFirstCommitDeadline = std::chrono::seconds(5);

// What the writer tells the parent after each step; 24 bytes, so one pipe write arrives whole.
struct Report {
    std::int64_t step;
    std::uint64_t written;    // the store's write sequence after the step
    std::uint64_t committed;  // the store's committed sequence, read after the step
};

// Each step s writes the unique key "once<s>" and overwrites one slot of each type with s, then
// reports. Frames of a few steps, a millisecond apart, like a game.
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
        const Report report{s, store.writeSequence(), store.committedSequence()};
        if (::write(reportFd, &report, sizeof report) != static_cast<ssize_t>(sizeof report)) {
            ::_exit(3);
        }
        if (rng() % 4 == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 1500));
        }
    }
}

// When to kill: a fixed time after the fork, or a time after the writer first reported a commit.
struct KillPlan {
    milliseconds after;
    bool afterFirstCommit = false;
};

struct RunResult {
    std::vector<Report> reports;
    bool commitReported = false;
};

RunResult runAndKill(const fs::path& file, std::int64_t firstStep, KillPlan plan, unsigned seed) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        runWriter(file, fds[1], firstStep, seed);
    }
    ::close(fds[1]);
    RunResult result;
    auto deadline = Clock::now() + (plan.afterFirstCommit ? kFirstCommitDeadline : plan.after);
    std::string pending;
    auto take = [&] {
        char buffer[4096];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0) {
            return false;
        }
        pending.append(buffer, static_cast<std::size_t>(n));
        while (pending.size() >= sizeof(Report)) {
            Report report;
            std::memcpy(&report, pending.data(), sizeof report);
            pending.erase(0, sizeof report);
            result.reports.push_back(report);
            if (report.committed > 0 && !result.commitReported) {
                result.commitReported = true;
                if (plan.afterFirstCommit) {
                    deadline = Clock::now() + plan.after;
                }
            }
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
        if (::poll(&p, 1, wait) > 0 && !take()) {
            break;  // the child died on its own: the checks below will say why
        }
    }
    ::kill(child, SIGKILL);
    // Reports still in the pipe were made before the kill, so they bind the file as much as the others.
    while (take()) {
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own, status "
                                                                     << status;
    return result;
}

Row intRow(std::int64_t v) { return {"int", "integer", std::to_string(v), static_cast<double>(v)}; }
Row floatRow(std::int64_t v) { return {"float", "real", {}, static_cast<double>(v)}; }
Row textRow(std::int64_t v) { return {"text", "text", std::to_string(v), 0.0}; }

bool sameRow(const Row& a, const Row& b) {
    return a.type == b.type && a.valueType == b.valueType &&
           (a.type == "text" ? a.text == b.text : a.number == b.number);
}

std::string describe(const Row& row) {
    return row.type + " " + (row.type == "text" ? "'" + row.text + "'" : std::to_string(row.number));
}

// The writer's memory after the first `writes` writes of a run that started at `firstStep` on `memory`.
Table memoryAfter(Table memory, std::int64_t firstStep, std::int64_t writes) {
    for (std::int64_t w = 0; w < writes; ++w) {
        const std::int64_t s = firstStep + w / kWritesPerStep;
        const std::string slot = std::to_string(s % kSlots);
        switch (w % kWritesPerStep) {
            case 0: memory["once" + std::to_string(s)] = intRow(s); break;
            case 1: memory["int" + slot] = intRow(s); break;
            case 2: memory["float" + slot] = floatRow(s); break;
            default: memory["text" + slot] = textRow(s); break;
        }
    }
    return memory;
}

// How many of this run's writes the file holds, read off the rows the run touched last.
std::int64_t writesHeld(const Table& file, std::int64_t firstStep) {
    std::int64_t newest = -1;
    for (const auto& [key, row] : file) {
        if (key.rfind("once", 0) == 0) {
            newest = std::max(newest, static_cast<std::int64_t>(std::stoll(key.substr(4))));
        }
    }
    if (newest < firstStep) {
        return 0;
    }
    std::int64_t writes = (newest - firstStep) * kWritesPerStep + 1;
    const std::string slot = std::to_string(newest % kSlots);
    const std::pair<const char*, Row> rest[] = {
        {"int", intRow(newest)}, {"float", floatRow(newest)}, {"text", textRow(newest)}};
    for (const auto& [family, row] : rest) {
        auto it = file.find(family + slot);
        if (it == file.end() || !sameRow(it->second, row)) {
            break;
        }
        ++writes;
    }
    return writes;
}

// Where the file differs from what the writer had in memory, a few keys' worth.
std::string differences(const Table& file, const Table& memory) {
    std::string out;
    int shown = 0;
    auto note = [&](const std::string& line) {
        if (shown++ < 5) {
            out += "\n  " + line;
        }
    };
    for (const auto& [key, row] : memory) {
        auto it = file.find(key);
        if (it == file.end()) {
            note(key + ": missing, the writer had " + describe(row));
        } else if (!sameRow(it->second, row)) {
            note(key + ": holds " + describe(it->second) + ", the writer had " + describe(row));
        }
    }
    for (const auto& [key, row] : file) {
        if (memory.find(key) == memory.end()) {
            note(key + ": holds " + describe(row) + ", never written");
        }
    }
    return out;
}

TEST(KeyValueStoreKill, EveryProfileLeftByAKilledWriterHoldsEveryCommittedWrite) {
    TempDir dir;
    const fs::path file = dir / "profile.db";
    const unsigned seed = std::random_device{}();
    std::mt19937 rng(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    engine::Log::clear();

    Table before;  // the file as the previous writer left it
    std::int64_t nextStep = 1;
    std::uint64_t committedChecked = 0;
    int killsWithACommit = 0;
    const auto started = Clock::now();
    for (int kill = 0; kill < kKills; ++kill) {
        // Some kills land while the writer opens and recovers the file, some soon after it starts
        // writing, most anywhere in the stream of commits after its first one.
        KillPlan plan;
        switch (rng() % 5) {
            case 0: plan.after = milliseconds(rng() % 8); break;
            case 1: plan.after = milliseconds(8 + rng() % 30); break;
            default: plan = {milliseconds(rng() % 200), true}; break;
        }
        const std::int64_t firstStep = nextStep;
        RunResult run = runAndKill(file, firstStep, plan, rng());
        SCOPED_TRACE("kill " + std::to_string(kill) + ", " + std::to_string(plan.after.count()) + " ms after " +
                     (plan.afterFirstCommit ? "the first commit" : "the start") + ", " +
                     std::to_string(run.reports.size()) + " steps reported");
        if (plan.afterFirstCommit) {
            ASSERT_TRUE(run.commitReported) << "the writer reported no commit within 5 s";
        }

        // What the store claimed: a write sequence of four per step, and commits that only rise and
        // never pass the writes.
        std::uint64_t committed = 0;
        for (std::size_t i = 0; i < run.reports.size(); ++i) {
            const Report& report = run.reports[i];
            ASSERT_EQ(report.step, firstStep + static_cast<std::int64_t>(i));
            ASSERT_EQ(report.written, (i + 1) * kWritesPerStep);
            ASSERT_GE(report.committed, committed);
            ASSERT_LE(report.committed, report.written);
            committed = report.committed;
        }

        // Killed before any writer had made its table: nothing to find yet.
        if (before.empty() && !fs::exists(file)) {
            ASSERT_EQ(committed, 0u);
            continue;
        }
        ASSERT_EQ(storetest::integrityCheck(file), "ok");
        std::string error;
        auto rows = storetest::readTable(file, &error);
        if (!rows && before.empty() && committed == 0 && error.find("no such table") != std::string::npos) {
            rows.emplace();
        }
        ASSERT_TRUE(rows.has_value()) << error;

        // The file must be the writer's memory after some number of its writes: at least all it was
        // told were committed, at most all it had made (one step more than it reported, at most).
        const std::int64_t held = writesHeld(*rows, firstStep);
        const auto made = static_cast<std::int64_t>(run.reports.size() + 1) * kWritesPerStep;
        ASSERT_LE(held, made);
        const Table memory = memoryAfter(before, firstStep, held);
        ASSERT_TRUE(rows->size() == memory.size() && differences(*rows, memory).empty())
            << "the file is not the writer's memory after " << held << " writes:" << differences(*rows, memory);
        ASSERT_GE(held, static_cast<std::int64_t>(committed))
            << "the store reported " << committed << " writes committed, the file holds " << held;
        committedChecked += committed;
        killsWithACommit += committed > 0;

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
        before = std::move(*rows);
        nextStep = firstStep + static_cast<std::int64_t>(run.reports.size()) + 10;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::printf("%d kills in %.1f s, %d left committed writes, %llu committed writes checked, seed %u\n", kKills,
                seconds, killsWithACommit, static_cast<unsigned long long>(committedChecked), seed);
    EXPECT_FALSE(engine::Log::contains("corrupt"));
}

}  // namespace
