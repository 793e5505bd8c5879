#!/usr/bin/env bash
# Driving level 1 in a window on Mesa's software rasteriser pinned to two cores (two llvmpipe
# threads), as the 60 fps goal is set: mean, median and 99th percentile frame time (ms), CPU per
# frame over all threads, and the 3D view's render scale (mean and lowest) over the drive.
# Usage: scripts/measure-drive.sh [seconds] [bench_drive options: --quality low|high, --scale S, --shadow N]
# BENCH_DRIVE picks the program (default build/bench/bench_drive, built with -DSKYRAMP_BENCH=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/measure-common.sh
BENCH_DRIVE=${BENCH_DRIVE:-build/bench/bench_drive}
seconds=${1:-20}
shift || true
LP_NUM_THREADS=2 taskset -c 0,1 "${XVFB[@]}" "$BENCH_DRIVE" --seconds "$seconds" "$@" 2>/dev/null | grep '^BM_'
