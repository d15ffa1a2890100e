#!/usr/bin/env bash
# Writes the Windows package: OUT_DIR/tracewhirl-<version>-windows-x64.zip
# with tracewhirl.exe and licences/, the licence text of every library linked
# into it as the Debian package it was built from states it.
#
#   scripts/package.sh [BUILD_DIR [OUT_DIR]]
#
# Without BUILD_DIR it builds the windows preset first; OUT_DIR is dist/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-}"
out="${2:-$root/dist}"

if ! command -v zip >/dev/null; then
  echo "package: zip is missing: install the package zip (scripts/deps.sh --test)" >&2
  exit 1
fi
if [[ -z "$build" ]]; then
  "$root/scripts/build.sh" windows >&2
  build="$root/build/windows"
fi
program="$build/tracewhirl.exe"
[[ -f "$program" ]] || {
  echo "package: $program is missing (scripts/build.sh windows)" >&2
  exit 1
}

version="$(sed -nE 's/^project\(tracewhirl VERSION ([0-9.]+) .*/\1/p' "$root/CMakeLists.txt")"
[[ -n "$version" ]] || {
  echo "package: no version in CMakeLists.txt" >&2
  exit 1
}

# What tracewhirl.exe is made of besides our code, and the Debian package
# whose copyright file states each one's licence. The system's DLLs are the
# user's own Windows.
libraries=(
  "fmt libfmt-dev"
  "nlohmann-json nlohmann-json3-dev"
  "libsodium libsodium-dev"
  "libpng libpng-dev"
  "zlib libz-mingw-w64-dev"
  "libstdc++ g++-mingw-w64-x86-64-posix"
  "libgcc gcc-mingw-w64-x86-64-posix"
  "mingw-w64-runtime mingw-w64-x86-64-dev"
)

name="tracewhirl-$version-windows-x64"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/licences"
cp "$program" "$stage/tracewhirl.exe"
for entry in "${libraries[@]}"; do
  read -r library package <<<"$entry"
  # A package's doc folder may be a link to the one of the package it comes with.
  copyright="/usr/share/doc/$package/copyright"
  status="$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)"
  if [[ "$status" != "install ok installed" || ! -f "$copyright" ]]; then
    echo "package: no licence text for $library: the package $package is not installed (scripts/deps.sh)" >&2
    exit 1
  fi
  cp "$copyright" "$stage/licences/$library.txt"
done

mkdir -p "$out"
zip_file="$(cd "$out" && pwd)/$name.zip"
rm -f "$zip_file"
(cd "$stage" && zip -q -r -X "$zip_file" tracewhirl.exe licences)
echo "$zip_file"
