#!/usr/bin/env bash
# Installs on a fresh Debian machine what building and running the Linux program needs, and the
# Debian packages named as arguments (what a script needs besides). Idempotent.
# Usage: scripts/setup.sh [--tests] [--windows] [PACKAGE...]
#   --tests    also what the test command needs besides (the format checker)
#   --windows  also the Windows cross toolchain, Wine and the installer maker, which the test
#              command's Windows host build and its tests under Wine need
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-svg-dev qt6-httpserver-dev
  qt6-image-formats-plugins qtkeychain-qt6-dev qcoro-qt6-dev libgumbo-dev libgl-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  xvfb xauth dbus dbus-x11 gnome-keyring libsecret-1-0 libsecret-tools
  fonts-dejavu-core fonts-noto-color-emoji dpkg-dev python3
)
while (($#)); do
  case "$1" in
    # The test command checks the formatting of the sources with this version.
    # ... and lints the Debian package it builds.
    # ... and ccache, which several checkouts on one machine share when CMAKE_CXX_COMPILER_LAUNCHER
    # is set to it (nothing uses it otherwise).
    --tests) packages+=(clang-format-14 lintian ccache) ;;
    --windows) packages+=(g++-mingw-w64-x86-64-posix mingw-w64-tools wine64 googletest nsis xdotool) ;;
    *) packages+=("$1") ;;
  esac
  shift
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
