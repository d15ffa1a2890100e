#!/usr/bin/env bash
# Builds the Windows program and runs it under Wine with the built-in
# configuration beside Wine's notepad, on a Wine desktop of its own:
#
# - with an X display, in a window on it: hold the right button and draw;
#   closing the window or Ctrl+C ends it (extra arguments go to
#   tracewhirl.exe);
# - without one, on Xvfb: a few default gestures are drawn at notepad, the
#   screen is saved to build/demo/*.png while each is drawn and after it, and
#   what each did is printed.
#
# Its Wine session lives in build/run/ and ends with it, by process id.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=../cmake/wine-session.sh
source "$root/cmake/wine-session.sh"

# What a run needs besides the build (Wine, Xvfb, xdotool and the screenshot
# tools are among the test packages), said before the long build.
"$root/scripts/deps.sh" --test
if [[ -z "${DISPLAY:-}" ]]; then
  session_need Xvfb xvfb
  session_need xwd x11-apps
  session_need convert imagemagick
fi
session_need wine wine
session_need xdotool xdotool
"$root/scripts/build.sh" windows >&2
program="$root/build/windows/tracewhirl.exe"

session_init "$root/build/run"
exec 9>"$session_state/lock"
if ! flock -n 9; then
  echo "run: another scripts/run.sh of this tree is running" >&2
  exit 1
fi
end_listed
# shellcheck disable=SC2154
trap 'status=$?; end_listed; exit $status' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
data="$session_prefix/drive_c/users/$(id -un)/AppData/Roaming/tracewhirl"
engine_out="$session_state/engine.out"

# The engine on the built-in configuration: the one a first start writes.
start_engine() {
  rm -rf "$data"
  wine "$program" "$@" >"$engine_out" 2>"$session_state/engine.err" 9>&- &
  note_pid engine $!
  if ! poll 60 grep -F '引擎已启动' "$engine_out" >/dev/null; then
    echo "run: tracewhirl.exe did not start: $(cat "$engine_out" "$session_state/engine.err")" >&2
    exit 1
  fi
}

if [[ -n "${DISPLAY:-}" ]]; then
  session_make_prefix
  session_start_server
  session_start_desktop
  start_engine "$@"
  wine notepad >/dev/null 2>&1 9>&- &
  note_pid notepad $!
  echo "run: Tracewhirl runs in the window \"tw - Wine desktop\" beside notepad: hold the right"
  echo "run: button and draw a gesture (left: back, down: paste, up-right: maximize or restore, down-left:"
  echo "run: minimize). Close the window or press Ctrl+C to end. Log: $engine_out"
  while still_running "$session_explorer" "$(start_time "$session_explorer" || echo gone)"; do
    sleep 0.5
  done
  exit 0
fi

session_start
start_engine
demo="$root/build/demo"
rm -rf "$demo"
mkdir -p "$demo"
# Notepad fills the desktop above the task bar, so every stroke below is over it.
wine start /max notepad >/dev/null 2>&1 9>&-
notepad_ready() { grep -F '开始捕获：notepad.exe' "$engine_out" | head -n 1; }

shot() {
  xwd -root -silent | convert xwd:- "$demo/$1.png"
}

# The point where Wine has the cursor: the last move of a corner has reached
# the hooks once the trail has been drawn toward it a few times.
moves_to() {
  local x="$1" y="$2" tx="$3" ty="$4" i steps=12 args=()
  for ((i = 1; i <= steps; i++)); do
    args+=(mousemove $((x + (tx - x) * i / steps)) $((y + (ty - y) * i / steps)) sleep 0.02)
  done
  xdotool "${args[@]}"
}

# Draws gesture NAME through the points X Y…, saves NAME-drawn.png while the
# button is down and NAME.png after, and prints what the engine did.
gesture() {
  local name="$1" before x y
  shift 1
  before="$(wc -l <"$engine_out")"
  x="$1" y="$2"
  shift 2
  xdotool mousemove "$x" "$y" mousedown 3
  while (($#)); do
    moves_to "$x" "$y" "$1" "$2"
    # A short rest at each corner: the demo is seen, not tested.
    sleep 0.3
    x="$1" y="$2"
    shift 2
  done
  shot "$name-drawn"
  xdotool mouseup 3
  sleep 1
  shot "$name"
  local did
  did="$(tail -n +"$((before + 1))" "$engine_out" | grep -E '手势|补发|捕获' | grep -v '开始捕获' || true)"
  printf '%-10s %s\n' "$name:" "${did:-nothing}"
}

# The first press tells when notepad is there and in front.
for ((i = 0; i < 60; i++)); do
  xdotool mousemove 640 400 click 3
  sleep 0.5
  [[ -n "$(notepad_ready)" ]] && break
done
[[ -n "$(notepad_ready)" ]] || {
  echo "run: notepad did not come up" >&2
  exit 1
}
xdotool key Escape
xdotool type --delay 20 "Tracewhirl draws here."
shot typed
echo "demo: typed \"Tracewhirl draws here.\" into notepad; the gestures:"
gesture backspace 700 420 600 420 700 420
gesture restore 560 480 660 380
gesture minimize 660 380 560 480
echo "demo: the screenshots are in $demo"
