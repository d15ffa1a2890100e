#!/usr/bin/env bash
# The whole program on a Wine desktop: strokes drawn with the physical mouse
# over tw-target reach it as the keys they are bound to, the trail shows on
# the screen, and clicks and excluded programs get their buttons back.
#
#   cases.sh STATE_ROOT BUILD_DIR CASE
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"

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

# The stroke down then right from a point of the target.
stroke_down_right() {
  # shellcheck disable=SC2046
  set -- $(in_target 200 100) $(in_target 200 200) $(in_target 300 200)
  stroke "$@"
}

stroke_right() {
  # shellcheck disable=SC2046
  stroke $(in_target 200 100) $(in_target 320 100)
}

readonly kCtrlA='WM_KEYDOWN vk=17 marked
WM_KEYDOWN vk=65 marked
WM_CHAR \u0001
WM_KEYUP vk=65 marked
WM_KEYUP vk=17 marked'

case_stroke_fires_keys() {
  config_with "$kTargetScope" | write_config
  start_engine
  start_target "Stroke target"

  local hits
  hits="$(engine_count '手势命中: Select all')"
  stroke_down_right
  await_engine '手势命中: Select all' "$hits"
  await_target 5
  expect_target "$kCtrlA"

  stroke_right
  await_target 6
  expect_target 'WM_KEYDOWN vk=84 marked
WM_CHAR t
WM_KEYUP vk=84 marked
WM_KEYDOWN vk=87 marked
WM_CHAR w
WM_KEYUP vk=87 marked'
  # The keys it sent never reached its own hooks as a new gesture.
  (($(engine_count '开始捕获') == 2)) || fail "the engine captured its own keys: $(cat "$engine_out")"
}

case_click_replay() {
  config_with "$kTargetScope" | write_config
  start_engine
  start_target "Click target"

  local at replays
  at="$(in_target 300 200)"
  replays="$(engine_count '单击，补发')"
  # shellcheck disable=SC2086
  press_right $at
  release_right
  await_engine '单击，补发' "$replays"
  await_target 2
  expect_target 'WM_RBUTTONDOWN keys=2 marked
WM_RBUTTONUP keys=0 marked'

  # Under the 30 px a stroke needs: a click too.
  replays="$(engine_count '单击，补发')"
  # shellcheck disable=SC2046
  stroke $at $(in_target 312 210)
  await_engine '单击，补发' "$replays"
  await_target 2
  expect_target 'WM_RBUTTONDOWN keys=2 marked
WM_RBUTTONUP keys=0 marked'
}

[[ $# -eq 3 ]] || {
  echo "usage: cases.sh STATE_ROOT BUILD_DIR CASE" >&2
  exit 2
}
declare -F "case_$3" >/dev/null || fail "no case $3"
desktop_begin "$1" "$2" "$3"
"case_$3"
echo "$3: passed"
