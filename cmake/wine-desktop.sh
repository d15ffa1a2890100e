#!/usr/bin/env bash
# Runs a Windows program on a desktop of its own, where the system's input
# reaches it as a person's would: a virtual X display (Xvfb on a display
# number it picks itself), a Wine session in the build folder's own prefix,
# and that session's 1280 × 800 virtual desktop (wine explorer /desktop=tw),
# which every program of the session starts on, so every X input event,
# xdotool's too, goes through the low-level hooks. The program finds
# xdotool's path in TW_XDOTOOL. Everything this run started ends with it, by
# process id, also when the program fails; what a killed run left behind is
# found by its pid file and ended first, and nothing else is touched.
#
#   wine-desktop.sh STATE_DIR PROGRAM [ARGS...]
#
# STATE_DIR (in the build folder) holds the prefix, the pid file and the logs.
# Runs of one build folder take turns.
set -euo pipefail
state="$1"
shift

need() {
  command -v "$1" >/dev/null && return
  echo "wine-desktop: $1 is missing: install the package $2 (scripts/deps.sh --test)" >&2
  exit 1
}
need wine wine
need wineserver wine
need Xvfb xvfb
need xdotool xdotool

mkdir -p "$state"
state="$(cd "$state" && pwd)"
prefix="$state/prefix"
pids="$state/pids"
export WINEPREFIX="$prefix" WINEDEBUG=-all
# No Mono or Gecko installer prompts.
export WINEDLLOVERRIDES="mscoree=;mshtml="
unset WAYLAND_DISPLAY

exec 9>"$state/lock"
flock 9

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

# Ends the processes listed in the pid file that are still the ones started.
# The session's server first ends every process of the session (of this
# prefix alone): they do not end with the server.
end_listed() {
  [[ -f "$pids" ]] || return 0
  local name pid start live=()
  while read -r name pid start; do
    [[ "$(start_time "$pid" || true)" == "$start" ]] || continue
    if [[ "$name" == wineserver ]]; then
      timeout 10 wineserver -k 9>&- || true
    fi
    kill -TERM "$pid" 2>/dev/null && live+=("$pid:$start")
  done <"$pids"
  local i entry
  for ((i = 0; i < 50 && ${#live[@]}; i++)); do
    local still=()
    for entry in "${live[@]}"; do
      [[ "$(start_time "${entry%%:*}" || true)" == "${entry#*:}" ]] && still+=("$entry")
    done
    live=("${still[@]+"${still[@]}"}")
    ((${#live[@]})) && sleep 0.1
  done
  for entry in "${live[@]+"${live[@]}"}"; do kill -KILL "${entry%%:*}" 2>/dev/null || true; done
  rm -f "$pids"
}

# Prints what COMMAND prints once it prints something, trying every 0.05 s
# for at most SECONDS; fails after that. The limits are generous: a new
# session on a loaded machine takes many seconds to start.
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
  echo "$1 $2 $start" >>"$pids"
}

end_listed
trap 'status=$?; end_listed; exit $status' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The session's server, in the foreground so that its id is ours; ending it
# ends every process of the session.
mkdir -p "$prefix"
wineserver -f -p >"$state/wineserver.log" 2>&1 9>&- &
server=$!
note_pid wineserver "$server"
# A program started before the server's socket exists would start a server
# of its own. The server works in the folder that holds its socket.
server_socket() {
  local dir
  dir="$(readlink "/proc/$server/cwd")" && [[ -S "$dir/socket" ]] && echo "$dir/socket"
}
poll 30 server_socket >/dev/null || true

if [[ ! -f "$prefix/.ready" ]]; then
  # Every program of the session starts on the virtual desktop "tw".
  if ! (unset DISPLAY
        exec 9>&-
        wine wineboot --init &&
          wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d tw /f &&
          wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v tw /d 1280x800 /f) \
      >"$state/prefix.log" 2>&1; then
    echo "wine-desktop: making the Wine prefix $prefix failed; see $state/prefix.log" >&2
    exit 1
  fi
  touch "$prefix/.ready"
fi

# Xvfb writes the display number it took once it accepts connections.
display_file="$state/display"
: >"$display_file"
Xvfb -displayfd 8 -screen 0 1280x800x24 -nolisten tcp 8>"$display_file" 9>&- \
  >"$state/xvfb.log" 2>&1 &
note_pid xvfb $!
display_number() { tr -dc 0-9 <"$display_file"; }
if ! number="$(poll 60 display_number)"; then
  echo "wine-desktop: Xvfb did not start; see $state/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$number"

# The desktop's own process owns its window; the command that asks for it
# returns once the session made it.
wine explorer /desktop=tw,1280x800 >"$state/explorer.log" 2>&1 9>&- &
note_pid desktop-request $!
if ! desktop="$(poll 60 xdotool search --limit 1 --name '^tw - Wine desktop$')"; then
  echo "wine-desktop: the Wine desktop did not appear; see $state/explorer.log" >&2
  exit 1
fi
if explorer="$(xdotool getwindowpid "$desktop" 2>/dev/null)"; then
  note_pid explorer "$explorer"
fi

export TW_XDOTOOL
TW_XDOTOOL="$(command -v xdotool)"
# As in wine-run.sh: the program's standard error goes to a file, shown when
# it ends (the session's processes inherit it and outlive the program), and
# Wine's console CR LF line ends become LF.
err="$state/program.err"
status=0
{ wine "$@" 2>"$err" | sed -u 's/\r$//'; } 9>&- || status=$?
sed 's/\r$//' "$err" >&2
exit "$status"
