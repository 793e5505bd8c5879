// Benchmarks of the profile store: the cost of a write and a read on the frame's path (goal < 100 ns
// with 500 keys present, and no wait while another program locks the file), the background commit of
// 500 changed keys (goal < 10 ms), the time from a write to the store reporting it committed (goal:
// worst < 50 ms), and, for the ratio, SQLite committing every write in a transaction of its own.
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::KeyValueStore;
using game::ProfileStore;

constexpr int kKeys = 500;

fs::path scratchDir() {
    return fs::temp_directory_path() / ("skyramp-bench-store-" + std::to_string(::getpid()));
}

fs::path scratchFile(const std::string& name) {
    fs::create_directories(scratchDir());
    fs::path file = scratchDir() / name;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::remove(fs::path(file.string() + suffix));
    }
    return file;
}

// The profile's own key families: 500 keys the size the game uses ("ButtonX11", "priceEngine9", ...).
std::vector<std::string> profileKeys() {
    std::vector<std::string> keys;
    for (int i = 0; static_cast<int>(keys.size()) < kKeys; ++i) {
        keys.push_back(game::ProfileKeys::buttonX(i % 12) + "_" + std::to_string(i / 12));
    }
    return keys;
}

// A persistent profile with 500 keys installed as the engine-wide store, its writer thread running.
struct InstalledProfile {
    explicit InstalledProfile(const std::string& name) : keys(profileKeys()) {
        engine::Log::setEcho(false);
        store = std::make_unique<KeyValueStore>(scratchFile(name));
        for (int i = 0; i < kKeys; ++i) {
            store->writeInt(keys[static_cast<std::size_t>(i)], i);
        }
        store->flush();
        KeyValueStore::setCurrent(store.get());
    }
    ~InstalledProfile() {
        KeyValueStore::setCurrent(nullptr);
        fs::path file = store->path();
        store.reset();
        fs::remove(file);
    }
    std::vector<std::string> keys;
    std::unique_ptr<KeyValueStore> store;
};

// Every write changes the value, so each one is a real change the writer has to commit.
void BM_ProfileWriteFloat(benchmark::State& state) {
    InstalledProfile profile("write.db");
    std::size_t i = 0;
    float value = 0.0f;
    for (auto _ : state) {
        ProfileStore::writeFloat(profile.keys[i], value);
        value += 1.0f;
        i = (i + 1) % profile.keys.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProfileWriteFloat);

// The garage's case: the same value again every frame.
void BM_ProfileWriteFloatUnchanged(benchmark::State& state) {
    InstalledProfile profile("write-same.db");
    std::size_t i = 0;
    for (auto _ : state) {
        ProfileStore::writeFloat(profile.keys[i], 0.5f);
        i = (i + 1) % profile.keys.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProfileWriteFloatUnchanged);

void BM_ProfileReadInt(benchmark::State& state) {
    InstalledProfile profile("read.db");
    std::size_t i = 0;
    std::int64_t sum = 0;
    for (auto _ : state) {
        sum += ProfileStore::readInt(profile.keys[i]);
        i = (i + 1) % profile.keys.size();
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProfileReadInt);

// A key formed on the spot, as the layout code does every frame.
void BM_ProfileReadFormedKey(benchmark::State& state) {
    InstalledProfile profile("read-formed.db");
    int k = 0;
    float sum = 0.0f;
    for (auto _ : state) {
        sum += ProfileStore::readFloat(game::ProfileKeys::opacityFlag(k));
        k = (k + 1) % 12;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_ProfileReadFormedKey);

// 500 changed keys, then flush(): the writer takes them under the lock and commits one transaction.
// The 500 writes themselves are timed too (about 500 x the write above, a few tens of microseconds).
void BM_BackgroundCommit500(benchmark::State& state) {
    InstalledProfile profile("commit.db");
    std::int32_t round = 0;
    for (auto _ : state) {
        ++round;
        for (const std::string& key : profile.keys) {
            profile.store->writeInt(key, round);
        }
        profile.store->flush();
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_BackgroundCommit500)->Unit(benchmark::kMillisecond)->UseRealTime();

using BenchClock = std::chrono::steady_clock;

// Median and worst of the times collected, as counters in milliseconds.
void reportLatencies(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) {
        return;
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["worst_ms"] = ms.back();
}

// From a write (or the last write of a burst of `range(0)` keys) to the writer reporting it committed,
// without flush(): the commit delay, the transaction and the hand-over back. Writes come at random
// moments of the writer's cycle, as a game's frames would. The goal is the 50 ms bound, worst case.
void BM_WriteToCommitLatency(benchmark::State& state) {
    InstalledProfile profile("latency.db");
    const auto burst = static_cast<std::size_t>(state.range(0));
    std::vector<double> latencies;
    std::uint32_t noise = 12345;
    std::int32_t round = 0;
    for (auto _ : state) {
        ++round;
        const auto start = BenchClock::now();
        for (std::size_t k = 0; k < burst; ++k) {
            profile.store->writeInt(profile.keys[k], round);
        }
        if (!profile.store->waitForCommit(profile.store->writeSequence(), std::chrono::seconds(5))) {
            state.SkipWithError("a write was not committed within 5 s");
            break;
        }
        const std::chrono::duration<double> took = BenchClock::now() - start;
        state.SetIterationTime(took.count());
        latencies.push_back(took.count() * 1000.0);
        // A pause of 0..7 ms before the next write, outside the timing.
        noise = noise * 1664525u + 1013904223u;
        std::this_thread::sleep_for(std::chrono::microseconds((noise >> 8) % 7000));
    }
    reportLatencies(state, latencies);
}
BENCHMARK(BM_WriteToCommitLatency)->Arg(1)->Arg(500)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);

// A frame's write and read while another connection holds the file's write lock, so every commit of
// the writer sits in SQLite's busy wait: the frame's path must cost what it costs without the lock.
void BM_WriteReadWhileFileLocked(benchmark::State& state) {
    InstalledProfile profile("locked.db");
    sqlite3* blocker = nullptr;
    sqlite3_open(profile.store->path().c_str(), &blocker);
    sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    const std::uint64_t committedAtLock = profile.store->committedSequence();
    // Every pair's time counts towards the worst; one in 64 is kept for the median.
    std::vector<double> sampled;
    double worst = 0.0;
    std::size_t i = 0;
    std::int32_t value = 0;
    std::int64_t sum = 0;
    for (auto _ : state) {
        const auto start = BenchClock::now();
        profile.store->writeInt(profile.keys[i], ++value);
        sum += profile.store->readInt(profile.keys[i]);
        const double ms = std::chrono::duration<double, std::milli>(BenchClock::now() - start).count();
        worst = std::max(worst, ms);
        if ((value & 63) == 0) {
            sampled.push_back(ms);
        }
        i = (i + 1) % profile.keys.size();
    }
    benchmark::DoNotOptimize(sum);
    reportLatencies(state, sampled);
    state.counters["worst_ms"] = worst;
    // 0 shows the lock really kept every commit out while the loop ran.
    state.counters["commits_while_locked"] =
        static_cast<double>(profile.store->committedSequence() - committedAtLock);
    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteReadWhileFileLocked)->MinTime(1.5);

// The same table and the same settings (WAL, synchronous=NORMAL), but every write committed by
// itself: what a store that writes through on the caller's thread would cost per write.
struct DirectSqlite {
    DirectSqlite(const std::string& name, const char* synchronous) : keys(profileKeys()) {
        file = scratchFile(name);
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db, (std::string("PRAGMA synchronous=") + synchronous).c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(db,
                     "CREATE TABLE profile(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO profile(key, type, value) VALUES(?1, 'float', ?2) "
                           "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                           -1, &upsert, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (const std::string& key : keys) {
            write(key, 0.0);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    ~DirectSqlite() {
        sqlite3_finalize(upsert);
        sqlite3_close(db);
        fs::remove(file);
    }
    void write(const std::string& key, double value) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_double(upsert, 2, value);
        sqlite3_step(upsert);
        sqlite3_reset(upsert);
    }
    fs::path file;
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
};

void BM_SqliteTransactionPerWrite(benchmark::State& state) {
    DirectSqlite direct("direct.db", "NORMAL");
    std::size_t i = 0;
    double value = 0.0;
    for (auto _ : state) {
        direct.write(direct.keys[i], value);  // autocommit: one transaction per statement
        value += 1.0;
        i = (i + 1) % direct.keys.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteTransactionPerWrite)->Unit(benchmark::kMicrosecond);

// With an fsync per commit, as a store that promised durability against power cuts would pay.
void BM_SqliteTransactionPerWriteSyncFull(benchmark::State& state) {
    DirectSqlite direct("direct-full.db", "FULL");
    std::size_t i = 0;
    double value = 0.0;
    for (auto _ : state) {
        direct.write(direct.keys[i], value);
        value += 1.0;
        i = (i + 1) % direct.keys.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SqliteTransactionPerWriteSyncFull)->Unit(benchmark::kMicrosecond);

// 500 changed keys committed one transaction each: the counterpart of BM_BackgroundCommit500.
void BM_SqliteCommit500OneByOne(benchmark::State& state) {
    DirectSqlite direct("direct500.db", "NORMAL");
    double value = 0.0;
    for (auto _ : state) {
        value += 1.0;
        for (const std::string& key : direct.keys) {
            direct.write(key, value);
        }
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_SqliteCommit500OneByOne)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(scratchDir(), ec);
    return 0;
}
