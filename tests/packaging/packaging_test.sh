#!/usr/bin/env bash
# Usage: packaging_test.sh entries PACKAGING_DIR
#        packaging_test.sh manpages PACKAGING_DIR QUERY_PROGRAM DATABUILD_PROGRAM
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
what="$1" dir="$2"

case "$what" in
entries)
  command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing (desktop-file-utils)"
  command -v appstreamcli >/dev/null || fail "appstreamcli is missing (appstream)"
  out="$(desktop-file-validate "$dir/aerolune.desktop" 2>&1)" || fail "desktop entry: $out"
  [[ -z "$out" ]] || fail "desktop entry: $out"
  # One main category (the freedesktop menu's list), so that menus show the
  # program once.
  main="AudioVideo Audio Video Development Education Game Graphics Network Office Science Settings System Utility"
  n=0
  for c in $(sed -n 's/^Categories=//p' "$dir/aerolune.desktop" | tr ';' ' '); do
    for m in $main; do [[ "$c" == "$m" ]] && n=$((n + 1)); done
  done
  [[ $n -eq 1 ]] || fail "the desktop entry has $n main categories"
  for f in "$dir"/*.metainfo.xml; do
    appstreamcli validate --strict --no-net "$f" || fail "$f does not validate"
    id="$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$f")"
    [[ "$(basename "$f")" == "$id.metainfo.xml" ]] || fail "$f is not named after its id $id"
    grep -q '<launchable type="desktop-id">aerolune.desktop</launchable>' "$f" ||
      fail "$f does not launch aerolune.desktop"
  done
  echo "menu entry and metainfo valid"
  ;;
manpages)
  query="$3" databuild="$4"
  for page in "$dir"/man/*.1; do
    warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)"
    [[ -z "$warnings" ]] || fail "$page: $warnings"
  done
  # Every option of --help is in the page (as roff writes it, \-\-name).
  check_options() {
    local program="$1" page="$2"
    local help
    help="$("$program" --help)"
    for opt in $(grep -oE '(^|[[:space:]\[])--[a-z][a-z-]*' <<<"$help" | tr -d ' [' | sort -u); do
      grep -qF -- "${opt//-/\\-}" "$page" || fail "$(basename "$page") does not name $opt"
    done
  }
  check_options "$query" "$dir/man/aerolune-query.1"
  check_options "$databuild" "$dir/man/aerolune-databuild.1"
  # Every command of aerolune-query: the first word of each entry of the
  # Commands section.
  commands="$("$query" --help | sed -n '/^Commands:/,/^Exit status/p' |
    grep -oE '^  [a-z][a-z-]*' | tr -d ' ' | sort -u)"
  [[ -n "$commands" ]] || fail "no commands in aerolune-query --help"
  for c in $commands; do
    grep -E '^\.B[IR]? ' "$dir/man/aerolune-query.1" | grep -qwF -- "${c//-/\\-}" ||
      fail "aerolune-query.1 does not name the command $c"
  done
  echo "manual pages name every option and command"
  ;;
*) fail "unknown check $what" ;;
esac
