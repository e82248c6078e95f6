#!/usr/bin/env bash
# Sets up a fresh machine, checks the formatting of the sources, builds everything (warnings as
# errors, the Windows host cross-built) and runs every test. Usage: scripts/test.sh [ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
# An unformatted file fails the run before the long build starts.
scripts/check-format.sh
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$(nproc)"

scripts/with-test-session.sh ctest --preset ci -j "$(nproc)" "$@"
