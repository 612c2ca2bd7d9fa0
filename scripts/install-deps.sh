#!/usr/bin/env bash
# Installs what the build and the tests need, from Debian's packages only.
# Idempotent: returns at once when every package is present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  juce-modules-source
  libhidapi-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  avahi-daemon avahi-utils dbus-daemon iproute2
  xvfb xauth x11-utils xsettingsd openbox xdotool imagemagick libx11-dev libxtst-dev
  libfontconfig1-dev libxcursor-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
