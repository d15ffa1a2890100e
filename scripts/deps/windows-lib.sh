#!/usr/bin/env bash
# Builds a C or C++ library for the Windows build from Debian's own source
# package, once per machine and package version, and prints the folder it is
# installed in (include/, lib/).
#
#   scripts/deps/windows-lib.sh libsodium|libpng1.6|benchmark|re2|pixman|cairo|brotli|cpp-httplib|lua5.4
#
# The source comes through `apt-get source` with a private apt configuration
# whose deb-src entries mirror the archives this machine already uses. The
# cache is $TW_CACHE_DIR, else $XDG_CACHE_HOME/tracewhirl, else
# ~/.cache/tracewhirl; an entry is built in a temporary folder and renamed
# when complete, so a half-built one is never used.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
pkg="${1:?usage: windows-lib.sh PACKAGE}"
triple=x86_64-w64-mingw32

# The source package and the host package whose version it must match.
# Some need only the upstream tarball: their Debian changes touch nothing that
# a static Windows library uses (and the archive may lack them).
source_args=()
case "$pkg" in
  libsodium) host_pkg=libsodium-dev ;;
  libpng1.6) host_pkg=libpng-dev ;;
  benchmark) host_pkg=libbenchmark-dev ;;
  re2) host_pkg=libre2-dev ;;
  pixman)
    host_pkg=libpixman-1-dev
    source_args=(--tar-only)
    ;;
  cairo) host_pkg=libcairo2-dev ;;
  brotli) host_pkg=libbrotli-dev ;;
  cpp-httplib) host_pkg=libcpp-httplib-dev ;;
  lua5.4) host_pkg=liblua5.4-dev ;;
  *)
    echo "windows-lib: no recipe for $pkg" >&2
    exit 2
    ;;
esac

version="$(dpkg-query -W -f='${source:Version}' "$host_pkg" 2>/dev/null || true)"
if [[ -z "$version" ]]; then
  echo "windows-lib: $pkg's version is taken from $host_pkg, which is not installed (scripts/deps.sh)" >&2
  exit 1
fi
for tool in "$triple-gcc-posix" "$triple-g++-posix" dpkg-source; do
  if ! command -v "$tool" >/dev/null; then
    case "$tool" in
      dpkg-source) need=dpkg-dev ;;
      *) need=g++-mingw-w64-x86-64-posix ;;
    esac
    echo "windows-lib: $tool is missing: install the package $need (scripts/deps.sh)" >&2
    exit 1
  fi
done

cache="${TW_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/tracewhirl}/windows"
key="${pkg}_${version}"
out="$cache/$key"
if [[ -d "$out" ]]; then
  echo "$out"
  exit 0
fi
mkdir -p "$cache"
exec 9>"$cache/$key.lock"
flock 9
if [[ -d "$out" ]]; then
  echo "$out"
  exit 0
fi

log="$cache/$key.log"
work="$cache/$key.work"
staging="$cache/$key.tmp"
rm -rf "$work" "$staging"
mkdir -p "$work"
: >"$log"
failed() {
  echo "windows-lib: building $pkg $version for Windows failed ($1); log: $log" >&2
  exit 1
}

# A private apt state: the system's archives as deb-src entries, lists and
# downloads under the cache, the system's own configuration untouched.
fetch_source() {
  local apt="$cache/apt"
  (
    flock 8
    mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
    : >"$apt/sources.list"
    rm -f "$apt/sources.list.d/"*
    local f
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [[ -f "$f" ]] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$apt/sources.list"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
      [[ -f "$f" ]] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt/sources.list.d/$(basename "$f")"
    done
    cat >"$apt/apt.conf" <<EOF
Dir::Etc::SourceList "$apt/sources.list";
Dir::Etc::SourceParts "$apt/sources.list.d";
Dir::State::Lists "$apt/lists";
Dir::Cache "$apt/cache";
Dir::Cache::pkgcache "";
Dir::Cache::srcpkgcache "";
EOF
    export APT_CONFIG="$apt/apt.conf"
    if ! (cd "$work" && apt-get -q source "${source_args[@]}" --only-source "$pkg=$version") >>"$log" 2>&1; then
      apt-get -q update >>"$log" 2>&1 || return 1
      if ! (cd "$work" && apt-get -q source "${source_args[@]}" --only-source "$pkg=$version") >>"$log" 2>&1; then
        # A security update can drop the installed revision from the archive:
        # the newest revision of the same upstream release serves as well.
        local newest
        newest="$(apt-cache showsrc --only-source "$pkg" 2>/dev/null |
          sed -n 's/^Version: //p' | grep -F "${version%%-*}-" | sort -V | tail -n 1)"
        [[ -n "$newest" ]] || return 1
        echo "windows-lib: $pkg $version is gone from the archive, using $newest" >>"$log"
        (cd "$work" && apt-get -q source "${source_args[@]}" --only-source "$pkg=$newest") >>"$log" 2>&1 || return 1
      fi
    fi
  ) 8>"$cache/apt.lock"
}

echo "windows-lib: building $pkg $version for Windows (once per machine; log: $log)" >&2
fetch_source || failed "apt-get source"
if [[ ${#source_args[@]} -gt 0 ]]; then
  tarball="$(find "$work" -maxdepth 1 -name '*.orig.tar.*' | head -n 1)"
  [[ -n "$tarball" ]] || failed "no upstream tarball"
  tar -xf "$tarball" -C "$work"
fi
src="$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
[[ -n "$src" ]] || failed "no source folder"
jobs="${TW_JOBS:-$(nproc)}"

# Runs in its own shell so that the first failing step ends it.
recipe() {
  set -euo pipefail
  case "$pkg" in
    libsodium)
      cd "$src"
      autoreconf -fi
      ./configure --host="$triple" --prefix="$staging" --disable-shared --enable-static \
        --disable-dependency-tracking CC="$triple-gcc-posix" CFLAGS="-O2"
      make -j"$jobs"
      make install
      ;;
    libpng1.6)
      # Against the zlib of Debian's MinGW package (libz-mingw-w64-dev).
      cmake -S "$src" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$staging" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
        -DPNG_EXECUTABLES=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON \
        -DZLIB_INCLUDE_DIR="/usr/$triple/include" -DZLIB_LIBRARY="/usr/$triple/lib/libz.a"
      cmake --build "$work/build" -j "$jobs"
      cmake --install "$work/build"
      ;;
    benchmark)
      cmake -S "$src" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$staging" -DBUILD_SHARED_LIBS=OFF -DGIT_VERSION="${version%%-*}" \
        -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
        -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_INSTALL=ON
      cmake --build "$work/build" -j "$jobs"
      cmake --install "$work/build"
      ;;
    re2)
      # Debian's source leaves the generated tables out; make them from the
      # system's Unicode data, as its own build does.
      (cd "$src" && perl re2/make_perl_groups.pl >re2/perl_groups.cc &&
        python3 re2/make_unicode_casefold.py >re2/unicode_casefold.cc &&
        python3 re2/make_unicode_groups.py >re2/unicode_groups.cc)
      cmake -S "$src" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$staging" -DBUILD_SHARED_LIBS=OFF -DRE2_BUILD_TESTING=OFF
      cmake --build "$work/build" -j "$jobs"
      cmake --install "$work/build"
      ;;
    pixman)
      cd "$src"
      ./configure --host="$triple" --prefix="$staging" --disable-shared --enable-static \
        --disable-gtk --disable-libpng --disable-openmp --disable-dependency-tracking \
        CC="$triple-gcc-posix" CFLAGS="-O2"
      make -j"$jobs" -C pixman
      make -C pixman install
      make install-pkgconfigDATA
      ;;
    cairo)
      # Image surfaces only; the Windows surface and fonts come along because
      # the library's file opening needs their UTF-16 conversion there.
      local pixman_prefix
      pixman_prefix="$("$root/scripts/deps/windows-lib.sh" pixman)"
      cd "$src"
      # Debian's patches touch configure.ac; the generated files stand, so
      # they are dated after their inputs instead of rebuilt by automake.
      find . -exec touch -h -d @946684800 {} +
      touch -d @946684900 aclocal.m4
      find . \( -name configure -o -name config.h.in -o -name Makefile.in \) -exec touch -d @946685000 {} +
      # pixman was built in a staging folder: its prefix is where it lies now.
      PKG_CONFIG="pkg-config --define-prefix" PKG_CONFIG_LIBDIR="$pixman_prefix/lib/pkgconfig" \
        PKG_CONFIG_PATH="" \
        ./configure --host="$triple" --prefix="$staging" --disable-shared --enable-static \
        --disable-xlib --disable-xcb --disable-xlib-xrender --disable-png --disable-ft \
        --disable-fc --disable-ps --disable-pdf --disable-svg --disable-script \
        --disable-interpreter --disable-trace --disable-gobject --enable-win32 \
        --enable-win32-font --disable-full-testing --disable-symbol-lookup --without-x \
        --disable-dependency-tracking CC="$triple-gcc-posix" CFLAGS="-O2"
      make -j"$jobs" -C src
      make -C src install
      ;;
    brotli)
      cmake -S "$src" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$staging" -DBUILD_SHARED_LIBS=OFF -DBROTLI_DISABLE_TESTS=ON
      cmake --build "$work/build" -j "$jobs"
      cmake --install "$work/build"
      ;;
    cpp-httplib)
      # The upstream header as it is: the whole library, compiled into its user.
      install -D -m 644 "$src/httplib.h" "$staging/include/httplib.h"
      ;;
    lua5.4)
      # The C++ build, as Debian's liblua5.4-c++: the core and the standard
      # libraries compiled as C++ (errors unwind C++ frames), the API kept
      # extern "C" by Debian's luaconf.h, the compiler parts with -Os.
      cd "$src/src"
      mkdir -p "$work/obj" "$staging/lib" "$staging/include"
      local objs=() f flags
      for f in lapi lcode lctype ldebug ldo ldump lfunc lgc llex lmem lobject lopcodes lparser \
        lstate lstring ltable ltm lundump lvm lzio lauxlib lbaselib lcorolib ldblib liolib \
        lmathlib loadlib loslib lstrlib ltablib lutf8lib linit; do
        flags=-O2
        case "$f" in llex | lparser | lcode) flags=-Os ;; esac
        "$triple-g++-posix" -x c++ $flags -DLUA_COMPAT_5_3 -c "$f.c" -o "$work/obj/$f.o"
        objs+=("$work/obj/$f.o")
      done
      "$triple-ar" rcs "$staging/lib/liblua5.4-c++.a" "${objs[@]}"
      cp lua.h luaconf.h lualib.h lauxlib.h lua.hpp "$staging/include/"
      ;;
  esac
}
export -f recipe
export pkg version src work staging root triple jobs
bash -c recipe >>"$log" 2>&1 || failed "build"

mv -T "$staging" "$out"
rm -rf "$work"
echo "$out"
