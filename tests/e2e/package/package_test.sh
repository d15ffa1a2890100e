#!/usr/bin/env bash
# The Windows package unpacks to the built program and the licence texts,
# and the unpacked program runs.
#
#   package_test.sh SOURCE_DIR BUILD_DIR EMULATOR...
set -euo pipefail
source_dir="$1" build="$2"
shift 2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

zip_file="$("$source_dir/scripts/package.sh" "$build" "$work/dist")"
version="$(sed -nE 's/^project\(tracewhirl VERSION ([0-9.]+) .*/\1/p' "$source_dir/CMakeLists.txt")"
[[ "$zip_file" == "$work/dist/tracewhirl-$version-windows-x64.zip" ]] || {
  echo "FAIL: package written as $zip_file" >&2
  exit 1
}
mkdir "$work/unpacked"
(cd "$work/unpacked" && unzip -q "$zip_file")

listing="$(cd "$work/unpacked" && find . -type f | sort)"
expected="./licences/fmt.txt
./licences/libgcc.txt
./licences/libpng.txt
./licences/libsodium.txt
./licences/libstdc++.txt
./licences/mingw-w64-runtime.txt
./licences/nlohmann-json.txt
./licences/zlib.txt
./tracewhirl.exe"
[[ "$listing" == "$expected" ]] || {
  echo "FAIL: the package holds"$'\n'"$listing" >&2
  exit 1
}
cmp "$build/tracewhirl.exe" "$work/unpacked/tracewhirl.exe"
for licence in "$work"/unpacked/licences/*.txt; do
  grep -qi 'licen[cs]e' "$licence" || {
    echo "FAIL: $licence states no licence" >&2
    exit 1
  }
done

help="$("$@" "$work/unpacked/tracewhirl.exe" --help)"
[[ "$help" == "Tracewhirl $version — global mouse gestures for Windows"* ]] || {
  echo "FAIL: tracewhirl.exe --help printed:"$'\n'"$help" >&2
  exit 1
}
echo "package: $(basename "$zip_file") unpacks and runs"
