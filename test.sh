#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, then the same tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer, then once more built with clang.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

jobs=$(nproc)

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  ninja -C "$dir"
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 900)
}

echo "== tests ==" >&2
run_suite build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo

echo "== tests under ASan and UBSan ==" >&2
# Mesa's software GL driver keeps allocations for the life of the process; leaks are checked
# in the engine's own code by the non-windowed tests, so only the driver's are suppressed.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp}"
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DSKYRAMP_SANITIZE=ON -DSKYRAMP_BENCH=OFF

echo "== tests built with clang ==" >&2
# The game must build with both of Debian's compilers. Without the sanitizers the suite runs in about
# half a minute with four jobs, so all of it runs; building is the longer part.
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS
run_suite build-clang -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DSKYRAMP_BENCH=OFF

echo "== all tests passed ==" >&2
