#!/usr/bin/env bash
# Installs what is missing from Debian's packages, configures and builds.
#   scripts/setup.sh run [args]  the program's build (gcc, RelWithDebInfo), installed
#                                into ~/.local, made the desktop's handler of
#                                harvoltprayer:// links, then started with args
#   scripts/setup.sh build       the program's build only
#   scripts/setup.sh test        sanitizer build of every test and fuzz target (clang),
#                                runs the tests and each fuzz target; then the program's
#                                build with the suites of its main road and the test of
#                                its install; then a link check of the gcc Debug
#                                configuration (scripts/configcheck.sh)
#   scripts/setup.sh screenshots the program's build, then draws docs/screenshots/ on a
#                                virtual X server (what scripts/screenshots.sh runs)
# The profile-guided build, for benchmarks and packaging, is a script of its own:
# scripts/optimisedbuild.sh (its packages: scripts/setup.sh bench).
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

# What the program's build needs; each mode adds its own.
packages=(build-essential cmake ninja-build ccache
          qtbase5-dev qtscript5-dev libqt5networkauth5-dev qtkeychain-qt5-dev gnome-keyring dbus
          fonts-dejavu-core xdg-utils desktop-file-utils)
test_packages=(clang libclang-rt-14-dev llvm libgtest-dev libgmock-dev googletest tzdata
               python3-html5lib libglib2.0-bin appstream xvfb xauth)
bench_packages=(libbenchmark-dev rapidjson-dev libsqlite3-dev)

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

# The program's build as users get it: gcc, optimised with debug information,
# neither tests nor benchmarks. The test command builds the same options with
# the tests on, in a folder of its own.
program_options=(-G Ninja -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHV_BENCH=OFF)
program_build() {
    cmake -S . -B build "${program_options[@]}" -DHV_TESTS=OFF
    cmake --build build -j "$jobs"
}

# The suites of the program's main road, run on the program's build too: the
# database and its journal, the prayer domain, the prayer windows, the program;
# then the test of its install, which installs that build.
main_road=(db file save session record journal prayer prayermgr praylists ptype schedule
           praying prayerview prayeredit prayerlist app mainroad prayerapp prayermain prayerroad)
# Debug information does not change the code gcc makes, so the tests' build
# leaves it out: it compiles in less time and runs the code users run.
main_road_test() {
    cmake -S . -B build-gcc "${program_options[@]}" -DHV_TESTS=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG"
    cmake --build build-gcc -j "$jobs" --target harvoltprayer "${main_road[@]/%/_tests}"
    local names
    names=$(IFS='|'; echo "${main_road[*]}")
    ctest --test-dir build-gcc --output-on-failure -j "$jobs" -R "^(${names}|install)_tests\$"
}

mode=${1:-test}
[ $# -gt 0 ] && shift
case "$mode" in
    test) packages+=("${test_packages[@]}") ;;
    # The screenshots need an X server.
    screenshots) packages+=(xvfb xauth) ;;
    bench) packages+=("${bench_packages[@]}") ;;
esac
install_missing

case "$mode" in
    test)
        source scripts/checkbuild.sh
        configure_check_build build-test
        cmake --build build-test -j "$jobs"
        (
            export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
            export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
            ctest --test-dir build-test --output-on-failure -j "$jobs"
            HV_FUZZ_BUILD=build-test scripts/fuzz.sh
        )
        main_road_test
        scripts/configcheck.sh gcc-debug
        ;;
    build)
        program_build
        ;;
    run)
        program_build
        cmake --install build --prefix "$HOME/.local"
        scripts/desktopentry.sh "$HOME/.local/bin/harvoltprayer"
        exec "$HOME/.local/bin/harvoltprayer" "$@"
        ;;
    screenshots)
        program_build
        mkdir -p docs/screenshots
        xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96" build/screenshots/screenshots docs/screenshots
        echo "Wrote the pictures in docs/screenshots"
        ;;
    bench)
        echo "The benchmarks' packages are installed: scripts/optimisedbuild.sh FOLDER BUILD_TYPE builds them"
        ;;
    *)
        echo "usage: $0 test|build|run|screenshots|bench [program arguments]" >&2
        exit 2
        ;;
esac
