set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_CXX_FLAGS_SANITIZE "-O1 -g1 -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS")

include_directories(${PROJECT_SOURCE_DIR})

# Fused multiply-add would make predictions differ between processors. Qt needs position-independent callers.
add_compile_options(-Wall -Wextra -ffp-contract=off -fPIC -pthread)
# GCC 12 reports overlapping copies inside std::string's operator+ that cannot happen (GCC bug 105329).
add_compile_options($<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
if(HALVERN_WERROR)
    add_compile_options(-Werror)
endif()
if(HALVERN_SANITIZERS)
    add_compile_options(-fsanitize=${HALVERN_SANITIZERS} -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${HALVERN_SANITIZERS})
endif()
if(HALVERN_FUZZ)
    # Coverage marks in all our code, so that libFuzzer steers by what each input reaches in the libraries too.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    # Without these settings ccache would skip every file that uses a precompiled header.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

find_program(MOLD mold)
if(MOLD AND NOT HALVERN_SANITIZERS)
    add_link_options(-fuse-ld=mold)
endif()
