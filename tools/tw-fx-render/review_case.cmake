# Runs TOOL (a ;-list: an emulator may come first) for the frames kept for
# review: the black hole at 0.2, 1, 2.1 and 3 s and the bomb at 0.4, 1.7,
# 1.95, 2.6 and 4.5 s, each over the sample desktop testdata/sample-desktop.png
# (320 × 180) as its capture, into the fresh folder OUT, which stays. Each
# frame must be a PNG file of that size, and the share of the picture it
# changed must fit what the effect draws at that time.
include("${CMAKE_CURRENT_LIST_DIR}/../common/png_file.cmake")

set(sample "${CMAKE_CURRENT_LIST_DIR}/testdata/sample-desktop.png")
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")

# tw_review(<effect> <t1,t2,...> <t:least:most:low:high>...): renders the
# effect at the times, then checks for each <t> that its frame changed at
# least <least> and at most <most> of the picture's 57600 pixels, by <low>
# to <high> a byte on average (the tool's line for the frame says both).
function(tw_review effect times)
  execute_process(COMMAND ${TOOL} ${effect} 320 180 --at ${times} --capture "${sample}"
                          --out "${OUT}" RESULT_VARIABLE code OUTPUT_VARIABLE out
                          ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${effect}: exit code ${code}, expected 0\nstderr:\n${err}")
  endif()
  foreach(limit ${ARGN})
    string(REPLACE ":" ";" limit "${limit}")
    list(GET limit 0 t)
    list(GET limit 1 least)
    list(GET limit 2 most)
    list(GET limit 3 low)
    list(GET limit 4 high)
    tw_expect_png("${OUT}/${effect}-${t}.png" 320 180)
    if(NOT out MATCHES
       "${effect}-${t}\\.png \\(t = [0-9.]+, ([0-9]+) of 57600 pixels changed, ([0-9.]+) a byte\\)")
      message(FATAL_ERROR "no line for ${effect} at ${t} s\nstdout:\n${out}")
    endif()
    set(changed ${CMAKE_MATCH_1})
    set(by ${CMAKE_MATCH_2})
    if(changed LESS least OR changed GREATER most OR by LESS low OR by GREATER high)
      message(FATAL_ERROR "${effect} at ${t} s changed ${changed} pixels by ${by} a byte, "
                          "expected ${least} to ${most} by ${low} to ${high}")
    endif()
  endforeach()
endfunction()

# The black hole turns the whole picture from the start, floods it at the
# collapse and leaves it nearly as it was at the end of the fade.
tw_review(black_hole 0.2,1,2.1,3 0.200:40000:57600:15:60 1.000:55000:57600:40:255
          2.100:57600:57600:40:255 3.000:0:57600:0:5)
# The thrown bomb covers a small part of the picture; the blast changes all
# of it, the scorch most of it, and the fading frames still all of it.
tw_review(bomb 0.4,1.7,1.95,2.6,4.5 0.400:200:5000:0.2:5 1.700:200:5000:0.1:5
          1.950:57000:57600:30:255 2.600:30000:57600:25:255 4.500:50000:57600:30:255)
file(GLOB written "${OUT}/*")
list(LENGTH written count)
if(NOT count EQUAL 9)
  message(FATAL_ERROR "${count} files written, expected 9")
endif()
