#!/usr/bin/env bash
# The profile-guided build, for benchmarking and packaging (opt-in: the
# program's own build, scripts/setup.sh run, trains nothing):
#   scripts/optimisedbuild.sh FOLDER BUILD_TYPE [cmake options]
# A training build of the same sources (FOLDER-train) runs the benchmarks'
# workloads, a user's prayer file among them, and the build in FOLDER is
# optimised with the profile they leave. The training runs again only when its
# build changed.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

folder=$1
type=$2
shift 2
train=$(realpath -m "$folder-train")
profile=$train/profile
jobs=$(nproc)

# Short runs of every benchmark but the largest sizes: the profile needs the
# paths they take, not steady figures. They run in the training folder, where
# the benchmarks make their files.
run_training() {
    local program
    for program in "$train"/bench/bench_*; do
        echo "Training: $(basename "$program")"
        if ! (cd "$train" && TZ=UTC0 QT_QPA_PLATFORM=offscreen "$program" --benchmark_min_time=0.05 \
                  --benchmark_filter='-[/:]100000' >/dev/null 2>training.log); then
            cat "$train/training.log" >&2
            return 1
        fi
    done
}

cmake -S . -B "$train" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" -DHV_TESTS=OFF -DHV_BENCH=ON \
      -DHV_PROFILE_USE= -DHV_PROFILE_GENERATE="$profile"
cmake --build "$train" -j "$jobs"
if [ ! -f "$profile/trained" ] ||
   [ -n "$(find "$train" -newer "$profile/trained" -type f \( -name '*.so' -o -name 'bench_*' \) -print -quit)" ]; then
    rm -rf "$profile"
    mkdir -p "$profile"
    run_training
    touch "$profile/trained"
fi

cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" -DHV_PROFILE_GENERATE= -DHV_PROFILE_USE="$profile"
cmake --build "$folder" -j "$jobs"
