# cmake -DOUT=<file.cpp> -DHEADER=<include> -DNAMESPACE=<ns> -DFUNCTION=<name> -DFILES=<a;b;…>
#       [-DBASE=<folder>] [-DALLOW_EMPTY=ON] -P embed_files.cmake   (FILES may also be separated by "|")
#   Writes a C++ source holding each file's bytes as a char array and defines
#   `std::span<const EmbeddedFile> FUNCTION()` listing {key, bytes} in FILES
#   order. The key is the file's stem, or with BASE its path relative to BASE
#   ("mouse/milk.svg"). HEADER declares EmbeddedFile and FUNCTION. An empty
#   FILES is an error unless ALLOW_EMPTY is set; the list is then empty.
string(REPLACE "|" ";" FILES "${FILES}")
list(LENGTH FILES count)
if(count EQUAL 0 AND NOT ALLOW_EMPTY)
  message(FATAL_ERROR "embed_files: no files to embed")
endif()
string(REPEAT "\\\\x[0-9a-f][0-9a-f]" 24 line_pattern)
set(body "")
set(entries "")
set(n 0)
foreach(file IN LISTS FILES)
  if(DEFINED BASE)
    file(RELATIVE_PATH key "${BASE}" "${file}")
  else()
    get_filename_component(key "${file}" NAME_WE)
  endif()
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
  string(REGEX REPLACE "(${line_pattern})" "\\1\"\n    \"" escaped "${escaped}")
  string(APPEND body "constexpr char kFile${n}[] =\n    \"${escaped}\";\n")
  string(APPEND entries "    {\"${key}\", std::string_view(kFile${n}, ${size})},\n")
  math(EXPR n "${n} + 1")
endforeach()
if(count EQUAL 0)
  set(table "")
  set(result "{}")
else()
  set(table "constexpr EmbeddedFile kFiles[] = {\n${entries}};\n")
  set(result "kFiles")
endif()
file(WRITE "${OUT}.tmp"
"// Generated at build time by cmake/embed_files.cmake; do not edit.\n"
"#include \"${HEADER}\"\n\n"
"namespace ${NAMESPACE} {\n\nnamespace {\n\n${body}\n"
"${table}\n}  // namespace\n\n"
"std::span<const EmbeddedFile> ${FUNCTION}() { return ${result}; }\n\n"
"}  // namespace ${NAMESPACE}\n")
file(RENAME "${OUT}.tmp" "${OUT}")
