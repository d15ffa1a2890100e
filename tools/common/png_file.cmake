# tw_png_size(<file> <width-var> <height-var>): stops the script unless
# <file> exists and starts as a PNG file does; sets the variables to the size
# its header gives. For the tools' run_case scripts (cmake -P).
function(tw_png_size file width_var height_var)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "${file} was not written")
  endif()
  # Signature, then the IHDR chunk's length, type, width and height.
  file(READ "${file}" head LIMIT 24 HEX)
  string(LENGTH "${head}" length)
  if(length LESS 48)
    message(FATAL_ERROR "${file} is not a PNG file")
  endif()
  string(SUBSTRING "${head}" 0 16 signature)
  string(SUBSTRING "${head}" 24 8 chunk)
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT chunk STREQUAL "49484452")
    message(FATAL_ERROR "${file} is not a PNG file")
  endif()
  string(SUBSTRING "${head}" 32 8 width)
  string(SUBSTRING "${head}" 40 8 height)
  math(EXPR width "0x${width}")
  math(EXPR height "0x${height}")
  set(${width_var} ${width} PARENT_SCOPE)
  set(${height_var} ${height} PARENT_SCOPE)
endfunction()

# tw_expect_png(<file> <width> <height>): stops the script unless <file> is a
# PNG file of that size.
function(tw_expect_png file width height)
  tw_png_size("${file}" w h)
  if(NOT w EQUAL width OR NOT h EQUAL height)
    message(FATAL_ERROR "${file} is ${w}x${h}, expected ${width}x${height}")
  endif()
endfunction()
