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
SCRIPT="build-data.sh"
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
INPUT="${1:-$ROOT/../shared/data}"
source "$ROOT/scripts/databuild-common.sh"
aerolune_require_inputs "$INPUT" epw regions gazetteer
aerolune_build_data_set Data --epw "$INPUT/epw" --regions "$INPUT/regions" \
  --gazetteer "$INPUT/gazetteer"
echo "data/Data rebuilt ($(ls "$ROOT"/data/Data/Places/*.csv | wc -l) place lists)"
exit $DATABUILD_STATUS
