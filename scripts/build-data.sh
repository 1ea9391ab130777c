#!/usr/bin/env bash
# Rebuilds the shipped station data set (data/Data) from the public inputs:
# hourly weather files, the country list with WMO regions, the gazetteer.
#
#   scripts/build-data.sh [INPUT_DATA_DIR]
#
# INPUT_DATA_DIR defaults to ../shared/data beside the repository and must
# hold epw/, regions/ and gazetteer/. The build is deterministic: the same
# inputs give byte-identical files.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
INPUT="${1:-$ROOT/../shared/data}"
for d in epw regions gazetteer; do
  if [[ ! -d "$INPUT/$d" ]]; then
    echo "build-data.sh: $INPUT/$d not found" >&2
    exit 2
  fi
done
source "$ROOT/scripts/deps.sh"
aerolune_install_deps

BUILD="$ROOT/build-data-release"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DAEROLUNE_GUI=OFF \
  -DAEROLUNE_BENCH=OFF >/dev/null
cmake --build "$BUILD" --target aerolune-databuild

# Build into a fresh folder, then replace data/Data as a whole so that no
# file of an earlier build is left behind.
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
status=0
"$BUILD/bin/aerolune-databuild" --epw "$INPUT/epw" --regions "$INPUT/regions" \
  --gazetteer "$INPUT/gazetteer" --out "$OUT" --jobs 2 || status=$?
if [[ $status -ge 2 ]]; then
  echo "build-data.sh: the build failed; data/Data left unchanged" >&2
  exit $status
fi
rm -rf "$ROOT/data/Data"
cp -r "$OUT/Data" "$ROOT/data/Data"
echo "data/Data rebuilt ($(ls "$ROOT"/data/Data/Places/*.csv | wc -l) place lists)"
exit $status
