# Runs TOOL (a ;-list: an emulator may come first) into OUT and checks that
# it gives the committed document EXPECT byte for byte.
execute_process(COMMAND ${TOOL} "${OUT}" RESULT_VARIABLE code ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "exit code ${code}, expected 0\nstderr:\n${err}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}" "${EXPECT}"
                RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "${EXPECT} is not what tw-labs-layouts writes: run it and commit ${OUT}")
endif()
