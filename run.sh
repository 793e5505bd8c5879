#!/usr/bin/env bash
# Installs what is missing, builds the release game and starts it with the given arguments.
# With no arguments and no display, the game plays its headless demo.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh >&2

build=build-release
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKYRAMP_TESTS=OFF -DSKYRAMP_BENCH=OFF >&2
fi
# Build output goes to standard error; a build with nothing to do prints nothing.
if ! out=$(ninja -C "$build" skyramp 2>&1); then
  printf '%s\n' "$out" >&2
  exit 1
fi
if ! grep -q "no work to do" <<<"$out"; then
  printf '%s\n' "$out" >&2
fi

exec "./$build/skyramp" "$@"
