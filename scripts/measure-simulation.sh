#!/usr/bin/env bash
# Measures the headless simulation in one go: the gameplay frame, a level in one process as a
# multiple of real time, each level's autopilot frame and coins, the physics step and camera ray,
# and the wall and CPU time of `skyramp --validate-levels`. Wall figures move with the machine's
# load, so the load average is printed beside them; CPU seconds move far less.
#
#   scripts/measure-simulation.sh [BUILD_DIR]     (default: build, configured with -DSKYRAMP_BENCH=ON)
set -euo pipefail

build="${1:-build}"
# The benchmarks find the data (and the test scripts beside it) from the source tree.
export SKYRAMP_DATA_DIR="${SKYRAMP_DATA_DIR:-$(cd "$(dirname "$0")/.." && pwd)/data}"
for program in "$build/skyramp" "$build/bench/bench_levels" "$build/bench/bench_gameplay" "$build/bench/bench_physics"; do
    if [[ ! -x "$program" ]]; then
        echo "missing $program: build with cmake -DSKYRAMP_BENCH=ON first" >&2
        exit 2
    fi
done

load() { cut -d' ' -f1-3 /proc/loadavg; }

echo "== machine: $(nproc) CPUs for this process, load average $(load)"

echo "== gameplay frame (level 1, driving) and level 1 from load to the complete panel"
"$build/bench/bench_gameplay" 2>/dev/null | grep '^BM_'

echo "== each level driven by the autopilot in one process: frame_us (median frame), realtime, coins"
"$build/bench/bench_levels" --benchmark_filter='BM_DriveLevel' 2>/dev/null | grep '^BM_'

echo "== physics: one fixed step, the camera ray after a step (bounds pushed per ray), a headless drive"
"$build/bench/bench_physics" 2>/dev/null | grep '^BM_'

echo "== skyramp --validate-levels (load average $(load))"
TIMEFORMAT='wall %R s, user %U s, sys %S s'
{ time "$build/skyramp" --validate-levels --headless 2>/dev/null | tail -n 1; } 2>&1
echo "== done (load average $(load))"
