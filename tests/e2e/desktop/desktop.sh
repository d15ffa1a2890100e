# shellcheck shell=bash
# Sourced by the desktop cases (cases.sh): one case's own Wine desktop on
# Xvfb (cmake/wine-session.sh) with a prefix copied from the run's template,
# tracewhirl.exe with a configuration written for the case, tw-target as the
# window aimed at, and physical input played with xdotool. Every wait is for
# a condition, with a deadline of at most 10 s.
#
#   desktop_begin STATE_ROOT BUILD_DIR CASE
#
# STATE_ROOT/template/prefix is the prefix the run made once (template.sh);
# the case works in STATE_ROOT/CASE, and its processes and prefix are gone
# when it ends, however it ends.

# shellcheck source=../../../cmake/wine-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../../cmake/wine-session.sh"

# The deadline of every wait, in seconds.
readonly kWait=10
# The extra-info of input the engine sends, which keeps it from the hooks.
readonly kMarker=0x54575f574849524c
readonly kEngineReady='引擎已启动：钩子/托盘/热键就绪'

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

desktop_begin() {
  local root="$1" build="$2" name="$3"
  # shellcheck disable=SC2034  # for the cases
  desktop_root="$root" desktop_build="$build"
  program="$build/tracewhirl.exe"
  target_program="$build/tools/tw-target.exe"
  session_need xwd x11-apps
  session_need convert imagemagick
  [[ -f "$program" && -f "$target_program" ]] || fail "build $build has no tracewhirl.exe or tw-target.exe"
  [[ -f "$root/template/prefix/.ready" ]] || fail "no template prefix in $root/template (template.sh)"
  session_init "$root/$name"
  exec 9>"$session_state/lock"
  flock 9
  end_listed
  # shellcheck disable=SC2154
  trap 'status=$?; desktop_end; exit $status' EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  rm -rf "$session_prefix" "$session_state"/*.out "$session_state"/*.err "$session_state"/shots
  cp -a "$root/template/prefix" "$session_prefix"
  session_start || exit 1
  data="$session_prefix/drive_c/users/$(id -un)/AppData/Roaming/tracewhirl"
  mkdir -p "$data" "$session_state/shots"
  engine_out="$session_state/engine.out"
}

desktop_end() {
  end_listed
  rm -rf "$session_prefix"
}

# A configuration with the settings every case shares: no update check, and
# a hold-still time no loaded machine reaches between two moves. $1 is the
# scopes' JSON, $2 more settings.
config_with() {
  cat <<EOF
{
  "version": 2,
  "settings": {"update_check": false, "drag_timeout_ms": 5000${2:+, $2}},
  "scopes": [$1]
}
EOF
}

# down then right: "^a"; right: types "tw"; both only in tw-target.
# shellcheck disable=SC2034  # for the cases
readonly kTargetScope='
    {"id": "target", "name": "Target", "kind": "app",
     "app": {"exe": "tw-target.exe", "win_class": null, "win_title": null, "regex": false},
     "bindings": [
       {"name": "Select all",
        "pattern": [{"type": "press", "key": "mouse:right"},
                    {"type": "trace", "points": [0, 0, 0, 50, 50, 50]}],
        "action": {"type": "key_sequence", "keys": "^a"}},
       {"name": "Type tw",
        "pattern": [{"type": "press", "key": "mouse:right"},
                    {"type": "trace", "points": [0, 0, 50, 0]}],
        "action": {"type": "key_sequence", "keys": "tw"}}]}'

# The configuration the engine reads, from standard input.
write_config() {
  cat >"$data/config.json"
}

# Starts the engine and waits for its start line; engine_pid is its process.
start_engine() {
  : >"$engine_out"
  wine "$program" "$@" >"$engine_out" 2>>"$session_state/engine.err" 9>&- &
  engine_pid=$!
  note_pid engine "$engine_pid"
  poll "$kWait" grep -F "$kEngineReady" "$engine_out" >/dev/null ||
    fail "the engine did not start: $(cat "$engine_out" "$session_state/engine.err")"
}

# How many lines of the engine's output hold TEXT.
engine_count() {
  grep -cF "$1" "$engine_out" || true
}

# Waits until the engine's output holds TEXT more than COUNT times.
await_engine() {
  local text="$1" count="$2"
  more() { (($(engine_count "$text") > count)) && echo yes; }
  poll "$kWait" more >/dev/null || fail "the engine never logged \"$text\": $(cat "$engine_out")"
}

# Starts tw-target titled TITLE, or a copy of it named EXE (a program of
# another name), and waits until it is in front; target_rect holds "left top
# right bottom" on the screen and target_log its log.
start_target() {
  local exe="${2:-tw-target.exe}"
  [[ -f "$session_prefix/drive_c/$exe" ]] || cp "$target_program" "$session_prefix/drive_c/$exe"
  target_log="$session_prefix/drive_c/${exe%.exe}.jsonl"
  rm -f "$target_log"
  wine "C:\\$exe" "$1" "C:\\${exe%.exe}.jsonl" >/dev/null 2>&1 9>&- &
  note_pid target $!
  local ready
  ready="$(poll "$kWait" grep -m1 '"msg":"ready"' "$target_log")" || fail "$exe did not come to the front"
  target_rect="$(sed -E 's/.*"rect":\[([-0-9]+),([-0-9]+),([-0-9]+),([-0-9]+)\].*/\1 \2 \3 \4/' <<<"$ready")"
}

# The target's messages after its start, one a line: "MSG vk=N marked",
# "WM_CHAR c" or "MSG keys=N marked" (marked: sent by the engine, physical:
# from the X server).
target_events() {
  grep -v -e '"msg":"ready"' -e '"msg":"cursor"' "$target_log" 2>/dev/null | sed -E \
    -e 's/^\{"msg":"(WM_CHAR)","char":"(([^"\\]|\\.)*)".*/\1 \2/' \
    -e 's/^\{"msg":"([A-Z_]+)","vk":([0-9]+),"extra":"'"$kMarker"'".*/\1 vk=\2 marked/' \
    -e 's/^\{"msg":"([A-Z_]+)","vk":([0-9]+),"extra":.*/\1 vk=\2 physical/' \
    -e 's/^\{"msg":"([A-Z_]+)","keys":([0-9]+),"x":.*"extra":"'"$kMarker"'".*/\1 keys=\2 marked/' \
    -e 's/^\{"msg":"([A-Z_]+)","keys":([0-9]+),"x":.*"extra":.*/\1 keys=\2 physical/'
}

target_count() {
  target_events | grep -c . || true
}

# Waits until the target has had at least COUNT messages.
await_target() {
  local count="$1"
  enough() { (($(target_count) >= count)) && echo yes; }
  poll "$kWait" enough >/dev/null ||
    fail "the target got $(target_count) messages, not $count:"$'\n'"$(target_events)"
}

# A left click in the target's bottom-left corner, away from every stroke,
# which the engine lets through; once the target has it, every message sent
# before it has arrived. Waits for it and forgets the target's log so far.
sentinel_click() {
  local left bottom before
  read -r left _ _ bottom <<<"$target_rect"
  before="$(target_count)"
  xdotool mousemove $((left + 20)) $((bottom - 20)) click 1
  await_target $((before + 2))
}

# Checks that the target's messages, less the sentinel's, are EXPECTED (one a
# line), then empties its log. With --keys, WM_CHAR is left out: which
# character a key makes is decided when the target reads it, from the keys
# down then, which Wine may have brought up to date with the desktop's.
expect_target() {
  local expected="$1" got
  sentinel_click
  got="$(target_events | head -n -2)"
  if [[ "${2:-}" == --keys ]]; then got="$(grep -v '^WM_CHAR ' <<<"$got" || true)"; fi
  [[ "$got" == "$expected" ]] ||
    fail "the target got:"$'\n'"$got"$'\n'"expected:"$'\n'"$expected"$'\n'"engine:"$'\n'"$(cat "$engine_out")"
  : >"$target_log"
}

# A point of the target's window, X Y from its top-left corner.
in_target() {
  local left top
  read -r left top _ <<<"$target_rect"
  echo "$((left + $1)) $((top + $2))"
}

# Presses the right button at X Y and waits for the engine to begin a
# capture.
press_right() {
  local before
  before="$(engine_count '开始捕获')"
  xdotool mousemove "$1" "$2" mousedown 3
  await_engine '开始捕获' "$before"
  pointer_at="$1 $2"
}

# Waits until the system has the cursor at X Y (tw-target reports it): the X
# server merges the motion events Wine has not read yet, so a corner of a
# stroke is only sure to reach the hooks once Wine has read the move there.
await_cursor() {
  local want="{\"msg\":\"cursor\",\"x\":$1,\"y\":$2}"
  at() { [[ "$(grep -F '"msg":"cursor"' "$target_log" | tail -n 1)" == "$want" ]] && echo yes; }
  poll "$kWait" at >/dev/null || fail "the cursor never reached $1,$2: $(cat "$engine_out")"
}

# Moves the pointer in steps of 10 px to X Y, then to each further X Y,
# waiting at each corner until Wine has read the move there.
move_to() {
  local x y tx ty steps i
  read -r x y <<<"$pointer_at"
  while (($#)); do
    tx="$1" ty="$2"
    shift 2
    steps=$((((tx > x ? tx - x : x - tx) + (ty > y ? ty - y : y - ty)) / 10))
    ((steps < 1)) && steps=1
    local args=()
    for ((i = 1; i <= steps; i++)); do
      args+=(mousemove $((x + (tx - x) * i / steps)) $((y + (ty - y) * i / steps)))
    done
    xdotool "${args[@]}"
    x="$tx" y="$ty"
    if (($#)); then await_cursor "$x" "$y"; fi
  done
  pointer_at="$x $y"
}

# Holds the pointer at X Y while the trail catches up with it: each move
# draws the trail part of the way to the pointer, so a few moves of one
# pixel, each read by Wine before the next, bring it there.
settle() {
  local i
  for ((i = 0; i < 6; i++)); do
    xdotool mousemove $(($1 + 1)) "$2"
    await_cursor $(($1 + 1)) "$2"
    xdotool mousemove "$1" "$2"
    await_cursor "$1" "$2"
  done
  pointer_at="$1 $2"
}

release_right() {
  xdotool mouseup 3
}

# A right-button stroke: press at the first X Y, through the others, release.
stroke() {
  press_right "$1" "$2"
  shift 2
  move_to "$@"
  release_right
}

# The screen as PNG file NAME.png in the case's shots folder; prints its path.
screenshot() {
  local file="$session_state/shots/$1.png"
  xwd -root -silent | convert xwd:- "$file"
  echo "$file"
}

# The colours "R,G,B" of the pixels at each X Y of image FILE, one a line.
pixels() {
  local file="$1"
  shift
  while (($#)); do
    convert "$file" -crop "1x1+$1+$2" \
      -format '%[fx:int(255*r+.5)],%[fx:int(255*g+.5)],%[fx:int(255*b+.5)]\n' info:
    shift 2
  done
}

# Whether the 80 × 40 pixels around X Y are the same in images A and B.
same_area() {
  local crop="[80x40+$(($3 - 40))+$(($4 - 20))]"
  [[ "$(compare -metric AE "$1$crop" "$2$crop" null: 2>&1)" == 0 ]]
}
