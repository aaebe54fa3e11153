#!/usr/bin/env bash
# Installs what is missing from Debian's packages, configures and builds.
#   scripts/setup.sh test        sanitizer build of every test and fuzz target (clang),
#                                then runs the tests, then each fuzz target
#   scripts/setup.sh run [args]  optimised build (scripts/optimisedbuild.sh: a training
#                                build runs the benchmarks first), makes the program the
#                                desktop's handler of harvoltprayer:// links, then starts
#                                it with args
#   scripts/setup.sh build       optimised build only
#   scripts/setup.sh screenshots optimised build, then draws docs/screenshots/ on a
#                                virtual X server (what scripts/screenshots.sh runs)
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

packages=(build-essential cmake ninja-build ccache clang libclang-rt-14-dev llvm
          qtbase5-dev qtscript5-dev libqt5networkauth5-dev qtkeychain-qt5-dev gnome-keyring dbus
          libgtest-dev libgmock-dev googletest libbenchmark-dev rapidjson-dev libsqlite3-dev
          fonts-dejavu-core xdg-utils desktop-file-utils tzdata
          python3-html5lib libglib2.0-bin)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
}

export CCACHE_BASEDIR="$top"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
jobs=$(nproc)

# The program's optimised build: debug information, and the optimisation of the
# build the benchmarks measure (Release).
optimised=(build RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O3 -g -DNDEBUG")

mode=${1:-test}
[ $# -gt 0 ] && shift
# The screenshots need an X server, and so does the test of a desktop link
# reaching the running program; starting the program does without one.
[ "$mode" = screenshots ] || [ "$mode" = test ] && packages+=(xvfb xauth)
install_missing

case "$mode" in
    test)
        source scripts/checkbuild.sh
        configure_check_build build-test
        cmake --build build-test -j "$jobs"
        export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
        export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
        ctest --test-dir build-test --output-on-failure -j "$jobs"
        HV_FUZZ_BUILD=build-test scripts/fuzz.sh
        ;;
    build)
        scripts/optimisedbuild.sh "${optimised[@]}"
        ;;
    run)
        scripts/optimisedbuild.sh "${optimised[@]}" -DHV_TESTS=OFF
        scripts/desktopentry.sh build/AppHarvoltPrayer/harvoltprayer
        exec build/AppHarvoltPrayer/harvoltprayer "$@"
        ;;
    screenshots)
        scripts/optimisedbuild.sh "${optimised[@]}" -DHV_TESTS=OFF
        mkdir -p docs/screenshots
        xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" build/screenshots/screenshots docs/screenshots
        echo "Wrote the pictures in docs/screenshots"
        ;;
    *)
        echo "usage: $0 test|build|run|screenshots [program arguments]" >&2
        exit 2
        ;;
esac
