#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the viewer need,
# only when one is missing. Sourced by run.sh and test.sh.
set -euo pipefail

AEROLUNE_PACKAGES=(
  build-essential cmake ninja-build pkg-config git xz-utils ccache
  qt6-base-dev qt6-svg-dev libgl-dev libxkbcommon-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  liblzma-dev zlib1g-dev tzdata libzip-dev
  libcurl4-openssl-dev python3
  nlohmann-json3-dev libxml2-utils libutf8proc-dev poppler-utils python3-jsonschema
  clang libclang-rt-14-dev
  xvfb xauth x11-utils
  debhelper lintian desktop-file-utils appstream
)

aerolune_install_deps() {
  local missing=()
  for p in "${AEROLUNE_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if ((${#missing[@]} == 0)); then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
