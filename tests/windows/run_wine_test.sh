#!/usr/bin/env bash
# Runs one cross-built Qt test under the test run's Wine session and shows its log here.
# Qt Test's own output does not reach a Linux pipe through Wine, so the test writes it to a file.
#   run_wine_test.sh WINE_SESSION STATE_DIR LOG_DIR PROGRAM.exe [ARGS...]
#   VELORA_WINE_DLL_DIRS  colon-separated Linux folders the program loads its DLLs from
#   VELORA_TEST_HOME      the run's private home, handed on as the program sees it
set -euo pipefail
session=$1
state=$2
logs=$3
program=$4
shift 4

windows_path() { echo "Z:${1//\//\\}"; }
if [[ -n "${VELORA_WINE_DLL_DIRS:-}" ]]; then
  IFS=: read -ra dirs <<<"$VELORA_WINE_DLL_DIRS"
  WINEPATH=""
  for dir in "${dirs[@]}"; do
    WINEPATH+="${WINEPATH:+;}$(windows_path "$dir")"
  done
  export WINEPATH
fi

[[ -n "${VELORA_TEST_HOME:-}" ]] && export VELORA_TEST_HOME="$(windows_path "$VELORA_TEST_HOME")"

mkdir -p "$logs"
log="$logs/$(basename "$program" .exe).txt"
rm -f "$log"
status=0
"$session" run "$state" "$program" -o "$(windows_path "$log"),txt" "$@" || status=$?
if [[ -f "$log" ]]; then
  cat "$log"
else
  echo "no test log: the program did not start (exit status $status)" >&2
  ((status)) || status=1
fi
exit "$status"
