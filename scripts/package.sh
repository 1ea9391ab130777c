#!/usr/bin/env bash
# Builds the Debian packages (aerolune, libvaporel1, libvaporel-dev and their
# debug symbols) with dpkg-buildpackage from debian/, and checks them with
# lintian, which must report no error.
# Usage: scripts/package.sh [OUT_DIR]   (default: build-deb/ in the tree)
# The packages are written into OUT_DIR; the build itself runs on a copy of
# the tracked files in OUT_DIR/src, so the source tree stays clean.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/deps.sh"
aerolune_install_deps

OUT="$(mkdir -p "${1:-$ROOT/build-deb}" && cd "${1:-$ROOT/build-deb}" && pwd)"
VERSION="$(dpkg-parsechangelog -l "$ROOT/debian/changelog" -S Version)"
SRC="$OUT/src/aerolune-$VERSION"

# A fresh copy of the tracked (and new, not ignored) files.
rm -rf "$OUT/src"
mkdir -p "$SRC"
(cd "$ROOT" && git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' f; do if [[ -e "$f" ]]; then printf '%s\0' "$f"; fi; done |
  tar --null -T - -cf -) | tar -xf - -C "$SRC"

JOBS="$(nproc)"
(cd "$SRC" && DEB_BUILD_OPTIONS="nocheck parallel=$JOBS ${DEB_BUILD_OPTIONS:-}" \
  dpkg-buildpackage -b -us -uc)

rm -f "$OUT"/*.deb "$OUT"/*.ddeb "$OUT"/*.buildinfo "$OUT"/*.changes
mv "$OUT"/src/*.deb "$OUT"/src/*.buildinfo "$OUT"/src/*.changes "$OUT"/
mv "$OUT"/src/*.ddeb "$OUT"/ 2>/dev/null || true
rm -rf "$OUT/src"

echo "Packages in $OUT:"
ls -1 "$OUT"/*.deb
# Debian's checks: any error fails; warnings are shown.
lintian --fail-on error --info --display-level '>=warning' "$OUT"/*.changes
echo "lintian: no error"
