#!/usr/bin/env bash
# Configures (once) and builds one preset: release (default), asan, or
# windows (the x86-64 Windows programs, cross-built with MinGW-w64).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="${1:-release}"
cd "$root"
if [[ "$preset" == windows ]] && ! command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  echo "build: the Windows build needs x86_64-w64-mingw32-g++-posix from the package" \
    "g++-mingw-w64-x86-64-posix (scripts/deps.sh installs it)" >&2
  exit 1
fi
# Again after the presets change, so a build folder picks up their settings.
if [[ ! -f "build/$preset/build.ninja" || CMakePresets.json -nt "build/$preset/CMakeCache.txt" ]]; then
  cmake --preset "$preset" >/dev/null
fi
# One compiler job per 1.5 GiB of available memory (at most one per core):
# the sanitizer build of a test file can take most of a gigabyte.
avail_kib="$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)"
jobs=$((avail_kib / 1572864))
cores="$(nproc)"
((jobs > cores)) && jobs=$cores
((jobs < 1)) && jobs=1
# TW_JOBS caps it when several builds share the machine.
if [[ -n "${TW_JOBS:-}" ]] && ((TW_JOBS < jobs)); then jobs=$TW_JOBS; fi
cmake --build --preset "$preset" -j "$jobs"
