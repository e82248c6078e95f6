#!/usr/bin/env bash
# The long soak runs: the reading place under seeded random faults, 30 seeds (or $1).
# Build first (cmake --build --preset dev); a failing seed is named in the output.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds="${1:-30}"
export QT_QPA_PLATFORM=offscreen
VELORA_SOAK_SEEDS="$seeds" build/dev/tst_reading_soak "${@:2}"
