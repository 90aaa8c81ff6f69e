include(GoogleTest)

# A library takes every source file of its folders, except the "_test.cpp" files, which go to the test program,
# the "Main.cpp" files, which start programs, and the "_fuzz.cpp" and "_fuzz.h" files, which make fuzz targets.
# TIER is what the code may use: plain (no Qt), qt (Qt without widgets) or widgets.

function(halvern_glob out)
    cmake_parse_arguments(ARG "TESTS" "" "FOLDERS" ${ARGN})
    if(NOT ARG_FOLDERS)
        set(ARG_FOLDERS .)
    endif()
    set(files)
    foreach(folder ${ARG_FOLDERS})
        file(GLOB found CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
        list(APPEND files ${found})
    endforeach()
    if(ARG_TESTS)
        list(FILTER files INCLUDE REGEX "_test\\.(cpp|h)$")
    else()
        list(FILTER files EXCLUDE REGEX "(_test\\.(cpp|h)|Main\\.cpp|_fuzz\\.(cpp|h))$")
    endif()
    set(${out} ${files} PARENT_SCOPE)
endfunction()

function(halvern_use_tier target tier header)
    target_link_libraries(${target} PUBLIC tier_${tier})
    target_precompile_headers(${target} REUSE_FROM ${header})
endfunction()

# halvern_library(name TIER tier [FOLDERS folder...] [LINK library...])
function(halvern_library name)
    cmake_parse_arguments(ARG "" "TIER" "FOLDERS;LINK" ${ARGN})
    halvern_glob(sources FOLDERS ${ARG_FOLDERS})
    add_library(${name} STATIC ${sources} ${PROJECT_BINARY_DIR}/empty.cpp)
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
    halvern_use_tier(${name} ${ARG_TIER} pch_${ARG_TIER})
    if(NOT ARG_TIER STREQUAL "plain")
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
        # moc runs again when a CMake file changes, but not when a glob finds a new header. So list them in one.
        file(CONFIGURE OUTPUT ${name}_sources.cmake CONTENT "# ${sources}\n")
        include(${CMAKE_CURRENT_BINARY_DIR}/${name}_sources.cmake)
    endif()
endfunction()

# halvern_tests(name LABEL label TIER tier [XVFB] [FOLDERS folder... | SOURCES file...] [LINK library...]
#               [NEEDS program...])
# XVFB runs the whole program as one test on a private X server, for code that needs OpenGL.
function(halvern_tests name)
    cmake_parse_arguments(ARG "XVFB" "LABEL;TIER" "FOLDERS;SOURCES;LINK;NEEDS" ${ARGN})
    if(NOT ARG_SOURCES)
        halvern_glob(ARG_SOURCES TESTS FOLDERS ${ARG_FOLDERS})
    endif()
    if(NOT ARG_SOURCES)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE test_main_${ARG_TIER} ${ARG_LINK})
    halvern_use_tier(${name} ${ARG_TIER} pch_${ARG_TIER}_test)
    if(ARG_NEEDS)
        add_dependencies(${name} ${ARG_NEEDS})
    endif()
    if(ARG_XVFB)
        add_test(NAME ${name} COMMAND xvfb-run -a -s "-screen 0 1600x1000x24" $<TARGET_FILE:${name}>)
        set_tests_properties(${name} PROPERTIES LABELS ${ARG_LABEL} TIMEOUT 900 RESOURCE_LOCK xvfb
            ENVIRONMENT "HALVERN_TEST_PLATFORM=xcb;LIBGL_ALWAYS_SOFTWARE=1")
    else()
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
            PROPERTIES LABELS ${ARG_LABEL} TIMEOUT 300)
    endif()
endfunction()

# halvern_benchmark(Name TIER tier [LINK library...] [NEEDS program...]) builds Name.cpp. Each is a program of its
# own, so that its peak memory is its own.
function(halvern_benchmark name)
    cmake_parse_arguments(ARG "" "TIER" "LINK;NEEDS" ${ARGN})
    add_executable(${name}_bench ${name}.cpp)
    target_link_libraries(${name}_bench PRIVATE bench_main_${ARG_TIER} ${ARG_LINK})
    halvern_use_tier(${name}_bench ${ARG_TIER} pch_${ARG_TIER})
    if(ARG_NEEDS)
        add_dependencies(${name}_bench ${ARG_NEEDS})
    endif()
    add_dependencies(benchmarks ${name}_bench)
endfunction()

# halvern_fuzz_target(Name SOURCES file... [LINK library...]) builds Name_fuzz, a libFuzzer program, when HALVERN_FUZZ
# is on (the "fuzz" preset: clang with the address and undefined-behaviour sanitizers, and coverage in every library).
function(halvern_fuzz_target name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
    if(NOT HALVERN_FUZZ)
        return()
    endif()
    add_executable(${name}_fuzz ${ARG_SOURCES})
    target_compile_options(${name}_fuzz PRIVATE -fsanitize=fuzzer)
    target_link_options(${name}_fuzz PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name}_fuzz PRIVATE ${ARG_LINK})
endfunction()
