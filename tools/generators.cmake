# Host tools run during the build to generate module sources (tw_host_tool in
# cmake/tw_module.cmake). Included before src/; developer tools are in
# tools/CMakeLists.txt.

# core/cheatsheet's pinyin table, from Debian's unicode-data.
tw_host_tool(tw_pinyin_table_gen SOURCES tools/pinyin_table_gen/pinyin_table_gen.cpp
             tools/common/generated_file.cpp LIBS BZip2::BZip2 fmt::fmt)

# core/text's lower-case mappings, casing classes and White_Space set, from
# Debian's unicode-data.
tw_host_tool(tw_unicode_table_gen SOURCES tools/unicode_table_gen/unicode_table_gen.cpp
             tools/common/generated_file.cpp LIBS fmt::fmt)

# settings/context's embedded interface files, from an interface build folder.
tw_host_tool(tw_embed_ui SOURCES tools/embed_ui/embed_ui.cpp tools/common/generated_file.cpp
             LIBS Brotli::enc Sodium::Sodium fmt::fmt)
