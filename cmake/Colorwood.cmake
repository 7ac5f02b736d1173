# Shared build settings and helper functions for every Colorwood target.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

add_library(colorwood_options INTERFACE)
target_compile_options(colorwood_options INTERFACE -Wall -Wextra)
if(COLORWOOD_WERROR)
  target_compile_options(colorwood_options INTERFACE -Werror)
endif()
if(COLORWOOD_HEAVY_CHECKS)
  target_compile_definitions(colorwood_options INTERFACE COLORWOOD_HEAVY_CHECKS=1)
endif()
if(COLORWOOD_SANITIZE)
  target_compile_options(colorwood_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(colorwood_options INTERFACE -fsanitize=address,undefined)
endif()

# colorwood_library(NAME SOURCES ... [DEPS ...] [PUBLIC_DEPS ...])
# A static library whose include root is the repository root, so code includes
# "platform/core/GameObject.h", "drawing_lib/FloodFill.h" and so on.
function(colorwood_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC colorwood_options ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS})
endfunction()

# colorwood_test(NAME SOURCES ... DEPS ... [LABELS ...])
# A GoogleTest program; each TEST becomes its own CTest case.
function(colorwood_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE colorwood_options ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  # The code under test is built as the configuration says; the tests themselves need no more
  # than -O1, which builds them much faster than -O3.
  if(CMAKE_BUILD_TYPE STREQUAL "Release")
    target_compile_options(${name} PRIVATE -O1)
  elseif(COLORWOOD_SANITIZE)
    # Under the sanitizers the tests' own code is built unoptimised, in half the time; the code
    # under test stays as configured and is checked as before.
    target_compile_options(${name} PRIVATE -O0)
  endif()
  set(properties TIMEOUT 300)
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ${properties})
endfunction()

if(COLORWOOD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
