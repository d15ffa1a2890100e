#!/usr/bin/env bash
# Runs a Windows program on a Wine desktop of its own on Xvfb
# (cmake/wine-session.sh). The program finds xdotool's path in TW_XDOTOOL.
# Everything this run started ends with it, by process id, also when the
# program fails; what a killed run left behind is ended first.
#
#   wine-desktop.sh STATE_DIR PROGRAM [ARGS...]
#
# STATE_DIR (in the build folder) holds the prefix, the pid file and the logs.
# Runs of one build folder take turns.
set -euo pipefail
# shellcheck source=wine-session.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine-session.sh"
session_init "$1"
shift

# Descriptors the caller left open (CTest's log among them) would stay open
# in every process of the session.
for fd in "/proc/$$/fd/"*; do
  fd="${fd##*/}"
  # 255: the shell's own, which reads this script.
  if ((fd > 2 && fd != 255)); then eval "exec $fd>&-" 2>/dev/null || true; fi
done
exec 9>"$session_state/lock"
flock 9

end_listed
trap 'status=$?; end_listed; exit $status' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
session_start || exit 1

# As in wine-run.sh: the program's standard error goes to a file, shown when
# it ends (the session's processes inherit it and outlive the program), and
# Wine's console CR LF line ends become LF. Processes the program started
# inherit its standard output too: the session ends before the output is
# read to its end, so none that outlives the program keeps it open.
err="$session_state/program.err"
status=0
wine "$@" 2>"$err" 9>&- > >(sed -u 's/\r$//' 9>&-) || status=$?
reader=$!
end_listed
wait "$reader" || true
sed 's/\r$//' "$err" >&2
exit "$status"
