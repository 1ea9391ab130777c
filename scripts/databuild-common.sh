# shellcheck shell=bash
# Sourced by build-data.sh and build-longterm.sh: what both do around the
# builder. They set SCRIPT (their name, for messages) and ROOT first.

# Stops with status 2 unless every NAME is a folder of INPUT.
#   aerolune_require_inputs INPUT NAME...
aerolune_require_inputs() {
  local input="$1" d
  shift
  for d in "$@"; do
    if [[ ! -d "$input/$d" ]]; then
      echo "$SCRIPT: $input/$d not found" >&2
      exit 2
    fi
  done
}

# Builds aerolune-databuild (Release), runs it with ARG... into a fresh
# folder, then replaces data/SET as a whole so that no file of an earlier
# build is left behind. Stops with the builder's status when it failed (2 or
# more) and leaves data/SET as it was; otherwise sets DATABUILD_STATUS to the
# builder's status (0 all built, 1 some skipped).
#   aerolune_build_data_set SET ARG...
aerolune_build_data_set() {
  local set="$1"
  shift
  source "$ROOT/scripts/deps.sh"
  aerolune_install_deps

  local build="$ROOT/build-data-release"
  cmake -S "$ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DAEROLUNE_GUI=OFF \
    -DAEROLUNE_BENCH=OFF >/dev/null
  cmake --build "$build" --target aerolune-databuild

  DATABUILD_OUT="$(mktemp -d)"
  trap 'rm -rf "$DATABUILD_OUT"' EXIT
  DATABUILD_STATUS=0
  "$build/bin/aerolune-databuild" "$@" --out "$DATABUILD_OUT" --jobs 2 || DATABUILD_STATUS=$?
  if [[ $DATABUILD_STATUS -ge 2 ]]; then
    echo "$SCRIPT: the build failed; data/$set left unchanged" >&2
    exit $DATABUILD_STATUS
  fi
  rm -rf "$ROOT/data/$set"
  cp -r "$DATABUILD_OUT/$set" "$ROOT/data/$set"
}
