#!/usr/bin/env bash
# Starts the viewer on its own Xvfb with no session bus (no address given,
# no socket in XDG_RUNTIME_DIR) and a dbus-launch first on PATH that records
# each call: libdbus runs dbus-launch when asked for a bus where there is
# none. Nothing may call it until a second after the window is mapped. The
# bare Qt window of the start-up benchmark, where built, shows the probe
# catches the call (it makes one); where it does not, the test is skipped.
# Usage: sessionbus_test.sh BIN_DIR
set -euo pipefail
BIN="$1"
command -v xvfb-run >/dev/null && command -v xwininfo >/dev/null ||
  { echo "SKIP: needs xvfb-run and xwininfo"; exit 77; }
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/path" "$WORK/home" "$WORK/run"
chmod 700 "$WORK/run"
LAUNCHED="$WORK/launched"
printf '#!/bin/sh\necho "dbus-launch $*" >>"%s"\nexit 1\n' "$LAUNCHED" >"$WORK/path/dbus-launch"
chmod +x "$WORK/path/dbus-launch"

# Runs program $2 until a second after its window titled $1 is mapped.
run_mapped() {
  local title="$1" program="$2"
  env -u DBUS_SESSION_BUS_ADDRESS -u QT_QPA_PLATFORM PATH="$WORK/path:$PATH" \
      HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_CACHE_HOME="$WORK/home/.cache" \
      XDG_DATA_HOME="$WORK/home/.local/share" XDG_RUNTIME_DIR="$WORK/run" \
      xvfb-run -a -s "-screen 0 1366x768x24" bash -c '
        cd "$(dirname "$2")" && "$2" >/dev/null 2>&1 & pid=$!
        for _ in $(seq 600); do
          xwininfo -name "$1" 2>/dev/null | grep -q IsViewable && break
          kill -0 $pid 2>/dev/null || { echo "$2 ended before its window showed" >&2; exit 1; }
          sleep 0.1
        done
        sleep 1
        kill $pid; wait $pid 2>/dev/null || true' _ "$title" "$program"
}

if [[ -x "$BIN/bare_window" ]]; then
  run_mapped "Bare Qt Window" "$BIN/bare_window"
  [[ -s "$LAUNCHED" ]] || { echo "SKIP: Qt here does not ask for a bus; nothing to check"; exit 77; }
  rm -f "$LAUNCHED"
fi
run_mapped "Aerolune Viewer" "$BIN/aerolune"
if [[ -e "$LAUNCHED" ]]; then
  echo "FAIL: the viewer tried to start a session bus:" >&2
  cat "$LAUNCHED" >&2
  exit 1
fi
echo "no bus was started"
