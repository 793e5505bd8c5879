#!/usr/bin/env bash
# Memory of one windowed run that plays a few seconds of each of the ten levels from the menu and
# goes back to the menu after each: the resident set (and its peak) in the menu after every level,
# and while driving. Flat memory means the figures after level 10 stay near those after level 1.
# Usage: scripts/measure-level-memory.sh [levels]   (SKYRAMP=path/to/skyramp picks the binary)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/measure-common.sh
levels=${1:-10}
home=$(measure_home)
XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache \
    "${XVFB[@]}" bash -c '
    source scripts/measure-common.sh 2>/dev/null
    coproc GAME { exec "$0" --profile "$1/data/profile.db" --script - 2>"$1/log"; }
    pid=$GAME_PID
    ask() { echo "$1" >&"${GAME[1]}"; read -r answer <&"${GAME[0]}"; [[ -z ${VERBOSE:-} ]] || echo "$1 -> $answer" >&2; }
    # Clicks a widget once it is shown (panels slide in over a few frames).
    press() {
        for _ in $(seq 40); do
            ask "active $1"
            [[ $answer == *"\"result\":true"* ]] && break
            ask "seconds 0.25"
        done
        ask "seconds 0.5"
        ask "click $1"
    }
    ask "set levels int 10"
    ask "set coins int 100000"
    ask "waitscene 1 60"
    ask "seconds 2"
    echo "menu at start: RSS $(rss_mb $pid) MB, peak $(hwm_mb $pid) MB"
    for ((n = 1; n <= $2; ++n)); do
        press MainMenu/Home/Play
        press MainMenu/Showroom/Select
        press MainMenu/Mode/Career
        press MainMenu/LevelMap/Level$n
        ask "waitscene 2 60"
        case $answer in *"\"ok\":false"*|*error*) echo "level $n did not start: $answer"; break ;; esac
        ask "frames 1"; ask "call GamePlay.skip"; ask "drive auto"; ask "seconds 4"
        driving=$(rss_mb $pid)
        ask "call GamePlay.Menu"
        ask "waitscene 1 60"
        ask "seconds 2"
        echo "after level $n: driving RSS $driving MB; back in the menu RSS $(rss_mb $pid) MB, peak $(hwm_mb $pid) MB"
    done
    ask "quit"
    wait $pid 2>/dev/null || true
    grep "kept on the GPU" "$1/log" || true' "$SKYRAMP" "$home" "$levels"
rm -rf "$home"
