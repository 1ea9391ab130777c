#!/usr/bin/env bash
# Start-up of the viewer to its first mapped window on the shipped data, side
# by side with a bare Qt window of 20 labels (bare_window) in the same X
# server, taken in turns; prints each run, the medians, their ratio and the
# viewer's resident memory. Besides the time to the mapped window it gives the
# CPU time each process has used by then (all its threads), which a machine
# busy with other work disturbs far less. The viewer runs with a home folder of its own, so
# every run starts alike and nothing of the user's is read or written.
# Usage: bench/startup.sh [BIN_DIR] [RUNS]   (needs xvfb-run and xwininfo)
set -euo pipefail
BIN="${1:-$(cd "$(dirname "$0")/.." && pwd)/build-release/bin}"
RUNS="${2:-11}"
# -noreset: the X server would reset when its last client leaves (a run's
# bare window) and refuse the next program's connection meanwhile.
if [[ -z "${AEROLUNE_IN_XVFB:-}" ]]; then
  AEROLUNE_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1366x768x24 -noreset" bash "$0" "$BIN" "$RUNS"
fi
cd "$BIN"
[[ -x ./bare_window ]] || { echo "bare_window is not built in $BIN" >&2; exit 2; }
HOME_DIR="$(mktemp -d)"
trap 'grep -v XDG_RUNTIME_DIR "$HOME_DIR/stderr.log" >&2 || true; rm -rf "$HOME_DIR"' EXIT

# Starts $2 and sets MS to the milliseconds until a window titled $1 is
# mapped, PID to its process id.
mapped_after() {
  local title="$1"; shift
  local t0 t1
  t0=$(date +%s%N)
  HOME="$HOME_DIR" XDG_CONFIG_HOME="$HOME_DIR/.config" XDG_CACHE_HOME="$HOME_DIR/.cache" \
    "$@" >/dev/null 2>>"$HOME_DIR/stderr.log" & PID=$!
  # Poll every 10 ms: xdotool's own --sync waits half a second between tries.
  for _ in $(seq 3000); do
    # Mapped, not just made: a window is listed in the tree from its
    # creation on, before the program has laid out its contents.
    # grep -c reads the whole listing: with -q it could close the pipe early
    # and, under pipefail, fail the pipeline even on a match.
    [[ $(xwininfo -name "$title" 2>/dev/null | grep -c "Map State: IsViewable" || true) -gt 0 ]] && break
    sleep 0.01
  done
  t1=$(date +%s%N)
  MS=$(( (t1 - t0) / 1000000 ))
  CPU=$(cat /proc/"$PID"/task/*/schedstat 2>/dev/null | awk '{ ns += $1 } END { printf "%d", ns / 1000000 }')
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

bare=() viewer=() bare_cpu=() viewer_cpu=()
for i in $(seq "$RUNS"); do
  mapped_after "Bare Qt Window" ./bare_window
  b=$MS bc=$CPU
  kill "$PID"; wait "$PID" 2>/dev/null || true
  mapped_after "Aerolune Viewer" ./aerolune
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
