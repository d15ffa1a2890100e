#!/usr/bin/env bash
# Measures tracewhirl.exe on a Wine desktop (tests/e2e/desktop/desktop.sh):
# the time from the release of a stroke's button, as xdotool gives it, to
# the first key message its action brings tw-target (median of STROKES
# strokes), and the engine's resident memory after its start, after the
# first stroke (which makes the trail's and the label's surfaces), after
# those strokes and after MORE strokes more.
#
#   bench/desktop/measure.sh [BUILD_DIR [STROKES [MORE]]]
#
# BUILD_DIR is build/windows by default (scripts/build.sh windows). Its
# session lives in BUILD_DIR/e2e-measure and ends with it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(cd "${1:-$root/build/windows}" && pwd)"
strokes="${2:-20}"
more="${3:-200}"
state="$build/e2e-measure"
source "$root/tests/e2e/desktop/desktop.sh"

"$root/tests/e2e/desktop/template.sh" "$state"
desktop_begin "$state" "$build" measure
# shellcheck disable=SC2154
trap 'status=$?; desktop_end; rm -rf "$state/template"; exit $status' EXIT
config_with "$kTargetScope" | write_config
start_engine
start_target "Measured target"

rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$engine_pid/status"; }
now_us() { echo $(($(date +%s%N) / 1000)); }

# One stroke down then right; prints the microseconds from just before the
# button's release to the target's first key message.
timed_stroke() {
  # shellcheck disable=SC2046
  press_right $(in_target 200 100)
  # shellcheck disable=SC2046
  move_to $(in_target 200 200) $(in_target 300 200)
  # shellcheck disable=SC2046
  await_cursor $(in_target 300 200)
  : >"$target_log"
  local released first
  released="$(now_us)"
  release_right
  await_target 5
  first="$(grep -m1 '"msg":"WM_KEYDOWN"' "$target_log" | sed -E 's/.*"t":([0-9]+).*/\1/')"
  echo $((first - released))
}

rss_start="$(rss_kib)"
times=("$(timed_stroke)")
rss_first="$(rss_kib)"
for ((n = 1; n < strokes; n++)); do
  times+=("$(timed_stroke)")
done
rss_timed="$(rss_kib)"
for ((n = 0; n < more; n++)); do
  timed_stroke >/dev/null
done
rss_more="$(rss_kib)"

sorted="$(printf '%s\n' "${times[@]}" | sort -n)"
median="$(awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}' <<<"$sorted")"
echo "release to first key, $strokes strokes: median $((median / 1000)).$(printf '%03d' $((median % 1000))) ms," \
  "min $(($(head -n 1 <<<"$sorted") / 1000)) ms, max $(($(tail -n 1 <<<"$sorted") / 1000)) ms"
echo "engine resident memory: $rss_start KiB after start, $rss_first KiB after the first stroke," \
  "$rss_timed KiB after $strokes strokes, $rss_more KiB after $more more" \
  "($((rss_more - rss_first)) KiB growth after the first stroke)"
