# Runs TOOL (a ;-list: an emulator may come first) for three times of the
# crack effect into the fresh folder OUT and checks the three PNG files, that
# a size of 0 is a usage error, and that a capture of another size than the
# canvas is refused (review_case.cmake gives captures that fit).
include("${CMAKE_CURRENT_LIST_DIR}/../common/png_file.cmake")

file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND ${TOOL} crack 1920 1080 --at 0.1,1,2.5 --out "${OUT}"
                RESULT_VARIABLE code ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "exit code ${code}, expected 0\nstderr:\n${err}")
endif()
foreach(t 0.100 1.000 2.500)
  tw_expect_png("${OUT}/crack-${t}.png" 1920 1080)
endforeach()
file(GLOB written "${OUT}/*")
list(LENGTH written count)
if(NOT count EQUAL 3)
  message(FATAL_ERROR "${count} files written, expected 3")
endif()
execute_process(COMMAND ${TOOL} crack 0 1080 --at 1 --out "${OUT}" RESULT_VARIABLE code
                ERROR_VARIABLE err)
if(NOT code EQUAL 2 OR NOT err MATCHES "^usage:")
  message(FATAL_ERROR "a zero width gave exit code ${code}, expected 2\nstderr:\n${err}")
endif()
# A frame of the crack, 1920 × 1080, cannot be the capture of a smaller canvas.
execute_process(COMMAND ${TOOL} bomb 640 360 --at 1 --capture "${OUT}/crack-0.100.png"
                        --out "${OUT}" RESULT_VARIABLE code ERROR_VARIABLE err)
if(NOT code EQUAL 1 OR NOT err MATCHES "the canvas 640x360")
  message(FATAL_ERROR "a capture of the wrong size gave exit code ${code}\nstderr:\n${err}")
endif()
file(REMOVE_RECURSE "${OUT}")
