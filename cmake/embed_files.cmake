# cmake -DOUT=<file.cpp> -DHEADER=<include> -DNAMESPACE=<ns> -DFUNCTION=<name> -DFILES=<a;b;…>
#       -P embed_files.cmake   (FILES may also be separated by "|")
#   Writes a C++ source holding each file's bytes as a char array and defines
#   `std::span<const EmbeddedFile> FUNCTION()` listing {file stem, bytes} in
#   FILES order. HEADER declares EmbeddedFile and FUNCTION.
string(REPLACE "|" ";" FILES "${FILES}")
list(LENGTH FILES count)
if(count EQUAL 0)
  message(FATAL_ERROR "embed_files: no files to embed")
endif()
string(REPEAT "\\\\x[0-9a-f][0-9a-f]" 24 line_pattern)
set(body "")
set(entries "")
set(n 0)
foreach(file IN LISTS FILES)
  get_filename_component(stem "${file}" NAME_WE)
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
  string(REGEX REPLACE "(${line_pattern})" "\\1\"\n    \"" escaped "${escaped}")
  string(APPEND body "constexpr char kFile${n}[] =\n    \"${escaped}\";\n")
  string(APPEND entries "    {\"${stem}\", std::string_view(kFile${n}, ${size})},\n")
  math(EXPR n "${n} + 1")
endforeach()
file(WRITE "${OUT}.tmp"
"// Generated at build time by cmake/embed_files.cmake; do not edit.\n"
"#include \"${HEADER}\"\n\n"
"namespace ${NAMESPACE} {\n\nnamespace {\n\n${body}\n"
"constexpr EmbeddedFile kFiles[] = {\n${entries}};\n\n}  // namespace\n\n"
"std::span<const EmbeddedFile> ${FUNCTION}() { return kFiles; }\n\n"
"}  // namespace ${NAMESPACE}\n")
file(RENAME "${OUT}.tmp" "${OUT}")
