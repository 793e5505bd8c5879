#!/usr/bin/env bash
# Driving level 1 in a window on Mesa's software rasteriser pinned to two cores (two llvmpipe
# threads), as the 60 fps goal is set: mean, median and 99th percentile frame time (ms), CPU per
# frame over all threads, and the 3D view's render scale (mean and lowest) over the drive.
# Usage: scripts/measure-drive.sh [seconds] [bench_drive options: --quality low|high, --scale S, --shadow N,
#        --passes for each render pass's CPU time per frame]
# BENCH_DRIVE picks the program (default build/bench/bench_drive, built with -DSKYRAMP_BENCH=ON);
# CORES the two cores it is pinned to (default 0,1: any free pair gives the same figure).
# The game's data is this tree's data/ (SKYRAMP_DATA_DIR), so a copied binary drives the same course
# rather than an empty sky.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/measure-common.sh
BENCH_DRIVE=${BENCH_DRIVE:-build/bench/bench_drive}
CORES=${CORES:-0,1}
export SKYRAMP_DATA_DIR=${SKYRAMP_DATA_DIR:-$PWD/data}
seconds=${1:-20}
shift || true
LP_NUM_THREADS=2 taskset -c "$CORES" "${XVFB[@]}" "$BENCH_DRIVE" --seconds "$seconds" "$@" 2>/dev/null | grep '^BM_'
