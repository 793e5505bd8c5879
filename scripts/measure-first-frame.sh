#!/usr/bin/env bash
# Time from exec to the first drawn frame of the main menu, in a window under Xvfb: the console
# answers `frames 1` after `waitscene 1` (its second answer) once that frame is presented; its
# first answer says when the menu became the active scene (before its first frame is drawn).
# Usage: scripts/measure-first-frame.sh [runs]   KEEP_CACHE=1 reuses one shader cache across runs.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/measure-common.sh
runs=${1:-5}
cache=$(mktemp -d /tmp/skyramp-measure-cache.XXXXXX)
for ((r = 1; r <= runs; ++r)); do
    home=$(measure_home)
    [[ -n ${KEEP_CACHE:-} ]] && rmdir "$home/cache" && ln -s "$cache" "$home/cache"
    # xvfb-run's own start is not the game's: start the server first, then time the game alone.
    ms=$(XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache \
        "${XVFB[@]}" bash -c '
        start=$(date +%s%N)
        printf "waitscene 1\nframes 1\nquit\n" | "$0" --profile "$1/data/profile.db" --script - 2>/dev/null |
        while read -r line; do
            echo $(( ($(date +%s%N) - start) / 1000000 ))
        done | head -2 | tr "\n" " "' "$SKYRAMP" "$home")
    read -r active ms <<< "$ms"
    echo "run $r: first menu frame ${ms} ms after exec (the menu active at ${active} ms)"
    rm -rf "$home"
done
rm -rf "$cache"
