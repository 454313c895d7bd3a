#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that
# are missing, so a second run is quick and needs no network. --windows adds
# what the Windows build and its tests under Wine need, --package what the
# Debian package and its checks need.
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  libfltk1.3-dev libx11-dev libxtst-dev libfontconfig-dev libxdamage-dev libbenchmark-dev
  googletest libgtest-dev libgmock-dev
  xvfb xdotool xclip x11-utils imagemagick openbox
  fonts-liberation fonts-dejavu-core
  desktop-file-utils librsvg2-bin python3-gi
  # The screen-reader adapter is built against ATK's and atk-bridge's
  # headers (the libraries are loaded at run time, only when asked for);
  # its tests talk to it over AT-SPI, and Orca reads it.
  libatk1.0-dev libatk-bridge2.0-dev libdbus-1-dev dbus at-spi2-core
  python3-pyatspi gir1.2-atspi-2.0 orca
)
if [ "${NUMORA_WITH_CLANG:-0}" = 1 ]; then
  packages+=(clang libclang-rt-14-dev)
fi
if [ "${1:-}" = --windows ]; then
  # The -posix compilers: the in-process test driver needs std::thread.
  packages=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 wine fonts-wine
    fonts-liberation googletest xvfb xdotool xclip imagemagick)
fi
if [ "${1:-}" = --package ]; then
  # dpkg-buildpackage and debhelper build the Debian package from debian/
  # (its Build-Depends are the build's own packages above); lintian and
  # appstreamcli check it; apt-get installs it in the test; gio and man
  # start its entry and read its page.
  packages=(build-essential dpkg-dev debhelper lintian appstream apt desktop-file-utils python3-gi
    libglib2.0-bin man-db xvfb xdotool imagemagick librsvg2-bin)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
