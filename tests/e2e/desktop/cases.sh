#!/usr/bin/env bash
# The whole program on a Wine desktop: strokes drawn with the physical mouse
# over tw-target reach it as the keys they are bound to, the trail shows on
# the screen, and clicks and excluded programs get their buttons back.
#
#   cases.sh STATE_ROOT BUILD_DIR CASE
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/desktop.sh"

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
  expect_target "$kCtrlA" --keys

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

# The trail in an opaque colour of its own, wide enough to hit.
readonly kTrail='"trail": {"show": true, "width": 6, "border": 0, "fade_out": true, "color_normal": "#FF00FFFF"}'

is_trail_colour() {
  local r g b
  IFS=, read -r r g b <<<"$1"
  ((r > 200 && g < 90 && b > 200))
}

case_trail_shows_and_fades() {
  config_with "$kTargetScope" "$kTrail" | write_config
  start_engine
  start_target "Trail target"

  # Two points of each leg, and one away from the stroke.
  local points away before during after hits
  # shellcheck disable=SC2046
  points="$(in_target 200 140) $(in_target 200 180) $(in_target 250 200) $(in_target 290 200)"
  away="$(in_target 500 120)"
  before="$(screenshot before)"
  hits="$(engine_count '手势命中: Select all')"
  # shellcheck disable=SC2046
  press_right $(in_target 200 100)
  # shellcheck disable=SC2046
  move_to $(in_target 200 200)
  # shellcheck disable=SC2046
  settle $(in_target 200 200)
  # shellcheck disable=SC2046
  move_to $(in_target 300 200)
  # shellcheck disable=SC2046
  settle $(in_target 300 200)

  # While the button is down the trail covers the path; beside it the
  # window shows through (no compositor: a layered window's clear pixels
  # must still show what is under them).
  # Polled in a subshell: the shot's name is fixed.
  during="$session_state/shots/during.png"
  drawn() {
    screenshot during >/dev/null
    local colour
    # shellcheck disable=SC2086
    for colour in $(pixels "$during" $points); do
      is_trail_colour "$colour" || return 0
    done
    echo yes
  }
  # shellcheck disable=SC2086
  poll "$kWait" drawn >/dev/null || fail "no trail along the path: $(pixels "$during" $points | tr '\n' ' ') ($during)"
  # shellcheck disable=SC2086
  [[ "$(pixels "$during" $away)" == "$(pixels "$before" $away)" ]] ||
    fail "the overlay hides the window beside the trail ($during)"

  release_right
  await_engine '手势命中: Select all' "$hits"
  # After the release and the fade the window is as it was.
  after="$session_state/shots/after.png"
  faded() {
    screenshot after >/dev/null
    # shellcheck disable=SC2086
    [[ "$(pixels "$after" $points)" == "$(pixels "$before" $points)" ]] && echo yes
  }
  poll "$kWait" faded >/dev/null || fail "the trail did not fade ($after)"
  await_target 5
  expect_target "$kCtrlA" --keys
}

# Down then right is bound for every program, up nowhere; tw-excluded.exe
# is switched off, where the first would fire otherwise.
readonly kUnboundScopes='
    {"id": "general", "name": "All", "kind": "global",
     "bindings": [
       {"name": "Everywhere",
        "pattern": [{"type": "press", "key": "mouse:right"},
                    {"type": "trace", "points": [0, 0, 0, 50, 50, 50]}],
        "action": {"type": "key_sequence", "keys": "^a"}}]},
    {"id": "excluded", "name": "Excluded", "kind": "app",
     "app": {"exe": "tw-excluded.exe", "win_class": null, "win_title": null, "regex": false},
     "inherit_global": false, "disabled": true, "bindings": []}'

# Where a label shows: centred, a fifth of the screen above its bottom.
readonly kLabelAt='640 640'

# Whether image FILE shows a label pill with text in it near kLabelAt: a
# dark pill at least 40 × 16 px that holds the label's centre line, with
# light text covering part of it (the pill's rounded ends left out).
label_has_text() {
  local area='400x80+440+584' box width height left light
  box="$(convert "$1" -crop "$area" +repage -colorspace gray -threshold 25% -negate \
    -format '%@' info: 2>/dev/null)" || return 1
  IFS='x+' read -r width height left _ <<<"$box"
  ((width >= 40 && height >= 16 && left < 200 && left + width > 200)) || return 1
  light="$(convert "$1" -crop "$area" +repage -crop "$box" +repage -shave 8x4 -colorspace gray \
    -threshold 70% -format '%[fx:int(1000*mean)]' info:)"
  ((light > 20 && light < 600))
}

case_unbound_and_excluded() {
  # No arrows: while a stroke is drawn only a bound gesture's name shows.
  # The notice of a stroke bound to nothing stays 5 s.
  config_with "$kUnboundScopes" '"label": {"show": true, "arrows": false, "hold_ms": 5000}' |
    write_config
  start_engine
  start_target "Unbound target"
  local before="$session_state/shots/before.png" now="$session_state/shots/now.png"
  screenshot before >/dev/null
  # shellcheck disable=SC2086
  label_shown() { screenshot now >/dev/null && ! same_area "$before" "$now" $kLabelAt && echo yes; }
  # shellcheck disable=SC2086
  label_gone() { screenshot now >/dev/null && same_area "$before" "$now" $kLabelAt && echo yes; }

  # A bound stroke shows its name there, which goes after the release.
  # shellcheck disable=SC2046
  press_right $(in_target 200 100)
  # shellcheck disable=SC2046
  move_to $(in_target 200 200) $(in_target 300 200)
  poll "$kWait" label_shown >/dev/null || fail "no label for a bound stroke ($now)"
  has_text() { screenshot now >/dev/null && label_has_text "$now" && echo yes; }
  poll "$kWait" has_text >/dev/null || fail "the label shows no text ($now)"
  release_right
  await_target 5
  expect_target "$kCtrlA" --keys
  poll "$kWait" label_gone >/dev/null || fail "the label stayed ($now)"

  # Up, bound to nothing: no name while drawn, the notice that it was not
  # recognised after the release, and no input.
  local unrecognized
  unrecognized="$(engine_count '手势未识别')"
  # shellcheck disable=SC2046
  press_right $(in_target 200 300)
  # shellcheck disable=SC2046
  move_to $(in_target 200 120)
  # shellcheck disable=SC2046
  settle $(in_target 200 120)
  [[ -n "$(label_gone)" ]] || fail "a label shows for a stroke bound to nothing ($now)"
  release_right
  await_engine '手势未识别' "$unrecognized"
  poll "$kWait" label_shown >/dev/null || fail "no notice for a stroke bound to nothing ($now)"
  expect_target ''
  poll "$kWait" label_gone >/dev/null || fail "the notice stayed ($now)"

  # The switched-off program gets the button as if no engine ran.
  start_target "Excluded target" tw-excluded.exe
  local captures
  captures="$(engine_count '开始捕获')"
  pointer_at="$(in_target 200 100)"
  # shellcheck disable=SC2086
  xdotool mousemove $pointer_at mousedown 3
  # shellcheck disable=SC2046
  move_to $(in_target 200 200) $(in_target 300 200)
  xdotool mouseup 3
  await_target 2
  expect_target 'WM_RBUTTONDOWN keys=2 physical
WM_RBUTTONUP keys=0 physical'
  (($(engine_count '开始捕获') == captures)) || fail "the engine captured in a switched-off program"
}

# The tray menu's Quit, as its command reaches the engine's control window.
quit_from_tray() {
  wine "$target_program" --post-command TracewhirlTray 2 9>&- || fail "no control window to quit"
}

# Waits for the engine process to end; engine_status is its exit code.
await_engine_exit() {
  # Ended: gone, or a zombie until it is waited for.
  ended() {
    if [[ ! -d "/proc/$engine_pid" ]] || grep -q '^State:[[:space:]]*Z' "/proc/$engine_pid/status"; then
      echo yes
    fi
  }
  poll "$kWait" ended >/dev/null || fail "the engine did not end: $(cat "$engine_out")"
  engine_status=0
  wait "$engine_pid" || engine_status=$?
}

case_quit_keeps_config() {
  config_with "$kTargetScope" | write_config
  cp "$data/config.json" "$session_state/config.written"
  start_engine
  quit_from_tray
  await_engine_exit
  ((engine_status == 0)) || fail "the engine ended with $engine_status"
  grep -qF '引擎退出' "$engine_out" || fail "no exit line: $(cat "$engine_out")"
  cmp "$session_state/config.written" "$data/config.json" || fail "quitting changed config.json"
}

# The tray area at the right end of the Wine desktop's taskbar, where the
# engine's icon is the only one.
readonly kTrayAt='1270 790'

# Waits until the desktop has drawn its taskbar, tray area included.
await_taskbar() {
  local shot="$session_state/shots/taskbar.png"
  drawn() {
    screenshot taskbar >/dev/null
    [[ "$(pixels "$shot" 640 790 1270 790)" != *0,0,0* ]] && echo yes
  }
  poll "$kWait" drawn >/dev/null || fail "the desktop drew no taskbar ($shot)"
}

# Whether a popup menu of the engine is on the screen (Wine draws its
# windows into the desktop's one X window, so Windows is asked).
menu_shown() { wine "$target_program" --has-window '#32768' 9>&- && echo yes; }
menu_gone() { wine "$target_program" --has-window '#32768' 9>&- || echo yes; }

case_tray_icon_pause_and_menu() {
  config_with "$kTargetScope" '"pause_hotkey": "^%p"' | write_config
  await_taskbar
  local before="$session_state/shots/before.png" now="$session_state/shots/now.png"
  local normal="$session_state/shots/normal.png"
  screenshot before >/dev/null
  start_engine
  # shellcheck disable=SC2086
  changed_from() { screenshot now >/dev/null && ! same_area "$1" "$now" $kTrayAt && echo yes; }
  # shellcheck disable=SC2086
  same_as() { screenshot now >/dev/null && same_area "$1" "$now" $kTrayAt && echo yes; }
  poll "$kWait" changed_from "$before" >/dev/null || fail "no tray icon ($now)"
  cp "$now" "$normal"

  # The pause hotkey, pressed on the X server's keyboard, pauses and resumes,
  # and the icon shows which.
  local paused resumed
  paused="$(engine_count '已暂停')"
  xdotool key ctrl+alt+p
  await_engine '已暂停' "$paused"
  poll "$kWait" changed_from "$normal" >/dev/null || fail "the paused icon looks as before ($now)"
  resumed="$(engine_count '已恢复')"
  xdotool key ctrl+alt+p
  await_engine '已恢复' "$resumed"
  poll "$kWait" same_as "$normal" >/dev/null || fail "the icon did not come back ($now)"

  # Another program asking to start a key recording is refused and logged.
  local refused answer
  refused="$(engine_count '拒绝进程')"
  answer="$(wine "$target_program" --send-request TracewhirlTray 0x8007 5 1 9>&- | tr -d '\r')" ||
    fail "the request did not reach the control window"
  [[ "$answer" == 0 ]] || fail "another program's recording request was answered $answer"
  await_engine '拒绝进程' "$refused"
  (($(engine_count '录制快捷键：开始') == 0)) || fail "another program started a recording"

  # The settings program, another process of this executable, starts and
  # stops one through its page's bridge, as its page does.
  local settings_out="$session_state/settings.out" line origin token settings_pid
  wine "$program" settings >"$settings_out" 2>>"$session_state/settings.err" 9>&- &
  settings_pid=$!
  note_pid settings "$settings_pid"
  line="$(poll "$kWait" grep -m1 -oE '^settings: http://127\.0\.0\.1:[0-9]+/#t=[0-9a-f]{64}' \
    "$settings_out")" || fail "the settings program printed no address: $(cat "$settings_out")"
  origin="${line#settings: }" && origin="${origin%%/#t=*}" && token="${line##*#t=}"
  bridge() {
    curl -sS --max-time 30 -H "Origin: $origin" -H "X-Tracewhirl-Token: $token" \
      -H 'Content-Type: application/json' --data-binary "$1" "$origin/__tw/invoke"
  }
  answer="$(bridge '{"cmd":"keys_capture","args":{"on":true}}')" || fail "no bridge answer"
  [[ "$answer" == '{"ok":true}' ]] || fail "the settings program's start was answered $answer"
  await_engine '录制快捷键：开始' 0
  refused="$(engine_count '拒绝进程')"
  answer="$(bridge '{"cmd":"keys_capture","args":{"on":false}}')" || fail "no bridge answer"
  [[ "$answer" == '{"ok":false}' ]] || fail "the settings program's stop was answered $answer"
  (($(engine_count '拒绝进程') == refused)) || fail "the settings program was refused"
  [[ "$(bridge '{"op":"window.destroy"}')" == '{"ok":null}' ]] || fail "the window stayed"
  poll "$kWait" bash -c "! kill -0 $settings_pid 2>/dev/null && echo gone" >/dev/null ||
    fail "the settings program did not end with its window"

  # A right click on the icon opens the menu; a click elsewhere closes it.
  # Wine draws that menu black and gives it no keys, so its Quit is sent as
  # the menu sends it once it has closed.
  # shellcheck disable=SC2086
  xdotool mousemove $kTrayAt click 3
  poll "$kWait" menu_shown >/dev/null || fail "no menu after a right click on the icon"
  xdotool mousemove 640 300 click 1
  poll "$kWait" menu_gone >/dev/null || fail "the menu stayed after a click elsewhere"
  quit_from_tray
  await_engine_exit
  ((engine_status == 0)) || fail "the engine ended with $engine_status"
  grep -qF '引擎退出' "$engine_out" || fail "no exit line: $(cat "$engine_out")"
  poll "$kWait" same_as "$before" >/dev/null || fail "the icon stayed after the engine ended ($now)"
}

# Start with Windows: the Run value in the prefix's own registry, read with
# the system's reg tool. Needs no desktop but the case's prefix.
case_autostart_in_registry() {
  local run='HKCU\Software\Microsoft\Windows\CurrentVersion\Run' value
  [[ "$(wine "$program" autostart on 9>&- | tr -d '\r')" == 'Autostart: on' ]] ||
    fail "autostart on did not say so"
  [[ "$(wine "$program" autostart status 9>&- | tr -d '\r')" == 'Autostart: on (toggle with on|off)' ]] ||
    fail "autostart status does not say on"
  value="$(wine reg query "$run" /v Tracewhirl 9>&- | tr -d '\r' | grep -F Tracewhirl)" ||
    fail "no Run value after autostart on"
  local exe
  exe="$(winepath -w "$program" 2>/dev/null)"
  [[ "$value" == *REG_SZ*"\"$exe\" run" ]] || fail "the Run value is $value, not \"$exe\" run"
  [[ "$(wine "$program" autostart off 9>&- | tr -d '\r')" == 'Autostart: off' ]] ||
    fail "autostart off did not say so"
  ! wine reg query "$run" /v Tracewhirl >/dev/null 2>&1 9>&- || fail "the Run value stayed after off"
  [[ "$(wine "$program" autostart status 9>&- | tr -d '\r')" == 'Autostart: off (toggle with on|off)' ]] ||
    fail "autostart status does not say off"
}

case_kill_mid_stroke() {
  config_with "$kTargetScope" | write_config
  start_engine
  start_target "Kill target"
  # shellcheck disable=SC2046
  press_right $(in_target 200 100)
  # shellcheck disable=SC2046
  move_to $(in_target 200 200)
  # shellcheck disable=SC2046
  await_cursor $(in_target 200 200)
  kill -KILL "$engine_pid"
  await_engine_exit
  # The person lets go; then the system has no button down: a left click
  # carries no right button in its flags.
  release_right
  sentinel_click
  local events
  events="$(target_events)"
  grep -qx 'WM_LBUTTONDOWN keys=1 physical' <<<"$events" ||
    fail "a button stayed down after the engine was killed:"$'\n'"$events"
  : >"$target_log"

  # The next start runs as the first did.
  start_engine
  stroke_down_right
  await_target 5
  expect_target "$kCtrlA" --keys
}

# Not a case of its own: a run that is killed while its session is up.
case_hold_session() {
  touch "$session_state/up"
  sleep 120
}

case_stale_session_is_ended() {
  local stale="$desktop_root/hold_session" run
  rm -rf "$stale"
  "$0" "$desktop_root" "$desktop_build" hold_session >"$session_state/stale-run.log" 2>&1 &
  run=$!
  # The whole start of a session: as long as the session allows itself.
  up() { [[ -f "$stale/up" ]] && echo yes; }
  poll 120 up >/dev/null || fail "the killed run never started: $(cat "$session_state/stale-run.log")"
  kill -KILL "$run"
  wait "$run" 2>/dev/null || true
  local listed=() name pid start
  while read -r name pid start; do
    still_running "$pid" "$start" && listed+=("$pid")
  done <"$stale/pids"
  ((${#listed[@]} >= 3)) || fail "the killed run left no processes: $(cat "$stale/pids")"
  # A process that took the id of an ended one is not the one listed.
  sleep 300 &
  local bystander=$!
  note_pid bystander "$bystander"
  echo "xvfb $bystander 1" >>"$stale/pids"

  # The next run of that state folder ends them, and nothing else.
  (
    session_init "$stale"
    end_listed
  )
  gone() {
    local p
    for p in "${listed[@]}"; do
      [[ -d "/proc/$p" ]] && ! grep -q '^State:[[:space:]]*Z' "/proc/$p/status" && return 0
    done
    echo yes
  }
  poll "$kWait" gone >/dev/null || fail "a process of the killed run is still there"
  still_running "$bystander" "$(start_time "$bystander")" || fail "a process the killed run did not start was ended"
  kill "$bystander"
  xdotool getmouselocation >/dev/null || fail "this case's own display was ended"
  rm -rf "$stale"
}

[[ $# -eq 3 ]] || {
  echo "usage: cases.sh STATE_ROOT BUILD_DIR CASE" >&2
  exit 2
}
declare -F "case_$3" >/dev/null || fail "no case $3"
desktop_begin "$1" "$2" "$3"
"case_$3"
echo "$3: passed"
