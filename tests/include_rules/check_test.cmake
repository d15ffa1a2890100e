# cmake -P tests/include_rules/check_test.cmake
#
# Runs the include check on tree/, a small src/ with known faults beside
# includes that are allowed: it must fail and name exactly these lines.
cmake_minimum_required(VERSION 3.25)

set(expected
    "src/core/base/clock.h:5: #include \"platform/window/window.h\": core may not use platform"
    "src/core/base/clock.h:7: #include \"../../platform/window/window.h\": core may not use platform"
    "src/core/base/text.h:5: #include \"core/os/log/detail/file.h\": a detail/ header is private to core/os/log"
    "src/engine/state.h:2: #include \"win/start.h\": engine may not use win"
    "src/labs/pet/pet.cpp:3: #include \"platform/window/window.h\": labs may not use platform"
    "src/labs/pet/pet.cpp:4: #include \"labs/win/view.h\": labs may not use labs/win"
    "src/platform/window/window.h:3: #include \"engine/state.h\": platform may not use engine"
    "src/stray/stray.h:1: lies in no module of cmake/module_rules.cmake"
    "src/win/start.cpp:4: #include \"platform/detail/state.h\": a detail/ header is private to platform")

execute_process(
  COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${CMAKE_CURRENT_LIST_DIR}/tree"
          -P "${CMAKE_CURRENT_LIST_DIR}/../../cmake/check_includes.cmake"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
string(REGEX MATCHALL "src/[^\n]*:[0-9]+: [^\n]*" reported "${output}")
if(status EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with faults:\n${output}")
endif()
if(NOT reported STREQUAL expected)
  list(JOIN expected "\n" expected_text)
  message(FATAL_ERROR "expected these faults:\n${expected_text}\nthe check said:\n${output}")
endif()
