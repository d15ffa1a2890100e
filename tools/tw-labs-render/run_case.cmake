# Runs TOOL (a ;-list: an emulator may come first) for a scene with events,
# the contact sheet and a bubble stack into the fresh folder OUT and checks
# that each is a PNG file, and that a bad event is a usage error.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
set(runs
    "scene|--character|niangao-cat|--event|key:KeyJ:100|--event|hint:→↓:150|--at|300|--out|${OUT}/scene.png"
    "contact|--width|230|--out|${OUT}/contact.png"
    "bubbles|--label|Ctrl+C|--label|Esc:3|--scale|2|--out|${OUT}/bubbles.png")
foreach(run IN LISTS runs)
  string(REPLACE "|" ";" args "${run}")
  execute_process(COMMAND ${TOOL} ${args} RESULT_VARIABLE code ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${args}: exit code ${code}, expected 0\nstderr:\n${err}")
  endif()
endforeach()
foreach(name scene contact bubbles)
  file(READ "${OUT}/${name}.png" head LIMIT 8 HEX)
  if(NOT head STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${name}.png is not a PNG file")
  endif()
endforeach()
execute_process(COMMAND ${TOOL} scene --event "nap:1" --out "${OUT}/bad.png" RESULT_VARIABLE code
                ERROR_VARIABLE err)
if(NOT code EQUAL 2 OR NOT err MATCHES "^usage:")
  message(FATAL_ERROR "a bad event gave exit code ${code}, expected 2\nstderr:\n${err}")
endif()
file(REMOVE_RECURSE "${OUT}")
