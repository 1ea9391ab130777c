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
SCRIPT="build-longterm.sh"
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
INPUT="${1:-$ROOT/../shared/data}"
source "$ROOT/scripts/databuild-common.sh"
aerolune_require_inputs "$INPUT" isd isd-history map regions gazetteer epw
aerolune_build_data_set LongTerm --isd "$INPUT/isd" \
  --isd-history "$INPUT/isd-history/isd-history.csv.xz" \
  --outlines "$INPUT/map/countries-50m.json" --regions "$INPUT/regions" \
  --gazetteer "$INPUT/gazetteer" --epw "$INPUT/epw"
echo "data/LongTerm rebuilt ($(cat "$ROOT"/data/LongTerm/region*.csv | wc -l) stations; left out: data/LongTerm/LEFTOUT.csv)"
# Stations or years left out are listed, not a failure.
exit 0
