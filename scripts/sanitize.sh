#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (the `sanitize` preset,
# build/sanitize) and runs every test as scripts/test.sh does, leak checking on. Any memory
# error, undefined behaviour or leak outside the suppressed system libraries fails its test.
# Usage: scripts/sanitize.sh [ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
[[ -f /etc/profile.d/velora-ccache.sh ]] && . /etc/profile.d/velora-ccache.sh
jobs="${VELORA_JOBS:-$(nproc)}"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$jobs"

# The sanitizer options (and the leak suppressions) come from the test preset.
scripts/with-test-session.sh ctest --preset sanitize -j "${VELORA_TEST_JOBS:-$(nproc)}" "$@"
