#!/usr/bin/env bash
# Builds the sanitizer preset and the Windows preset, then runs every test
# suite through CTest: the Linux ones, then the Windows ones under Wine.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh" --test
"$root/scripts/build.sh" asan
"$root/scripts/build.sh" windows
cd "$root"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
status=0
ctest --preset asan --output-on-failure -j"$(nproc)" || status=$?
# Both test presets run a failed test once more before calling it failed:
# under heavy load a Wine process now and then fails to start or to show its
# desktop, and a thread test can miss a deadline; a second failure stands.
ctest --preset windows --output-on-failure -j"$(nproc)" || status=$?
exit "$status"
