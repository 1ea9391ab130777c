#!/usr/bin/env bash
# Start-up of the viewer to its first mapped window on the shipped data, side
# by side with a bare Qt window of 20 labels (bare_window) in the same X
# server, taken in turns; prints each run, the medians, their ratio and the
# viewer's resident memory. Besides the time to the mapped window it gives the
# CPU time each process has used by then (all its threads), which a machine
# busy with other work disturbs far less. The viewer runs with a home folder of its own, so
# every run starts alike and nothing of the user's is read or written.
# With AEROLUNE_SESSION_BUS=1 both run on a session bus of their own, as in a
# desktop session (dbus-run-session); without, on none, as under plain Xvfb.
# Usage: bench/startup.sh [BIN_DIR] [RUNS]   (needs xvfb-run and xev)
set -euo pipefail
BIN="${1:-$(cd "$(dirname "$0")/.." && pwd)/build-release/bin}"
RUNS="${2:-11}"
# -noreset: the X server would reset when its last client leaves (a run's
# bare window) and refuse the next program's connection meanwhile.
if [[ -z "${AEROLUNE_IN_XVFB:-}" ]]; then
  AEROLUNE_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1366x768x24 -noreset" ${AEROLUNE_SESSION_BUS:+dbus-run-session --} bash "$0" "$BIN" "$RUNS"
fi
cd "$BIN"
[[ -x ./bare_window ]] || { echo "bare_window is not built in $BIN" >&2; exit 2; }
HOME_DIR="$(mktemp -d)"
trap 'kill "${WATCHER:-}" 2>/dev/null; grep -v XDG_RUNTIME_DIR "$HOME_DIR/stderr.log" >&2 || true; rm -rf "$HOME_DIR"' EXIT

# The X server reports every window it maps to a watcher on the root window
# (xev): each top-level map is timed as its report arrives, on a pipe read
# below. A watcher that asked the server over and over instead (xwininfo
# every 10 ms) started a process each time beside the measured program; its
# answer came 35 to 75 ms after the map, later the more the program had to do
# once mapped.
MAPS="$HOME_DIR/maps"
mkfifo "$MAPS"
stdbuf -oL xev -root -event substructure 2>/dev/null | while IFS= read -r line; do
  case $line in
    "MapNotify event"*) at=${EPOCHREALTIME/./} ;;
    # Menus and tips (override YES) are not the windows timed here.
    *"override NO"*) [[ -n ${at:-} ]] && echo "$at"; at= ;;
    *) at= ;;
  esac
done >"$MAPS" &
WATCHER=$!
exec 3<"$MAPS"

# Starts the program given and sets MS to the milliseconds until its window
# is mapped, PID to its process id, CPU to the CPU time it has used by then.
mapped_after() {
  local t0 t1=0
  t0=${EPOCHREALTIME/./}
  HOME="$HOME_DIR" XDG_CONFIG_HOME="$HOME_DIR/.config" XDG_CACHE_HOME="$HOME_DIR/.cache" \
    "$@" >/dev/null 2>>"$HOME_DIR/stderr.log" & PID=$!
  # A report from before the start (a window of an earlier run) is passed over.
  while (( t1 < t0 )); do
    read -r -t 30 t1 <&3 || { echo "no window was mapped: $*" >&2; exit 1; }
  done
  MS=$(( (t1 - t0) / 1000 ))
  CPU=$(cat /proc/"$PID"/task/*/schedstat 2>/dev/null | awk '{ ns += $1 } END { printf "%d", ns / 1000000 }')
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

bare=() viewer=() bare_cpu=() viewer_cpu=()
for i in $(seq "$RUNS"); do
  mapped_after ./bare_window
  b=$MS bc=$CPU
  kill "$PID"; wait "$PID" 2>/dev/null || true
  mapped_after ./aerolune
  v=$MS vc=$CPU
  sleep 0.3
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$PID/status" 2>/dev/null || echo 0)
  kill "$PID"; wait "$PID" 2>/dev/null || true
  bare+=("$b") viewer+=("$v") bare_cpu+=("$bc") viewer_cpu+=("$vc")
  echo "run $i: bare window $b ms (CPU $bc ms), viewer $v ms (CPU $vc ms), viewer resident $(( rss / 1024 )) MB"
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
mb=$(printf '%s\n' "${bare[@]}" | median)
mv=$(printf '%s\n' "${viewer[@]}" | median)
echo "median of $RUNS: bare window $mb ms, viewer $mv ms, ratio $(ratio "$mv" "$mb")"
mb=$(printf '%s\n' "${bare_cpu[@]}" | median)
mv=$(printf '%s\n' "${viewer_cpu[@]}" | median)
echo "median CPU time to the mapped window: bare window $mb ms, viewer $mv ms, ratio $(ratio "$mv" "$mb")"
