#!/usr/bin/env bash
# Builds the threaded tests under ThreadSanitizer in a folder of their own and
# runs them; any data race or lock-order report fails. Not part of the test
# command: the libraries are built once more, instrumented for threads.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
build=${HV_TSAN_BUILD:-build-tsan}
jobs=${HV_TSAN_JOBS:-$(nproc)}
export CCACHE_BASEDIR="$top"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHV_TSAN=ON -DHV_SANITIZE=OFF -DHV_BENCH=OFF
cmake --build "$build" -j "$jobs" --target calnuttab_tsan_tests
# halt_on_error: the first report fails the run, as the other sanitizers do.
TZ=UTC0 TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$top/scripts/tsan.supp ${TSAN_OPTIONS:-}" \
    "$build/calnuttab_tsan_tests"
