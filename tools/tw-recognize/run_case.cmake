# Runs TOOL (a ;-list: an emulator may come first) with the ;-list ARGS and
# checks its exit code (EXPECT_EXIT) and, when given, its standard output and
# error against files (EXPECT_STDOUT, EXPECT_STDERR) or its standard error
# against a regular expression (EXPECT_STDERR_MATCH). With DECIMALS=12,
# numbers are compared to 12 decimals: scores come out of the system's own
# sin, cos, atan2 and acos, whose last bits differ between C libraries.
function(cut_decimals var)
  if(DEFINED DECIMALS)
    string(REPEAT "[0-9]" ${DECIMALS} digits)
    string(REGEX REPLACE "(\\.${digits})[0-9]+" "\\1" text "${${var}}")
    set(${var} "${text}" PARENT_SCOPE)
  endif()
endfunction()

execute_process(COMMAND ${TOOL} ${ARGS} RESULT_VARIABLE code OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT code STREQUAL EXPECT_EXIT)
  message(FATAL_ERROR "exit code ${code}, expected ${EXPECT_EXIT}\nstderr:\n${err}")
endif()
if(DEFINED EXPECT_STDOUT)
  file(READ ${EXPECT_STDOUT} want)
  cut_decimals(out)
  cut_decimals(want)
  if(NOT out STREQUAL want)
    message(FATAL_ERROR "standard output differs from ${EXPECT_STDOUT}:\n${out}")
  endif()
endif()
if(DEFINED EXPECT_STDERR)
  file(READ ${EXPECT_STDERR} want)
  # The error file names its paths relative to the test data folder.
  get_filename_component(dir ${EXPECT_STDERR} DIRECTORY)
  string(REPLACE "${dir}/" "" err "${err}")
  if(NOT err STREQUAL want)
    message(FATAL_ERROR "standard error differs from ${EXPECT_STDERR}:\n${err}")
  endif()
endif()
if(DEFINED EXPECT_STDERR_MATCH AND NOT err MATCHES "${EXPECT_STDERR_MATCH}")
  message(FATAL_ERROR "standard error does not match ${EXPECT_STDERR_MATCH}:\n${err}")
endif()
