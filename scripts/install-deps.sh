#!/usr/bin/env bash
# Installs what Quilla Closing needs to build, run and test, from Debian's packages.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache lld
  # Qt Charts' CMake package needs Qt's OpenGL module's development files.
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libqt6sql6-sqlite libqt6sql6-psql libgl-dev
  libxlsxwriter-dev
  sqlite3 libsqlite3-dev postgresql libpq-dev zlib1g-dev
  cups cups-client
  poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
