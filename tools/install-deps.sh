#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need; touches apt only when
# something is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ ccache mold pkg-config
  qt6-base-dev qt6-serialport-dev qt6-svg-dev libqcustomplot-dev libxcb1-dev
  libboost-filesystem-dev libboost-system-dev libsqlite3-dev gettext
  libgtest-dev libgmock-dev libbenchmark-dev python3 python3-numpy locales
  fonts-dejavu-core fonts-liberation2 xvfb xauth imagemagick poppler-utils qt6-translations-l10n
  lrzsz
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
