#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/deps.sh"
aerolune_install_deps

export QT_QPA_PLATFORM=offscreen
JOBS="$(nproc)"
WERROR=OFF
if [[ "${CI:-}" == "true" ]]; then WERROR=ON; fi

BUILD="$ROOT/build"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAEROLUNE_WERROR=$WERROR
cmake --build "$BUILD" -j "$JOBS"
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS"
