#!/usr/bin/env bash
# CPU-seconds the home menu costs while nobody touches it, per 8 s, in a window under Xvfb, and
# the game's resident memory there.
# Usage: scripts/measure-idle-menu.sh [runs]   (SKYRAMP=path/to/skyramp picks the binary; the game's
# data is this tree's data/ unless SKYRAMP_DATA_DIR says otherwise, so a copied binary finds it)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/measure-common.sh
export SKYRAMP_DATA_DIR=${SKYRAMP_DATA_DIR:-$PWD/data}
runs=${1:-3}
for ((r = 1; r <= runs; ++r)); do
    home=$(measure_home)
    XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache \
        "${XVFB[@]}" bash -c '
        source scripts/measure-common.sh 2>/dev/null
        "$0" --profile "$1/data/profile.db" >"$1/log" 2>&1 &
        pid=$!
        sleep 4  # boot wait, menu build and the panel entry animation
        a=$(cpu_seconds $pid)
        sleep 8
        b=$(cpu_seconds $pid)
        echo "home menu idle $(awk -v a="$a" -v b="$b" "BEGIN { printf \"%.2f\", b - a }") CPU-s per 8 s," \
             "RSS $(rss_mb $pid) MB, peak $(hwm_mb $pid) MB"
        kill $pid; wait $pid 2>/dev/null || true' "$SKYRAMP" "$home" | sed "s/^/run $r: /"
    rm -rf "$home"
done
