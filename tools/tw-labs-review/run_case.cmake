# Runs TOOL (a ;-list: an emulator may come first) into the fresh folder OUT
# and checks that it wrote its eight PNG files, then that a missing folder
# argument is a usage error.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND ${TOOL} --out "${OUT}" RESULT_VARIABLE code ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "exit code ${code}, expected 0\nstderr:\n${err}")
endif()
foreach(name cheatsheet-dark cheatsheet-light cheatsheet-light-2x cheatsheet-no-match floater-64
             floater-64-held floater-256-held floater-custom)
  set(file "${OUT}/${name}.png")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "${file} was not written")
  endif()
  file(READ "${file}" head LIMIT 8 HEX)
  if(NOT head STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${file} is not a PNG file")
  endif()
endforeach()
execute_process(COMMAND ${TOOL} --out RESULT_VARIABLE code ERROR_VARIABLE err)
if(NOT code EQUAL 2 OR NOT err MATCHES "^usage:")
  message(FATAL_ERROR "a missing folder gave exit code ${code}, expected 2\nstderr:\n${err}")
endif()
file(REMOVE_RECURSE "${OUT}")
