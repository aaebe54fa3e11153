# Shared build rules: warnings, sanitizers, ccache, layer libraries and test suites.

find_program(HV_CCACHE ccache)
if(HV_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${HV_CCACHE})
endif()

set(HV_WARNINGS -Wall -Wextra -Werror=format-security -Wformat=2)

if(HV_SANITIZE)
    set(HV_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_options(${HV_SANITIZER_FLAGS})
    add_link_options(${HV_SANITIZER_FLAGS})
endif()

# Fuzz builds instrument every library for coverage; the targets add the fuzzer main.
if(HV_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Sources of a layer: every .cpp below its folders except tests and the Qt widget files (*qt.cpp).
function(hv_collect_sources out)
    set(result)
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
        foreach(f IN LISTS found)
            if(f MATCHES "/tests/" OR f MATCHES "qt\\.cpp$")
                continue()
            endif()
            list(APPEND result ${f})
        endforeach()
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

# A layer is a shared library, so that every object file (and so every class and
# error-code registration made before main) stays in the program.
function(hv_layer_library name)
    cmake_parse_arguments(L "" "" "DIRS;LINKS;EXTRA" ${ARGN})
    hv_collect_sources(srcs ${L_DIRS})
    add_library(${name} SHARED ${srcs} ${L_EXTRA})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_LINKS})
    target_compile_options(${name} PRIVATE ${HV_WARNINGS})
    target_precompile_headers(${name} PRIVATE
        <string> <vector> <map> <sstream> <iostream> <cstdio> <cstring> <QtCore/QString>)
endfunction()

# Tests of a folder: tests/test_<group>_*.cpp (or test_<group>.cpp) form one GoogleTest
# executable <group>_tests per group, run as one CTest entry each.
function(hv_test_folder)
    cmake_parse_arguments(T "" "DIR" "LINKS" ${ARGN})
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
        target_link_libraries(${name} PRIVATE hv_test_support ${T_LINKS} GTest::gtest GTest::gmock)
        target_compile_options(${name} PRIVATE ${HV_WARNINGS})
        target_compile_definitions(${name} PRIVATE HV_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/${T_DIR}/data")
        target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <string> <vector> <sstream>)
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "TZ=UTC0")
    endforeach()
endfunction()

# A further CTest entry of a suite: a gtest filter run under a given TZ rule.
function(hv_zone_test name suite filter tz)
    if(TARGET ${suite})
        add_test(NAME ${name} COMMAND ${suite} --gtest_filter=${filter})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "TZ=${tz};HV_ZONE_SUITE=1")
    endif()
endfunction()
