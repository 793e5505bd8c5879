/*
 * Checks that runSideBySide calls its function once for each index whatever the thread count, and
 * that an exception from one piece reaches the caller only after the others ran.
 */
#include "engine/core/SideBySide.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

using engine::runSideBySide;

TEST(SideBySide, RunsEveryPieceOnceOnAnyNumberOfThreads) {
    struct Case {
        std::size_t count;
        unsigned threads;
    };
    // Covers no pieces, fewer pieces than threads, a single thread, and a thread count of 0.
    for (const Case c : {Case{0, 4}, Case{1, 4}, Case{200, 1}, Case{200, 4}, Case{3, 0}}) {
        std::vector<std::atomic<int>> runs(c.count);
        runSideBySide(c.count, [&](std::size_t i) { ++runs[i]; }, c.threads);
        for (std::size_t i = 0; i < c.count; ++i) {
            EXPECT_EQ(runs[i].load(), 1) << "piece " << i << " of " << c.count << " on " << c.threads << " threads";
        }
    }
    EXPECT_GE(engine::usableCpus(), 1u);
}

TEST(SideBySide, APieceThatThrowsStopsNoOtherAndIsThrownAfterAll) {
    std::vector<std::atomic<int>> runs(50);
    EXPECT_THROW(runSideBySide(
                     runs.size(),
                     [&](std::size_t i) {
                         ++runs[i];
                         if (i == 7) {
                             throw std::runtime_error("piece 7");
                         }
                     },
                     4),
                 std::runtime_error);
    // Piece 7 counts itself before it throws, so it shows 1 too.
    for (const auto& r : runs) {
        EXPECT_EQ(r.load(), 1);
    }
}
