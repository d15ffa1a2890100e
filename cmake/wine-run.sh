#!/usr/bin/env bash
# The Windows build's CMAKE_CROSSCOMPILING_EMULATOR: runs a Windows program
# under Wine in the build folder's own prefix (made on first use), with
# Wine's log muted and no display.
#
#   wine-run.sh PREFIX PROGRAM [ARGS...]
set -euo pipefail
prefix="$1"
shift

if ! wine="$(command -v wine)"; then
  echo "wine-run: Wine is missing: install the packages wine and wine64 (scripts/deps.sh --test)" >&2
  exit 1
fi
export WINEPREFIX="$prefix" WINEDEBUG=-all
# No Mono or Gecko installer prompts, and nothing ever opens a window.
export WINEDLLOVERRIDES="mscoree=;mshtml="
# A settings page is printed, never handed to the prefix's default browser
# (winebrowser would pass it on to the host's).
export TRACEWHIRL_NO_BROWSER=1
unset DISPLAY WAYLAND_DISPLAY

if [[ ! -f "$prefix/.ready" ]]; then
  mkdir -p "$(dirname "$prefix")"
  # Parallel test runs wait here for the one that makes the prefix.
  exec 9>"$prefix.lock"
  flock 9
  if [[ ! -f "$prefix/.ready" ]]; then
    rm -rf "$prefix"
    if ! "$wine" wineboot --init >"$prefix.log" 2>&1 || ! wineserver --wait >>"$prefix.log" 2>&1; then
      echo "wine-run: making the Wine prefix $prefix failed; see $prefix.log" >&2
      exit 1
    fi
    touch "$prefix/.ready"
  fi
  exec 9>&-
fi

# Every process of a Wine session writes Wine's own messages to the standard
# error it inherited, and the first program of a session starts the
# session's processes, which outlive it: a pipe there would stay open until
# the session ends. So the program's standard error goes to a file, shown
# when it ends; its standard output streams. Wine's console writes CR LF
# line ends; tests compare text as the Linux build prints it.
err="$(mktemp)"
out="$(mktemp)"
trap 'rm -f "$err" "$out"' EXIT
set -o pipefail
run() {
  "$wine" "$@" 2>"$err" | sed -u 's/\r$//' | tee "$out"
}
status=0
run "$@" || status=$?
# Under heavy load Wine now and then fails to start a program: it ends at
# once with a failure and prints nothing, its own messages muted. Such a
# run starts once more, and says so; a program that fails so again fails.
if ((status != 0)) && [[ ! -s "$out" && ! -s "$err" ]]; then
  echo "wine-run: $1 ended with status $status before printing anything; starting it once more" >&2
  status=0
  run "$@" || status=$?
fi
sed 's/\r$//' "$err" >&2
exit "$status"
