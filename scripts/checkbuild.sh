# Sourced by setup.sh and fuzz.sh: the one build the test command makes and runs.
# Clang with AddressSanitizer and UndefinedBehaviorSanitizer, every library also
# instrumented for the fuzzer, so the tests and the fuzz targets share one build
# of the tree. The libraries at -O1 under the sanitizers: the tests and the fuzz
# runs take a fraction of an unoptimised build's time; assertions stay on. The
# test code itself at -O0, which compiles in a third of the time.
configure_check_build() {
    # A folder configured with another compiler starts afresh: cmake would drop
    # the options given with the change of compiler.
    if [ -f "$1/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++$' "$1/CMakeCache.txt"; then
        rm -rf "$1/CMakeCache.txt" "$1/CMakeFiles"
    fi
    cmake -S . -B "$1" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DHV_TEST_OPTIONS=-O0 -DHV_SANITIZE=ON -DHV_FUZZ=ON -DHV_BENCH=OFF
}
