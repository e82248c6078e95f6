#!/usr/bin/env bash
# Runs a command the way the tests need it: inside a private D-Bus session whose secret service
# is a keyring of its own, created unlocked in a fresh folder, so that no keyring already on the
# machine (with another password) is picked up locked. The secure-store tests need it.
# Usage: scripts/with-test-session.sh COMMAND [ARGUMENTS...]
set -euo pipefail

VELORA_KEYRING_HOME="$(mktemp -d)"
export VELORA_KEYRING_HOME
trap 'rm -rf "$VELORA_KEYRING_HOME"' EXIT
dbus-run-session -- bash -c '
  # The daemon keeps its files in that folder too, none in the real home.
  printf "velora-test" | HOME="$VELORA_KEYRING_HOME" XDG_DATA_HOME="$VELORA_KEYRING_HOME" \
    XDG_CACHE_HOME="$VELORA_KEYRING_HOME/.cache" XDG_CONFIG_HOME="$VELORA_KEYRING_HOME/.config" \
    gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || true
  # The daemon takes its bus name a moment after it forks. Asking for the service before that
  # would have D-Bus start a second, locked daemon, so wait for the name without activating it.
  for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
      grep -q "boolean true" && break
    sleep 0.1
  done
  "$@"
' test-session "$@"
