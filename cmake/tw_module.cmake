# tw_module(NAME [DEPS module…] [LIBS target…])
#   Builds src/NAME/**.cpp into the static library tw::NAME. DEPS are other
#   modules, checked against the table in module_rules.cmake; LIBS are
#   outside libraries. Sources under src/NAME/detail/ are private to the module.
#   A unit that touches the system has one header and a file per system:
#   *_posix.cpp builds for Linux, *_win32.cpp for Windows (so do tests);
#   src/platform's simulated desktop, *_sim.cpp, is Linux's backend.
#
# tw_test(NAME [SOURCES_UNDER folder] [LIBS target…] [RUN_WITH command…])
#   Builds tests/NAME/**.cpp (or only those under the folder) into one
#   GoogleTest binary linked to tw::NAME: a CTest test per case, or with
#   RUN_WITH one test that runs the whole binary through the command.
#
# tw_bench(NAME [DEPS module…])
#   Builds bench/NAME*.cpp into one Google Benchmark program (the files of
#   this system, as for modules).
#
# tw_host_tool(NAME SOURCES file… [LIBS target…])
#   Builds a program that the build runs to generate sources of a module.
#   SOURCES are relative to the project root; it may include headers of src/
#   and tools/ but links no module (the modules it feeds are built after it).
#   A cross build makes these with the build machine's compiler
#   (cmake/host_tools).

set(TW_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Woverloaded-virtual -Wimplicit-fallthrough)
# On in the presets (and so in CI); off by default, so that a new compiler's
# warning never breaks a user's own build.
option(TW_WERROR "Treat compiler warnings as errors" OFF)
if(TW_WERROR)
  list(APPEND TW_WARNINGS -Werror)
endif()

include("${CMAKE_CURRENT_LIST_DIR}/module_rules.cmake")

# Drops from the list named by `var` the files of the other system.
function(tw_for_this_system var)
  if(WIN32)
    list(FILTER ${var} EXCLUDE REGEX "_(posix|sim)(_test)?\\.cpp$")
  else()
    list(FILTER ${var} EXCLUDE REGEX "_win32(_test)?\\.cpp$")
  endif()
  set(${var} "${${var}}" PARENT_SCOPE)
endfunction()

function(tw_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS" ${ARGN})
  if(NOT DEFINED TW_ALLOWED_${name})
    message(FATAL_ERROR "tw_module: unknown module '${name}'")
  endif()
  tw_module_may_link(${name} allowed)
  foreach(dep IN LISTS ARG_DEPS)
    if(NOT dep IN_LIST allowed)
      message(FATAL_ERROR "tw_module: '${name}' may not use '${dep}'")
    endif()
    if(NOT TARGET tw_${dep})
      message(FATAL_ERROR "tw_module: '${name}' uses '${dep}', which is not built yet")
    endif()
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  tw_for_this_system(sources)
  if(name STREQUAL "app")
    add_executable(tw_app ${sources})
    set_target_properties(tw_app PROPERTIES OUTPUT_NAME tracewhirl
                          RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
  else()
    add_library(tw_${name} STATIC ${sources})
    add_library(tw::${name} ALIAS tw_${name})
  endif()
  set(target tw_${name})
  target_compile_options(${target} PRIVATE ${TW_WARNINGS})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src"
                             "${PROJECT_BINARY_DIR}/generated")
  foreach(dep IN LISTS ARG_DEPS)
    target_link_libraries(${target} PUBLIC tw_${dep})
  endforeach()
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
endfunction()

function(tw_test name)
  cmake_parse_arguments(ARG "" "SOURCES_UNDER" "LIBS;RUN_WITH" ${ARGN})
  set(root "${CMAKE_CURRENT_SOURCE_DIR}")
  if(ARG_SOURCES_UNDER)
    set(root "${root}/${ARG_SOURCES_UNDER}")
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${root}/*.cpp")
  tw_for_this_system(sources)
  add_executable(tw_${name}_tests ${sources})
  target_compile_options(tw_${name}_tests PRIVATE ${TW_WARNINGS})
  target_include_directories(tw_${name}_tests PRIVATE "${PROJECT_SOURCE_DIR}/tests"
                             "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(tw_${name}_tests PRIVATE tw_${name} ${ARG_LIBS} tw_test_support
                        GTest::gmock GTest::gtest_main)
  # Tests run from their own folder so fixtures resolve relative to it.
  target_compile_definitions(tw_${name}_tests PRIVATE
    TW_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    TW_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(ARG_RUN_WITH)
    # One test for the whole binary, run through a command that sets up
    # what all its cases share (a desktop of their own).
    add_test(NAME tw_${name}_tests COMMAND ${ARG_RUN_WITH} "$<TARGET_FILE:tw_${name}_tests>")
    set_tests_properties(tw_${name}_tests PROPERTIES TIMEOUT 600)
  else()
    # Listing the tests may be the first run of a Windows build, which makes
    # the Wine prefix.
    gtest_discover_tests(tw_${name}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
                         PROPERTIES TIMEOUT 120)
  endif()
endfunction()

function(tw_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${name}*.cpp")
  tw_for_this_system(sources)
  add_executable(tw_bench_${name} ${sources})
  target_compile_options(tw_bench_${name} PRIVATE ${TW_WARNINGS})
  target_include_directories(tw_bench_${name} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
  foreach(dep IN LISTS ARG_DEPS)
    target_link_libraries(tw_bench_${name} PRIVATE tw_${dep})
  endforeach()
  target_link_libraries(tw_bench_${name} PRIVATE benchmark::benchmark)
endfunction()

function(tw_host_tool name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(CMAKE_CROSSCOMPILING)
    # Built for the build machine by tw_host_tools_project(); COMMAND and
    # DEPENDS of custom commands take its file through the imported target.
    add_executable(${name} IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES IMPORTED_LOCATION
                          "${PROJECT_BINARY_DIR}/host-tools/${name}")
    set_property(GLOBAL APPEND PROPERTY TW_HOST_TOOLS "${PROJECT_BINARY_DIR}/host-tools/${name}")
    return()
  endif()
  list(TRANSFORM ARG_SOURCES PREPEND "${PROJECT_SOURCE_DIR}/")
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
  target_compile_options(${name} PRIVATE ${TW_WARNINGS})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tools")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()

# In a cross build, builds the host tools declared so far with the build
# machine's own compiler, as a project of their own in host-tools/.
function(tw_host_tools_project)
  if(NOT CMAKE_CROSSCOMPILING)
    return()
  endif()
  get_property(tools GLOBAL PROPERTY TW_HOST_TOOLS)
  include(ExternalProject)
  ExternalProject_Add(tw_host_tools
    SOURCE_DIR "${PROJECT_SOURCE_DIR}/cmake/host_tools"
    BINARY_DIR "${PROJECT_BINARY_DIR}/host-tools"
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release "-DTW_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${tools})
endfunction()
