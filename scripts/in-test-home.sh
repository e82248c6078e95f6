#!/usr/bin/env bash
# Runs one command, typically one test program, in a home of its own as CTest runs every test:
# HOME and the XDG folders in a fresh folder, removed afterwards; VELORA_DATA_DIR dropped.
# Usage: scripts/in-test-home.sh COMMAND [ARGUMENTS...]
#   e.g. scripts/in-test-home.sh build/dev/tst_exam_card reviewOpensTheHistoryWithTheSubmission
set -euo pipefail

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" VELORA_TEST_HOME="$home"
export XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
export XDG_STATE_HOME="$home/.local/state" XDG_CACHE_HOME="$home/.cache"
unset VELORA_DATA_DIR
"$@"
