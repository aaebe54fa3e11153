# Shared build rules: warnings, sanitizers, ccache, layers and test suites.

find_program(HV_CCACHE ccache)
# A build with a training profile compiles without ccache, which cannot tell
# one profile from the next.
if(HV_CCACHE AND NOT (HV_PROFILE_GENERATE OR HV_PROFILE_USE))
    # Without this sloppiness ccache refuses every compile that uses a precompiled
    # header, which is nearly all of them.
    # Without hashing the working folder (which -g would add), checkouts in other
    # folders share hits; CCACHE_BASEDIR makes their paths relative.
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        CCACHE_NOHASHDIR=1 ${HV_CCACHE})
endif()

# Paths inside objects and precompiled headers (debug information, __FILE__) are
# written relative to the checkout, so a clone in another folder gets ccache hits.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=)

# Every library of ours is linked when a program starts, none is loaded later:
# its thread-local data lies in the static block, reached without a call.
add_compile_options(-ftls-model=initial-exec)

set(HV_WARNINGS -Wall -Wextra -Werror=format-security -Wformat=2)

if(HV_SANITIZE)
    set(HV_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_options(${HV_SANITIZER_FLAGS})
    add_link_options(${HV_SANITIZER_FLAGS})
    # Clang puts its sanitizer runtime into programs only, unless it is the shared
    # one: then every library links against it too, and so can be linked with
    # --no-undefined. The runtime lives beside the compiler, so the build's
    # programs are told where.
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        add_link_options(-shared-libsan)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} --print-runtime-dir
            OUTPUT_VARIABLE HV_SANITIZER_RUNTIME_DIR OUTPUT_STRIP_TRAILING_WHITESPACE)
        list(APPEND CMAKE_BUILD_RPATH ${HV_SANITIZER_RUNTIME_DIR})
    endif()
endif()

# The optimised build is fed by a profile of the program at work, which a
# training build of the same sources writes (scripts/optimisedbuild.sh); both
# optimise each library whole at its link. The profile names each object file
# by its path in its build folder, so the two folders' objects match. A
# function the training never ran is optimised as without a profile; one whose
# source changed since the training, or lies in the build folder (Qt's
# meta-object code), has none.
if(HV_PROFILE_GENERATE AND HV_PROFILE_USE)
    message(FATAL_ERROR "HV_PROFILE_GENERATE and HV_PROFILE_USE need separate build folders")
endif()
if(HV_PROFILE_GENERATE OR HV_PROFILE_USE)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        message(FATAL_ERROR "A build with a training profile needs GCC")
    endif()
    add_compile_options(-flto=auto -fprofile-prefix-path=${CMAKE_BINARY_DIR})
    add_link_options(-flto=auto)
    if(HV_PROFILE_GENERATE)
        set(HV_PROFILE_FLAGS -fprofile-generate=${HV_PROFILE_GENERATE} -fprofile-update=single)
    else()
        # Counts taken from threads without atomic updates may disagree a little.
        set(HV_PROFILE_FLAGS -fprofile-use=${HV_PROFILE_USE} -fprofile-partial-training -fprofile-correction
            -Wno-missing-profile -Wno-coverage-mismatch)
    endif()
    add_compile_options(${HV_PROFILE_FLAGS})
    add_link_options(${HV_PROFILE_FLAGS})
endif()

# ThreadSanitizer cannot share a build with AddressSanitizer: it has a build folder of
# its own, in which only the threaded tests' targets are built.
if(HV_TSAN)
    if(HV_SANITIZE)
        message(FATAL_ERROR "HV_TSAN and HV_SANITIZE need separate build folders")
    endif()
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

# Fuzz builds instrument every library for coverage; the targets add the fuzzer main.
if(HV_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
    # How a target gets libFuzzer's main. Beside the shared sanitizer runtime the
    # archive is named as a plain input: "-fsanitize=fuzzer" would put the C++
    # library ahead of the runtime, which must be the first library loaded.
    if(HV_SANITIZE)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER}
            -print-file-name=libclang_rt.fuzzer-${CMAKE_SYSTEM_PROCESSOR}.a
            OUTPUT_VARIABLE HV_FUZZER_LINK OUTPUT_STRIP_TRAILING_WHITESPACE)
    else()
        set(HV_FUZZER_LINK -fsanitize=fuzzer)
    endif()
endif()

# Layers. A layer is an OBJECT library, layer_<name>, of the *.cpp files directly in
# its FOLDERS (not below them) and of the FILES named one by one where a folder's
# files are not all built into the layer (a program's main). A source belongs to one layer only, so nothing compiles
# twice; the check of the layers (tests/layers) compares each layer's sources with
# cmake/layers.txt, so the layer names are the table's.
function(hv_layer name)
    cmake_parse_arguments(L "" "" "FOLDERS;FILES;LINKS" ${ARGN})
    set(srcs)
    foreach(dir IN LISTS L_FOLDERS)
        file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND srcs ${found})
    endforeach()
    foreach(f IN LISTS L_FILES)
        list(APPEND srcs ${CMAKE_SOURCE_DIR}/${f})
    endforeach()
    list(SORT srcs)
    foreach(src IN LISTS srcs)
        file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${src})
        get_property(owner GLOBAL PROPERTY "hv_layer_of:${rel}")
        if(owner)
            message(FATAL_ERROR "${rel} is in layer ${owner} already; it cannot join layer ${name}")
        endif()
        set_property(GLOBAL PROPERTY "hv_layer_of:${rel}" ${name})
        set_property(GLOBAL APPEND PROPERTY HV_LAYER_SOURCES "${name} ${rel}")
    endforeach()
    set_property(GLOBAL APPEND PROPERTY HV_LAYERS ${name})
    add_library(layer_${name} OBJECT ${srcs})
    set_target_properties(layer_${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_include_directories(layer_${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(layer_${name} PUBLIC ${L_LINKS})
    # The layers' own calls to each other bind inside their library (nobody
    # replaces our functions from outside), so they are direct calls, not a jump
    # through the symbol table each.
    target_compile_options(layer_${name} PRIVATE ${HV_WARNINGS} -fno-semantic-interposition)
endfunction()

# A target made of layers: SHARED (so that every object file, and so every class and
# error-code registration made before main, stays in the program) or EXECUTABLE.
# Its users get the layers' include root and links, not their object files. The
# first layer builds the target's precompiled headers (PCH) and the others reuse
# them, so a cold build compiles them once per target.
function(hv_layer_target name kind)
    cmake_parse_arguments(T "" "" "LAYERS;LINKS;PCH" ${ARGN})
    if(kind STREQUAL "EXECUTABLE")
        add_executable(${name})
    else()
        add_library(${name} ${kind})
    endif()
    target_link_libraries(${name} PUBLIC ${T_LINKS})
    if(kind STREQUAL "SHARED")
        target_link_options(${name} PRIVATE -Wl,-Bsymbolic-functions)
        # A call into a layer above leaves a symbol that no library beneath
        # defines: the link fails. Clang's thread sanitizer runtime, and the
        # fuzzer's without a shared sanitizer runtime, come with the program,
        # not with each library, so those builds do without.
        if(NOT (CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND (HV_TSAN OR (HV_FUZZ AND NOT HV_SANITIZE))))
            target_link_options(${name} PRIVATE -Wl,--no-undefined)
        endif()
    endif()
    foreach(layer IN LISTS T_LAYERS)
        target_link_libraries(${name} PUBLIC layer_${layer})
    endforeach()
    target_compile_options(${name} PRIVATE ${HV_WARNINGS})
    if(T_PCH)
        list(POP_FRONT T_LAYERS first)
        target_precompile_headers(layer_${first} PRIVATE ${T_PCH})
        foreach(layer IN LISTS T_LAYERS)
            target_precompile_headers(layer_${layer} REUSE_FROM layer_${first})
        endforeach()
    endif()
endfunction()

# Writes the sources of every layer, one "<layer> <path>" line each, for the check
# of the layers; called once every layer is declared. Every layer's compile then
# waits for the check (tests/layers/layercheck.cpp), so an include of a layer the
# table closes to a file fails the build, not only a test. The checker is a tool
# of the build: no sanitizer or fuzzer instruments it.
function(hv_write_layer_sources path)
    get_property(lines GLOBAL PROPERTY HV_LAYER_SOURCES)
    list(JOIN lines "\n" text)
    file(CONFIGURE OUTPUT ${path} CONTENT "${text}\n" @ONLY)
    add_executable(layercheck ${CMAKE_SOURCE_DIR}/tests/layers/layercheck.cpp)
    set_target_properties(layercheck PROPERTIES COMPILE_OPTIONS "${HV_WARNINGS}" LINK_OPTIONS "")
    add_custom_target(layer_includes
        COMMAND layercheck ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/cmake/layers.txt ${path}
        COMMENT "Checking every include against cmake/layers.txt" VERBATIM)
    get_property(layers GLOBAL PROPERTY HV_LAYERS)
    foreach(layer IN LISTS layers)
        add_dependencies(layer_${layer} layer_includes)
    endforeach()
endfunction()

# Seconds a test suite may run, also under the sanitizers on two cores.
set(HV_TEST_TIMEOUT 900)

# Compile options of the test code alone, after the build's own. The test
# command's build optimises the libraries (-O1, for the tests' and the fuzz
# runs' speed) but not the tests (-O0): a suite's code runs once per case, and
# unoptimised it compiles in a third of the time.
set(HV_TEST_OPTIONS "" CACHE STRING "Compile options of the test code alone")

# One kind of test suites: the precompiled header they share and, where MAIN names
# them, the sources of their own entry (main) and helpers. Both are built once for
# every suite of the kind instead of once per suite (which was a third of a cold
# build). The kind links what its suites link, so the header sees the same
# definitions; its main is taken before the support library's, which the linker
# then leaves out.
function(hv_test_kind name)
    cmake_parse_arguments(K "AUTOMOC" "" "LINKS;HEADERS;MAIN" ${ARGN})
    list(TRANSFORM K_MAIN PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE srcs)
    if(NOT srcs)
        set(srcs ${CMAKE_SOURCE_DIR}/tests/support/pchanchor.cpp)
    endif()
    add_library(${name} OBJECT ${srcs})
    target_link_libraries(${name} PRIVATE hv_test_support ${K_LINKS} GTest::gtest GTest::gmock)
    target_compile_options(${name} PRIVATE ${HV_WARNINGS} ${HV_TEST_OPTIONS})
    target_precompile_headers(${name} PRIVATE ${K_HEADERS})
    set_property(TARGET ${name} PROPERTY HV_TEST_MAIN ${K_MAIN})
    if(K_AUTOMOC)
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
    endif()
endfunction()

# Tests of a folder: tests/test_<group>_*.cpp (or test_<group>.cpp) form one GoogleTest
# executable <group>_tests per group, run as one CTest entry each, of the given KIND.
# AUTOMOC runs moc on the tests' own Qt classes.
function(hv_test_folder)
    cmake_parse_arguments(T "AUTOMOC" "DIR;KIND" "LINKS" ${ARGN})
    get_target_property(kind_main ${T_KIND} HV_TEST_MAIN)
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${T_DIR}/test_*.cpp)
    set(groups)
    foreach(src IN LISTS srcs)
        get_filename_component(base ${src} NAME_WE)
        string(REGEX REPLACE "^test_([a-z0-9]+).*$" "\\1" group ${base})
        list(APPEND groups ${group})
        list(APPEND group_${group} ${src})
    endforeach()
    list(REMOVE_DUPLICATES groups)
    foreach(group IN LISTS groups)
        set(name ${group}_tests)
        add_executable(${name} ${group_${group}})
        if(kind_main)
            target_sources(${name} PRIVATE $<TARGET_OBJECTS:${T_KIND}>)
        endif()
        target_link_libraries(${name} PRIVATE hv_test_support ${T_LINKS} GTest::gtest GTest::gmock)
        target_compile_options(${name} PRIVATE ${HV_WARNINGS} ${HV_TEST_OPTIONS})
        # A suite's files compile a few at a time as one unit: they instantiate the
        # same test and Qt templates, which was most of each file's compile time.
        set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
        # In a unit gcc takes the included test files for headers and warns of every
        # fixture in an anonymous namespace.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
        endif()
        if(T_AUTOMOC)
            set_target_properties(${name} PROPERTIES AUTOMOC ON)
        endif()
        target_compile_definitions(${name} PRIVATE HV_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/${T_DIR}/data")
        target_precompile_headers(${name} REUSE_FROM ${T_KIND})
        # HV_TEST_WRAPPER_<group>: a command the suite runs under (a private session bus).
        if(HV_TEST_WRAPPER_${group})
            add_test(NAME ${name} COMMAND ${HV_TEST_WRAPPER_${group}} $<TARGET_FILE:${name}>)
        else()
            add_test(NAME ${name} COMMAND ${name})
        endif()
        # A suite that hangs (a modal dialog left open, a wait that never ends)
        # fails instead of holding the run.
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "TZ=UTC0" TIMEOUT ${HV_TEST_TIMEOUT})
    endforeach()
endfunction()

# A further CTest entry of a suite: a gtest filter run under a given TZ rule.
function(hv_zone_test name suite filter tz)
    if(TARGET ${suite})
        add_test(NAME ${name} COMMAND ${suite} --gtest_filter=${filter})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "TZ=${tz};HV_ZONE_SUITE=1" TIMEOUT ${HV_TEST_TIMEOUT})
    endif()
endfunction()
