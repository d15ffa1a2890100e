# Imported targets for the libraries the modules link. Headers from these
# come in as SYSTEM so our warning flags do not apply to them.
#
# Linux: Debian's packages. Windows: header-only libraries from Debian's
# headers, GoogleTest from Debian's sources, zlib from Debian's MinGW package,
# and the rest built for the target from Debian's source packages
# (scripts/deps/windows-lib.sh).
find_package(Threads REQUIRED)

if(NOT WIN32)
  find_package(PkgConfig REQUIRED)
  find_package(fmt REQUIRED)
  find_package(nlohmann_json 3 REQUIRED)
  find_package(ZLIB REQUIRED)
  find_package(PNG REQUIRED)
  pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
  add_library(Sodium::Sodium ALIAS PkgConfig::SODIUM)
  pkg_check_modules(RE2 REQUIRED IMPORTED_TARGET re2)
  add_library(re2::re2 ALIAS PkgConfig::RE2)
  pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
  pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
  # Only the labs tests: a second SVG renderer to hold our own reader's pixels against.
  pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
  # The labs' vector drawing.
  pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
  add_library(Cairo::Cairo ALIAS PkgConfig::CAIRO)
  # Lua as C++: an error raised through our frames unwinds them.
  pkg_check_modules(LUACXX REQUIRED IMPORTED_TARGET lua5.4-c++)
  add_library(Lua::Lua ALIAS PkgConfig::LUACXX)
  find_package(BZip2 REQUIRED)
  # The settings window's embedded files (decoder) and tools/embed_ui (encoder).
  pkg_check_modules(BROTLIDEC REQUIRED IMPORTED_TARGET libbrotlidec)
  add_library(Brotli::dec ALIAS PkgConfig::BROTLIDEC)
  pkg_check_modules(BROTLIENC REQUIRED IMPORTED_TARGET libbrotlienc)
  add_library(Brotli::enc ALIAS PkgConfig::BROTLIENC)
  # The settings window's loopback server.
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  add_library(httplib::httplib ALIAS PkgConfig::HTTPLIB)
  if(TW_BUILD_TESTS)
    find_package(GTest REQUIRED)
    # Only the tests link ICU: they compare core/text's generated tables with
    # it and check the translation tables' scripts (i18n: its transliterators).
    find_package(ICU REQUIRED COMPONENTS uc i18n)
    # One core test runs the Lua the importers write through Lua itself.
    pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.4)
  endif()
  if(TW_BUILD_BENCH)
    find_package(benchmark REQUIRED)
  endif()
  return()
endif()

# The headers of the header-only libraries, each linked into a folder of its
# own so the cross compiler never sees the rest of the host's /usr/include.
function(tw_debian_headers target)
  cmake_parse_arguments(ARG "" "" "DIRS;DEFINES" ${ARGN})
  set(dir "${PROJECT_BINARY_DIR}/debian-include/${target}")
  foreach(sub IN LISTS ARG_DIRS)
    if(NOT EXISTS "/usr/include/${sub}")
      message(FATAL_ERROR "/usr/include/${sub} is missing (scripts/deps.sh installs its package)")
    endif()
    file(MAKE_DIRECTORY "${dir}")
    file(CREATE_LINK "/usr/include/${sub}" "${dir}/${sub}" SYMBOLIC)
  endforeach()
  add_library(${target} INTERFACE IMPORTED)
  target_include_directories(${target} SYSTEM INTERFACE "${dir}")
  target_compile_definitions(${target} INTERFACE ${ARG_DEFINES})
endfunction()
tw_debian_headers(fmt::fmt DIRS fmt DEFINES FMT_HEADER_ONLY=1)
tw_debian_headers(nlohmann_json::nlohmann_json DIRS nlohmann)


# The install folder of a library built for the target from its Debian source
# package, built on first use into the cache outside the source tree.
function(tw_windows_lib package out_var)
  execute_process(COMMAND "${PROJECT_SOURCE_DIR}/scripts/deps/windows-lib.sh" ${package}
                  OUTPUT_VARIABLE prefix OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "The Windows build of ${package} is not available (see the message above)")
  endif()
  set(${out_var} "${prefix}" PARENT_SCOPE)
endfunction()

# Debian ships the library compiled; Windows takes its source's single header.
tw_windows_lib(cpp-httplib httplib_prefix)
add_library(httplib::httplib INTERFACE IMPORTED)
target_include_directories(httplib::httplib SYSTEM INTERFACE "${httplib_prefix}/include")
target_link_libraries(httplib::httplib INTERFACE ws2_32)

tw_windows_lib(brotli brotli_prefix)
add_library(Brotli::common STATIC IMPORTED)
set_target_properties(Brotli::common PROPERTIES
                      IMPORTED_LOCATION "${brotli_prefix}/lib/libbrotlicommon-static.a")
add_library(Brotli::dec STATIC IMPORTED)
set_target_properties(Brotli::dec PROPERTIES
                      IMPORTED_LOCATION "${brotli_prefix}/lib/libbrotlidec-static.a")
target_include_directories(Brotli::dec SYSTEM INTERFACE "${brotli_prefix}/include")
target_link_libraries(Brotli::dec INTERFACE Brotli::common)
add_library(Brotli::enc STATIC IMPORTED)
set_target_properties(Brotli::enc PROPERTIES
                      IMPORTED_LOCATION "${brotli_prefix}/lib/libbrotlienc-static.a")
target_include_directories(Brotli::enc SYSTEM INTERFACE "${brotli_prefix}/include")
target_link_libraries(Brotli::enc INTERFACE Brotli::common)

tw_windows_lib(libsodium sodium_prefix)
add_library(Sodium::Sodium STATIC IMPORTED)
set_target_properties(Sodium::Sodium PROPERTIES IMPORTED_LOCATION "${sodium_prefix}/lib/libsodium.a")
target_include_directories(Sodium::Sodium SYSTEM INTERFACE "${sodium_prefix}/include")
target_compile_definitions(Sodium::Sodium INTERFACE SODIUM_STATIC)
# randombytes reads the system's random source through RtlGenRandom.
target_link_libraries(Sodium::Sodium INTERFACE advapi32)

# zlib from Debian's MinGW package (libz-mingw-w64-dev), the static archive:
# the program needs only the system's own DLLs.
set(zlib_root "/usr/${TW_MINGW_TRIPLE}")
if(NOT EXISTS "${zlib_root}/lib/libz.a")
  message(FATAL_ERROR "${zlib_root}/lib/libz.a is missing: install the package libz-mingw-w64-dev "
                      "(scripts/deps.sh does)")
endif()
add_library(ZLIB::ZLIB STATIC IMPORTED)
set_target_properties(ZLIB::ZLIB PROPERTIES IMPORTED_LOCATION "${zlib_root}/lib/libz.a")
target_include_directories(ZLIB::ZLIB SYSTEM INTERFACE "${zlib_root}/include")

tw_windows_lib(libpng1.6 png_prefix)
add_library(PNG::PNG STATIC IMPORTED)
set_target_properties(PNG::PNG PROPERTIES IMPORTED_LOCATION "${png_prefix}/lib/libpng16.a")
target_include_directories(PNG::PNG SYSTEM INTERFACE "${png_prefix}/include")
target_link_libraries(PNG::PNG INTERFACE ZLIB::ZLIB)

tw_windows_lib(re2 re2_prefix)
add_library(re2::re2 STATIC IMPORTED)
set_target_properties(re2::re2 PROPERTIES IMPORTED_LOCATION "${re2_prefix}/lib/libre2.a")
target_include_directories(re2::re2 SYSTEM INTERFACE "${re2_prefix}/include")
target_link_libraries(re2::re2 INTERFACE Threads::Threads)

# The labs' vector drawing: cairo's image surfaces over pixman, both static.
tw_windows_lib(pixman pixman_prefix)
add_library(Pixman::Pixman STATIC IMPORTED)
set_target_properties(Pixman::Pixman PROPERTIES IMPORTED_LOCATION
                                                "${pixman_prefix}/lib/libpixman-1.a")
tw_windows_lib(cairo cairo_prefix)
add_library(Cairo::Cairo STATIC IMPORTED)
set_target_properties(Cairo::Cairo PROPERTIES IMPORTED_LOCATION "${cairo_prefix}/lib/libcairo.a")
target_include_directories(Cairo::Cairo SYSTEM INTERFACE "${cairo_prefix}/include/cairo")
target_compile_definitions(Cairo::Cairo INTERFACE CAIRO_WIN32_STATIC_BUILD)
# Its build checks buffer sizes (_FORTIFY_SOURCE), which MinGW keeps in libssp.
target_link_libraries(Cairo::Cairo INTERFACE Pixman::Pixman gdi32 msimg32 ssp)

# Debian's C++ build of Lua, compiled for the target as its package does.
tw_windows_lib(lua5.4 lua_prefix)
add_library(Lua::Lua STATIC IMPORTED)
set_target_properties(Lua::Lua PROPERTIES IMPORTED_LOCATION "${lua_prefix}/lib/liblua5.4-c++.a")
target_include_directories(Lua::Lua SYSTEM INTERFACE "${lua_prefix}/include")

if(TW_BUILD_TESTS)
  add_subdirectory(/usr/src/googletest "${PROJECT_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
endif()
if(TW_BUILD_BENCH)
  tw_windows_lib(benchmark benchmark_prefix)
  find_package(benchmark REQUIRED CONFIG PATHS "${benchmark_prefix}/lib/cmake/benchmark"
               NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
endif()
