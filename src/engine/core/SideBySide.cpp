/*
 * Spreads numbered pieces of work over threads that share one counter, so a thread that finishes
 * early takes the next number. The calling thread works too, and the helpers are joined before the
 * locals they refer to go away.
 */
#include "engine/core/SideBySide.h"

#include "engine/core/Log.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {

unsigned usableCpus() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    unsigned cpus = 0;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        cpus = static_cast<unsigned>(CPU_COUNT(&allowed));
    }
    if (cpus == 0) {
        // Used when the affinity call gives no count; `hardware_concurrency` may itself return 0,
        // hence the max below.
        cpus = std::thread::hardware_concurrency();
    }
    return std::max(cpus, 1u);
}

void runSideBySide(std::size_t count, const std::function<void(std::size_t)>& work, unsigned maxThreads) {
    const unsigned limit = maxThreads == 0 ? usableCpus() : maxThreads;
    const std::size_t threads = std::min<std::size_t>(count, limit);
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureMutex;
    auto worker = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            try {
                work(i);
            } catch (...) {
                std::lock_guard lock(failureMutex);
                if (!failure) {
                    failure = std::current_exception();
                }
            }
        }
    };
    std::vector<std::thread> helpers;
    // Starts at 1 to leave a place for the calling thread: count 10 with limit 4 gives 3 helpers,
    // count 1 or 0 gives none.
    for (std::size_t h = 1; h < threads; ++h) {
        try {
            helpers.emplace_back(worker);
        } catch (const std::system_error& e) {
            // The work still gets done, on the threads there are.
            Log::warn("core", "running side by side on {} threads instead of {}: {}", helpers.size() + 1, threads,
                      e.what());
            break;
        }
    }
    worker();
    for (std::thread& t : helpers) {
        t.join();
    }
    // Needs no lock, since the joins have ended the other writers.
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace engine
