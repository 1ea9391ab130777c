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

# The core, the data builder and their tests (the fuzz corpus replay among
# them) once more under AddressSanitizer and UndefinedBehaviorSanitizer.
ASAN_BUILD="$ROOT/build-asan"
cmake -S "$ROOT" -B "$ASAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAEROLUNE_WERROR=$WERROR \
  -DAEROLUNE_SANITIZE=ON -DAEROLUNE_GUI=OFF -DAEROLUNE_BENCH=OFF
cmake --build "$ASAN_BUILD" -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$ASAN_BUILD" --output-on-failure -j "$JOBS"

# The Debian packages (a Release build of the programs only), checked by
# lintian: any error fails.
bash "$ROOT/scripts/package.sh" "$ROOT/build-deb"
