#!/usr/bin/env bash
# Builds the libFuzzer targets in the test command's build (scripts/checkbuild.sh)
# and runs each for a fixed number of runs over its seed corpus (fuzz/corpus/<name>/).
# Any crash, hang or sanitizer report fails.
# The mutations start from a fixed seed (HV_FUZZ_SEED), so a run can be repeated;
# give another seed, or 0 for a fresh one each run, to search further.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
ls fuzz/*.cpp >/dev/null 2>&1 || exit 0

runs=${HV_FUZZ_RUNS:-20000}
# Targets whose every run reads and writes files on disk run a tenth as often.
disk_targets="cloudshare"
seed=${HV_FUZZ_SEED:-1}
build=${HV_FUZZ_BUILD:-build-test}
only=${HV_FUZZ_ONLY:-}
export CCACHE_BASEDIR="$top"
source scripts/checkbuild.sh
configure_check_build "$build"
names=$(cd fuzz && ls *.cpp | sed 's/\.cpp$//')
[ -n "$only" ] && names=$only
cmake --build "$build" -j "$(nproc)" --target $(printf 'fuzz_%s ' $names)

# Each run is single-threaded: as many at once as there are cores.
run_one() {
    local name=$1 corpus="fuzz/corpus/$1" work runs_here=$runs
    case " $disk_targets " in *" $name "*) runs_here=$(((runs + 9) / 10)) ;; esac
    work=$(mktemp -d)
    [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
    if TZ=UTC0 "$build/fuzz/fuzz_$name" -runs="$runs_here" -seed="$seed" -timeout=10 -rss_limit_mb=2048 \
        -max_len=4096 "$work" >"$work.log" 2>&1; then
        echo "fuzz $name: $runs_here runs"
        rm -rf "$work" "$work.log"
    else
        echo "fuzz $name failed:"
        tail -50 "$work.log"
        return 1
    fi
}

failed=0
running=0
for name in $names; do
    if [ "$running" -ge "$(nproc)" ]; then
        wait -n || failed=1
        running=$((running - 1))
    fi
    run_one "$name" &
    running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
done
exit "$failed"
