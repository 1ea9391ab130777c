#!/usr/bin/env bash
# Installs the build into a temporary prefix and starts the installed viewer
# offscreen the way a desktop menu, a shell or a file manager does: from
# folders other than its own. It must find its data in share/aerolune/ and
# show its start station (the last row of region 1), written into its report
# page in the user's cache folder. Starting writes nothing else: nothing into
# the data folder, beside a copy of the program or into the documents folder.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
BUILD="$1"
WORK="$(mktemp -d)"
VIEWER_PID=""
cleanup() {
  if [[ -n "$VIEWER_PID" ]]; then kill "$VIEWER_PID" 2>/dev/null || true; fi
  chmod -R u+w "$WORK" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

PREFIX="$WORK/prefix"
cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" || { cat "$WORK/install.log"; fail "install"; }

DATA="$PREFIX/share/aerolune"
for f in bin/aerolune bin/aerolune-query share/aerolune/Data/region1.csv \
         share/aerolune/Data/Places/country_iso_codes.ini share/aerolune/Report/template.htm \
         share/aerolune/Help/index.htm share/aerolune/findplace.htm \
         share/applications/aerolune.desktop share/icons/hicolor/scalable/apps/aerolune.svg \
         share/icons/hicolor/48x48/apps/aerolune.png share/icons/hicolor/256x256/apps/aerolune.png; do
  [[ -e "$PREFIX/$f" ]] || fail "$f is not installed"
done
ls "$PREFIX"/lib*/libvaporel.so* >/dev/null 2>&1 || ls "$PREFIX"/lib/*/libvaporel.so* >/dev/null 2>&1 ||
  fail "libvaporel is not installed"
# The installed viewer uses the installed library, not the one of the build.
ldd "$PREFIX/bin/aerolune" | grep "libvaporel.so.* => $PREFIX/" >/dev/null ||
  { ldd "$PREFIX/bin/aerolune"; fail "the installed viewer does not find its libvaporel"; }
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$PREFIX/share/applications/aerolune.desktop"
fi

# The start station: the name of the last row of region 1, as the report
# page writes it (HTML-escaped).
STATION="$(grep -v '^[[:space:]]*$' "$DATA/Data/region1.csv" | tail -n 1 | cut -d, -f4 |
  sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' -e 's/"/\&quot;/g' -e "s/'/\&#39;/g")"
[[ -n "$STATION" ]] || fail "no start station in region1.csv"

# Runs the command (the viewer) in folder $1 with home $2 as user $3 ("" for
# the current one) until $4, the report page, names the start station.
run_viewer() {
  local dir="$1" home="$2" as="$3" page="$4"; shift 4
  rm -f "$page"
  local -a env=(env QT_QPA_PLATFORM=offscreen HOME="$home" XDG_CONFIG_HOME="$home/.config"
                XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache"
                PATH="$PREFIX/bin:$PATH")
  if [[ -n "$as" ]]; then env=(setpriv --reuid="$as" --regid="$as" --clear-groups "${env[@]}"); fi
  (cd "$dir" && exec "${env[@]}" "$@") >"$WORK/viewer.log" 2>&1 &
  VIEWER_PID=$!
  for _ in $(seq 300); do
    if [[ -f "$page" ]] && grep -qF "$STATION" "$page"; then break; fi
    kill -0 "$VIEWER_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill "$VIEWER_PID" 2>/dev/null || true
  wait "$VIEWER_PID" 2>/dev/null || true
  VIEWER_PID=""
  [[ -f "$page" ]] && grep -qF "$STATION" "$page" ||
    { cat "$WORK/viewer.log"; fail "started in $dir, the viewer did not show $STATION in $page"; }
  if grep -q "Cannot open" "$WORK/viewer.log"; then cat "$WORK/viewer.log"; fail "error in $dir"; fi
}

# Installed, the viewer writes its report page into the user's cache and
# nothing into the package's data folder or the documents folder.
HOME_DIR="$WORK/home"
mkdir -p "$HOME_DIR"
PAGE="$HOME_DIR/.cache/aerolune/Report/climate.htm"
run_viewer / "$HOME_DIR" "" "$PAGE" "$PREFIX/bin/aerolune"
run_viewer /tmp "$HOME_DIR" "" "$PAGE" "$PREFIX/bin/aerolune"
# From the home folder through the menu entry's command line.
EXEC="$(sed -n 's/^Exec=//p' "$PREFIX/share/applications/aerolune.desktop")"
run_viewer "$HOME_DIR" "$HOME_DIR" "" "$PAGE" $EXEC
[[ ! -e "$DATA/Report/climate.htm" ]] || fail "the page was written into the installed data folder"
[[ ! -e "$HOME_DIR/Documents" ]] || fail "starting wrote into the documents folder"

# The query tool finds the installed data too.
(cd / && "$PREFIX/bin/aerolune-query" countries 1) | grep . >/dev/null || fail "aerolune-query from /"

# A copy with its data beside it (not installed) writes its page into the
# user's cache too, also when its own folder is read-only.
COPY="$WORK/copy"
mkdir -p "$COPY"
cp -r "$DATA"/. "$COPY/"
cp "$PREFIX/bin/aerolune" "$COPY/"
cp -r "$PREFIX/lib" "$WORK/lib"
run_viewer / "$HOME_DIR" "" "$PAGE" "$COPY/aerolune"
[[ ! -e "$COPY/Report/climate.htm" ]] || fail "the page was written beside the program"
USER_HOME="$WORK/user"
mkdir -p "$USER_HOME"
USER_PAGE="$USER_HOME/.cache/aerolune/Report/climate.htm"
if [[ "$(id -u)" == 0 ]]; then
  command -v setpriv >/dev/null || { echo "setpriv missing: read-only case not run"; exit 0; }
  chmod 755 "$WORK"
  chmod 777 "$USER_HOME"
  run_viewer / "$USER_HOME" 65534 "$USER_PAGE" "$COPY/aerolune"
else
  chmod -R a-w "$COPY"
  run_viewer / "$USER_HOME" "" "$USER_PAGE" "$COPY/aerolune"
fi
[[ ! -e "$COPY/Report/climate.htm" ]] || fail "the page was written into a read-only folder"
echo "installed viewer starts from /, /tmp and the home folder and writes only into the cache"
