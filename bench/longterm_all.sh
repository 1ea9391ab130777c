#!/usr/bin/env bash
# Times the long-term build with /usr/bin/time -v (wall clock, CPU, peak
# memory): the whole staged ISD-Lite set, then one station of 76 years and
# one of 3 years, to show that memory does not grow with the years.
#
#   bench/longterm_all.sh [BUILD_DIR] [INPUT_DATA_DIR]
#
# BUILD_DIR must hold bin/aerolune-databuild (a Release build is meant);
# INPUT_DATA_DIR defaults to ../shared/data beside the repository.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build-data-release}"
INPUT="${2:-$ROOT/../shared/data}"
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
run() {
  echo "== $1"
  shift
  rm -rf "$OUT/LongTerm"
  /usr/bin/time -v "$BUILD/bin/aerolune-databuild" --isd "$INPUT/isd" \
    --isd-history "$INPUT/isd-history/isd-history.csv.xz" --outlines "$INPUT/map/countries-50m.json" \
    --regions "$INPUT/regions" --gazetteer "$INPUT/gazetteer" --epw "$INPUT/epw" --out "$OUT" "$@" 2>&1 |
    grep -E '^Wrote|Elapsed|User time|System time|Percent of CPU|Maximum resident' || true
}
run "whole set, 2 threads" --jobs 2
run "Boston Logan, 76 years, 1 thread" --jobs 1 --only 725090-14739
run "Adams Field, 3 years, 1 thread" --jobs 1 --only 723403-13963
