#!/usr/bin/env bash
# Installs what is needed, builds the viewer (Release) and starts it on the
# shipped data, with the executable's folder as the current directory.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/deps.sh"
aerolune_install_deps

BUILD="$ROOT/build-release"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DAEROLUNE_BENCH=OFF >/dev/null
cmake --build "$BUILD" --target aerolune
cd "$BUILD/bin"
exec ./aerolune "$@"
