// SideBySide: independent pieces of work run at the same time on the CPUs the process may use.
#pragma once

#include <cstddef>
#include <functional>

namespace engine {

// The CPUs this process may run on (its affinity mask: `taskset -c 0` makes it 1), at least 1.
unsigned usableCpus();

// Runs work(i) once for every i below `count`, on up to `maxThreads` threads at a time (the
// calling one among them; 0: one per usable CPU), and returns when all are done. Which thread
// runs which i is not fixed, so work(i) must write only what belongs to i. A piece that throws
// stops no other; the first exception is thrown again here once all have ended.
void runSideBySide(std::size_t count, const std::function<void(std::size_t)>& work, unsigned maxThreads = 0);

}  // namespace engine
