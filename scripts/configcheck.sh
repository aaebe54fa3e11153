#!/usr/bin/env bash
# Builds and links the libraries and the program in the configurations a
# developer reaches for beyond the two the test command runs in full (clang
# with the sanitizers, gcc RelWithDebInfo): gcc Debug and clang Release. A
# fault of one configuration shows at its link (a constant used by address
# but never defined links only where the optimiser folds it away), so each is
# compiled without optimisation or debug information, which takes a fraction
# of their full build; assertions are on in Debug, off in Release, as those
# configurations have them.
#   scripts/configcheck.sh [gcc-debug] [clang-release]   (both when none is named)
# The test command runs gcc-debug: clang compiles every file in the sanitizer
# build and gcc every file without assertions in RelWithDebInfo, so clang
# Release adds least for its time.
set -euo pipefail

cd "$(dirname "$0")/.."
jobs=$(nproc)

check() {
    local folder=$1 compiler=$2 type=$3 flags=$4
    cmake -S . -B "$folder" -G Ninja -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE="$type" \
        "-DCMAKE_CXX_FLAGS_${type^^}=$flags" -DHV_TESTS=OFF -DHV_BENCH=OFF >/dev/null
    cmake --build "$folder" -j "$jobs" --target harvoltprayer
    echo "$compiler $type: built and linked"
}

[ $# -gt 0 ] || set -- gcc-debug clang-release
for configuration in "$@"; do
    case "$configuration" in
        gcc-debug) check build-check-gcc-debug g++ Debug "-O0" ;;
        clang-release) check build-check-clang-release clang++ Release "-O0 -DNDEBUG" ;;
        *) echo "usage: $0 [gcc-debug] [clang-release]" >&2; exit 2 ;;
    esac
done
