# Runs TOOL (a ;-list: an emulator may come first) into the fresh folder OUT
# and checks its eight PNG files: the buttons at their sides, the light and
# dark cards alike, the card at scale 2 twice as large; then that a missing
# folder argument is a usage error.
include("${CMAKE_CURRENT_LIST_DIR}/../common/png_file.cmake")

file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND ${TOOL} --out "${OUT}" RESULT_VARIABLE code ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "exit code ${code}, expected 0\nstderr:\n${err}")
endif()
foreach(name floater-64 floater-64-held floater-custom)
  tw_expect_png("${OUT}/${name}.png" 64 64)
endforeach()
tw_expect_png("${OUT}/floater-256-held.png" 256 256)
tw_png_size("${OUT}/cheatsheet-dark.png" width height)
tw_expect_png("${OUT}/cheatsheet-light.png" ${width} ${height})
math(EXPR width2 "${width} * 2")
math(EXPR height2 "${height} * 2")
tw_expect_png("${OUT}/cheatsheet-light-2x.png" ${width2} ${height2})
tw_png_size("${OUT}/cheatsheet-no-match.png" width height)
execute_process(COMMAND ${TOOL} --out RESULT_VARIABLE code ERROR_VARIABLE err)
if(NOT code EQUAL 2 OR NOT err MATCHES "^usage:")
  message(FATAL_ERROR "a missing folder gave exit code ${code}, expected 2\nstderr:\n${err}")
endif()
file(REMOVE_RECURSE "${OUT}")
