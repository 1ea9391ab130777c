#!/usr/bin/env bash
# Rebuilds the long-term station data set (data/LongTerm) from the public
# inputs: ISD-Lite year files, NOAA's station list, the Natural Earth country
# outlines, the country list with WMO regions, the gazetteer, the
# typical-year weather files (for their time zones) and the system's
# time-zone database (package tzdata).
#
#   scripts/build-longterm.sh [INPUT_DATA_DIR]
#
# INPUT_DATA_DIR defaults to ../shared/data beside the repository and must
# hold isd/, isd-history/, map/, regions/, gazetteer/ and epw/. The build is
# deterministic: the same inputs (and the same tzdata) give byte-identical
# files.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
INPUT="${1:-$ROOT/../shared/data}"
for d in isd isd-history map regions gazetteer epw; do
  if [[ ! -d "$INPUT/$d" ]]; then
    echo "build-longterm.sh: $INPUT/$d not found" >&2
    exit 2
  fi
done
source "$ROOT/scripts/deps.sh"
aerolune_install_deps

BUILD="$ROOT/build-data-release"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DAEROLUNE_GUI=OFF \
  -DAEROLUNE_BENCH=OFF >/dev/null
cmake --build "$BUILD" --target aerolune-databuild

# Build into a fresh folder, then replace data/LongTerm as a whole so that no
# file of an earlier build is left behind.
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
status=0
"$BUILD/bin/aerolune-databuild" --isd "$INPUT/isd" --isd-history "$INPUT/isd-history/isd-history.csv.xz" \
  --outlines "$INPUT/map/countries-50m.json" --regions "$INPUT/regions" \
  --gazetteer "$INPUT/gazetteer" --epw "$INPUT/epw" --out "$OUT" --jobs 2 || status=$?
if [[ $status -ge 2 ]]; then
  echo "build-longterm.sh: the build failed; data/LongTerm left unchanged" >&2
  exit $status
fi
rm -rf "$ROOT/data/LongTerm"
cp -r "$OUT/LongTerm" "$ROOT/data/LongTerm"
echo "data/LongTerm rebuilt ($(cat "$ROOT"/data/LongTerm/region*.csv | wc -l) stations; left out: data/LongTerm/LEFTOUT.csv)"
# Stations or years left out are listed, not a failure.
exit 0
