# shellcheck shell=bash
# Sourced by the scripts that run Windows programs on a Wine desktop of their
# own (cmake/wine-desktop.sh, tests/e2e/desktop/, scripts/run.sh): a virtual
# X display (Xvfb on a display number it picks itself), a Wine session in a
# prefix of the caller's state folder, and that session's 1280 × 800 virtual
# desktop "tw", which every program of the session starts on, so every X
# input event, xdotool's too, goes through the low-level hooks. Every process
# started here is listed with its start time in the state folder's pid file
# and ended by end_listed, also after a killed run, and so is every Wine
# process of the prefix still left; nothing else is touched.
#
#   session_init STATE_DIR       sets WINEPREFIX=STATE_DIR/prefix and the rest
#   session_make_prefix          makes the prefix unless it is made already
#   session_start                the prefix, the server, Xvfb (DISPLAY) and
#                                the desktop: session_start_server,
#                                session_start_xvfb, session_start_desktop

session_need() {
  command -v "$1" >/dev/null && return
  echo "wine-session: $1 is missing: install the package $2 (scripts/deps.sh --test)" >&2
  exit 1
}

session_init() {
  session_need wine wine
  session_need wineserver wine
  session_need xdotool xdotool
  mkdir -p "$1"
  session_state="$(cd "$1" && pwd)"
  session_prefix="$session_state/prefix"
  session_pids="$session_state/pids"
  export WINEPREFIX="$session_prefix" WINEDEBUG=-all
  # No Mono or Gecko installer prompts.
  export WINEDLLOVERRIDES="mscoree=;mshtml="
  # A settings page is printed, never handed to the prefix's default browser
  # (winebrowser would pass it on to the host's).
  export TRACEWHIRL_NO_BROWSER=1
  unset WAYLAND_DISPLAY
}

# The start time of a process (clock ticks after boot), which tells a live
# process from a later one that got the same id.
start_time() {
  local stat
  stat="$(cat "/proc/$1/stat" 2>/dev/null)" || return 1
  stat="${stat##*) }"
  # shellcheck disable=SC2086
  set -- $stat
  echo "${20}"
}

# Whether process PID still is the one that started at START.
still_running() {
  [[ "$(start_time "$1" || true)" == "$2" ]]
}

# Ends the processes listed in the pid file that are still the ones started.
# The session's server first ends every process of the session (of this
# prefix alone): they do not end with the server. Then every Wine process
# of this prefix that is left.
end_listed() {
  end_listed_pids
  end_orphans
}

# Wine processes of this session's prefix whose server has gone (a server
# that was killed takes none of them along). Blocked in a wait nobody ends,
# they would hold the files and pipes of the run that started them open for
# good: the process that reads the run's output would never see its end.
end_orphans() {
  local dir exe
  for dir in /proc/[0-9]*; do
    exe="$(readlink "$dir/exe" 2>/dev/null)" || continue
    [[ "${exe##*/}" == wine* ]] || continue
    tr '\0' '\n' 2>/dev/null <"$dir/environ" | grep -qxF "WINEPREFIX=$session_prefix" || continue
    kill -KILL "${dir#/proc/}" 2>/dev/null || true
  done
}

end_listed_pids() {
  [[ -f "$session_pids" ]] || return 0
  local name pid start live=()
  while read -r name pid start; do
    still_running "$pid" "$start" || continue
    if [[ "$name" == wineserver ]]; then
      timeout 10 wineserver -k 9>&- || true
    fi
    kill -TERM "$pid" 2>/dev/null && live+=("$pid:$start")
  done <"$session_pids"
  local i entry
  for ((i = 0; i < 50 && ${#live[@]}; i++)); do
    local still=()
    for entry in "${live[@]}"; do
      still_running "${entry%%:*}" "${entry#*:}" && still+=("$entry")
    done
    live=("${still[@]+"${still[@]}"}")
    ((${#live[@]})) && sleep 0.1
  done
  for entry in "${live[@]+"${live[@]}"}"; do kill -KILL "${entry%%:*}" 2>/dev/null || true; done
  rm -f "$session_pids"
}

# Prints what COMMAND prints once it prints something, trying every 0.05 s
# for at most SECONDS; fails after that.
poll() {
  local seconds="$1" out i
  shift
  for ((i = 0; i < seconds * 20; i++)); do
    out="$("$@" 2>/dev/null || true)"
    if [[ -n "$out" ]]; then
      echo "$out"
      return 0
    fi
    sleep 0.05
  done
  return 1
}

note_pid() {
  local start
  start="$(start_time "$2")" || return 0
  echo "$1 $2 $start" >>"$session_pids"
}

# Every program of the session starts on the virtual desktop "tw".
# A program that crashes without a handler of its own gets Wine's debugger,
# which on a desktop shows a dialog and keeps the program until someone
# closes it: here it writes its report to the standard error and ends the
# program. Prefixes made before this get the setting too.
session_make_prefix() {
  if [[ -f "$session_prefix/.ready" ]]; then
    grep -qF '"ShowCrashDialog"=dword:00000000' "$session_prefix/user.reg" 2>/dev/null && return 0
    session_prefix_run wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
    return
  fi
  rm -rf "$session_prefix"
  mkdir -p "$session_prefix"
  : >"$session_state/prefix.log"
  session_prefix_run wine wineboot --init || return 1
  session_prefix_run wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d tw /f || return 1
  session_prefix_run wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v tw /d 1280x800 /f || return 1
  session_prefix_run wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f || return 1
  touch "$session_prefix/.ready"
}

# Runs COMMAND on the prefix without a display, by a server of its own that
# ends when it is done.
session_prefix_run() {
  if ! (unset DISPLAY
        exec 9>&-
        "$@" && wineserver --wait) >>"$session_state/prefix.log" 2>&1; then
    echo "wine-session: making the Wine prefix $session_prefix failed; see $session_state/prefix.log" >&2
    return 1
  fi
}

# The limits of the waits below are generous: a new session on a loaded
# machine takes many seconds to start.
session_start() {
  session_make_prefix || return 1
  session_start_server
  session_start_xvfb || return 1
  session_start_desktop
}

# The session's server, in the foreground so that its id is ours; ending it
# ends every process of the session.
session_start_server() {
  mkdir -p "$session_prefix"
  wineserver -f -p >"$session_state/wineserver.log" 2>&1 9>&- &
  local server=$!
  note_pid wineserver "$server"
  # A program started before the server's socket exists would start a
  # server of its own. The server works in the folder that holds its socket.
  server_socket() {
    local dir
    dir="$(readlink "/proc/$server/cwd")" && [[ -S "$dir/socket" ]] && echo "$dir/socket"
  }
  poll 30 server_socket >/dev/null || true
}

# Xvfb writes the display number it took once it accepts connections.
session_start_xvfb() {
  session_need Xvfb xvfb
  local display_file="$session_state/display" number
  : >"$display_file"
  Xvfb -displayfd 8 -screen 0 1280x800x24 -nolisten tcp 8>"$display_file" 9>&- \
    >"$session_state/xvfb.log" 2>&1 &
  note_pid xvfb $!
  display_number() { tr -dc 0-9 <"$display_file"; }
  if ! number="$(poll 60 display_number)"; then
    echo "wine-session: Xvfb did not start; see $session_state/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$number"
}

# The desktop's own process owns its window (its id: session_explorer); the
# command that asks for it returns once the session made it.
session_start_desktop() {
  wine explorer /desktop=tw,1280x800 >"$session_state/explorer.log" 2>&1 9>&- &
  note_pid desktop-request $!
  local desktop
  if ! desktop="$(poll 60 xdotool search --limit 1 --name '^tw - Wine desktop$')"; then
    echo "wine-session: the Wine desktop did not appear; see $session_state/explorer.log" >&2
    return 1
  fi
  session_explorer=""
  if session_explorer="$(xdotool getwindowpid "$desktop" 2>/dev/null)"; then
    note_pid explorer "$session_explorer"
  fi
  export TW_XDOTOOL
  TW_XDOTOOL="$(command -v xdotool)"
}
