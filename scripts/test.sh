#!/usr/bin/env bash
# Sets up a fresh machine, checks the formatting of the sources, builds everything (warnings as
# errors, the Windows host cross-built) and runs every test. Usage: scripts/test.sh [ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
# An unformatted file fails the run before the long build starts.
scripts/check-format.sh

# The Windows lane (the real program cross-built, its installer, both under Wine) runs where the
# cross-built libraries are cached; building them takes hours, so it is never done here.
windows_build=()
if scripts/build-windows.sh --cache-ready; then
  VELORA_WIN_JOBS="$(nproc)" scripts/build-windows.sh
  windows_build=(-DVELORA_WINDOWS_BUILD_DIR="$PWD/build/windows")
else
  echo "Windows lane skipped: no cross-built Qt cached in ${VELORA_WIN_CACHE:-$HOME/.cache/velora-windows}; run scripts/build-windows.sh once (about 3 CPU-hours) to enable it."
  windows_build=(-DVELORA_WINDOWS_BUILD_DIR=)
fi

cmake --preset ci "${windows_build[@]}" >/dev/null
cmake --build --preset ci -j "$(nproc)"

# The secure-store tests need a secret service: a private D-Bus session with a keyring of its own,
# created unlocked in a fresh folder so that no keyring already on the machine (with another
# password) is picked up locked.
export VELORA_TEST_JOBS="$(nproc)"
export VELORA_KEYRING_HOME="$(mktemp -d)"
trap 'rm -rf "$VELORA_KEYRING_HOME"' EXIT
dbus-run-session -- bash -c '
  printf "velora-test" | XDG_DATA_HOME="$VELORA_KEYRING_HOME" \
    gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || true
  # The daemon takes its bus name a moment after it forks. Asking for the service before that
  # would have D-Bus start a second, locked daemon, so wait for the name without activating it.
  for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
      grep -q "boolean true" && break
    sleep 0.1
  done
  ctest --preset ci -j "$VELORA_TEST_JOBS" "$@"
' ctest "$@"
