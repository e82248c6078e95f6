#!/usr/bin/env bash
# One Wine session for a test run of the Windows host: a private Wine prefix and an X server
# of its own (large enough for windows at 168 DPI), made once and shared by the tests. In a test
# run (VELORA_TEST_HOME set) the folders where programs keep their data lie in the test home.
#   wine_session.sh start STATE_DIR
#   wine_session.sh run STATE_DIR PROGRAM.exe [ARGS...]
#   wine_session.sh stop STATE_DIR
set -euo pipefail

command=$1
state=$(realpath -m "$2")
shift 2

wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
export WINEPREFIX="$state/prefix"
export WINEDEBUG=-all
# No Mono or Gecko installers: the host needs neither.
export WINEDLLOVERRIDES="mscoree,mshtml="

# A Linux path as Windows programs see it (Wine maps the root to drive Z:).
windows_path() {
  local path
  path=$(realpath -m "$1")
  echo "Z:${path//\//\\}"
}

stop_session() {
  if [[ -d "$WINEPREFIX" ]]; then
    "$wineserver" -k 2>/dev/null || true
  fi
  if [[ -f "$state/xvfb.pid" ]]; then
    kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true
    rm -f "$state/xvfb.pid"
  fi
}

case "$command" in
start)
  mkdir -p "$state"
  stop_session # what an interrupted earlier run of ours left
  rm -rf "$WINEPREFIX" "$state/display"
  # Detached, its output in a file: the test runner waits on open pipes.
  setsid Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp \
    3>"$state/display" </dev/null >"$state/xvfb.log" 2>&1 &
  echo $! >"$state/xvfb.pid"
  for _ in $(seq 100); do
    [[ -s "$state/display" ]] && break
    sleep 0.05
  done
  [[ -s "$state/display" ]] || { echo "Xvfb did not start" >&2; cat "$state/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$(tr -d '[:space:]' <"$state/display")"
  "$wine" wineboot --init </dev/null >"$state/wineboot.log" 2>&1
  # Windows live on one virtual desktop: without a window manager on the X server, Wine would
  # wait seconds for every hidden top-level window to be withdrawn.
  "$wine" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >>"$state/wineboot.log" 2>&1
  "$wine" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 2560x1600 /f \
    >>"$state/wineboot.log" 2>&1
  if [[ -n "${VELORA_TEST_HOME:-}" ]]; then
    # Wine rewrites USERPROFILE and the AppData variables for every process; the shell folders
    # Qt asks for are read from the registry.
    profile="$VELORA_TEST_HOME/wine-$(basename "$state")"
    mkdir -p "$profile/AppData/Local" "$profile/AppData/Roaming"
    folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
    "$wine" reg add "$folders" /v "Local AppData" /t REG_EXPAND_SZ \
      /d "$(windows_path "$profile/AppData/Local")" /f >>"$state/wineboot.log" 2>&1
    "$wine" reg add "$folders" /v AppData /t REG_EXPAND_SZ \
      /d "$(windows_path "$profile/AppData/Roaming")" /f >>"$state/wineboot.log" 2>&1
  fi
  "$wineserver" -k 2>/dev/null || true
  # A server that outlives single programs keeps every later start fast.
  setsid "$wineserver" -p </dev/null >"$state/wineserver.log" 2>&1 || true
  # The session's own processes (services, the desktop) start with the first program and keep
  # its output streams: start them here, writing to a log, not from a test the runner waits on.
  setsid "$wine" explorer /desktop=Default,2560x1600 </dev/null >"$state/desktop.log" 2>&1 &
  "$wine" cmd /c exit </dev/null >>"$state/desktop.log" 2>&1
  echo "Wine session ready on $DISPLAY"
  ;;
run)
  export DISPLAY=":$(tr -d '[:space:]' <"$state/display")"
  exec "$wine" "$@"
  ;;
stop)
  stop_session
  ;;
*)
  echo "usage: $0 start|run|stop STATE_DIR [PROGRAM ARGS...]" >&2
  exit 2
  ;;
esac
