#!/usr/bin/env bash
# Builds the sanitizer preset and runs every test suite through CTest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh" --test
"$root/scripts/build.sh" asan
cd "$root"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
exec ctest --preset asan --output-on-failure -j"$(nproc)"
