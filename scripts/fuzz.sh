#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, with the address and undefined-behaviour
# sanitizers) and fuzzes each for SECONDS, one after the other:
#
#   scripts/fuzz.sh SECONDS [TARGET...]      e.g. scripts/fuzz.sh 600 regionrow wdv
#
# Each target starts from the seed corpus in fuzz/corpus/<target> and the kept
# crash inputs in fuzz/regressions/<target>; what it learns goes into
# build-fuzz/corpus/<target>, crash inputs into build-fuzz/artifacts/<target>.
# Fails when any target found a crash. Set FUZZ_BUILD to use another folder.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [[ $# -lt 1 || ! "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh SECONDS [TARGET...]" >&2
  exit 2
fi
SECONDS_EACH="$1"
shift
source "$ROOT/scripts/deps.sh"
aerolune_install_deps

BUILD="${FUZZ_BUILD:-$ROOT/build-fuzz}"
mapfile -t ALL < <(sed -n 's/^set(AEROLUNE_FUZZ_TARGETS \(.*\))$/\1/p' "$ROOT/fuzz/targets.cmake" | tr ' ' '\n')
TARGETS=("$@")
if ((${#TARGETS[@]} == 0)); then TARGETS=("${ALL[@]}"); fi

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DAEROLUNE_FUZZ=ON -DAEROLUNE_SANITIZE=ON -DAEROLUNE_GUI=OFF -DAEROLUNE_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target "${TARGETS[@]/#/fuzz_}"

failed=()
for t in "${TARGETS[@]}"; do
  work="$BUILD/corpus/$t"
  artifacts="$BUILD/artifacts/$t"
  mkdir -p "$work" "$artifacts"
  seeds=("$ROOT/fuzz/corpus/$t")
  if [[ -d "$ROOT/fuzz/regressions/$t" ]]; then seeds+=("$ROOT/fuzz/regressions/$t"); fi
  echo "== fuzz_$t for ${SECONDS_EACH}s"
  if ! "$BUILD/bin/fuzz_$t" "$work" "${seeds[@]}" -max_total_time="$SECONDS_EACH" \
      -timeout=20 -rss_limit_mb=2048 \
      -artifact_prefix="$artifacts/" -print_final_stats=1; then
    failed+=("$t")
  fi
done
if ((${#failed[@]} > 0)); then
  echo "Findings in: ${failed[*]} (inputs in $BUILD/artifacts/)" >&2
  exit 1
fi
echo "No findings."
