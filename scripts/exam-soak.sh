#!/usr/bin/env bash
# Exam soak, long run: the exam state under seeded random faults on the answer and finish
# requests, [seeds] seeds each of "finished by the student" and "time runs out" (30 unless
# given). The suite runs the same test with a few seeds. Failing seeds are printed.
# Usage: scripts/exam-soak.sh [seeds] [--preset dev]
set -euo pipefail
cd "$(dirname "$0")/.."
seeds="${1:-30}"
preset="dev"
if [[ "${2:-}" == "--preset" && -n "${3:-}" ]]; then
  preset="$3"
fi
build="build/$preset"
if [[ -f /etc/profile.d/velora-ccache.sh ]]; then
  # shellcheck disable=SC1091
  . /etc/profile.d/velora-ccache.sh
fi
cmake --build --preset "$preset" -j "${VELORA_SOAK_JOBS:-3}" --target tst_exam_soak
VELORA_EXAM_SOAK_SEEDS="$seeds" VELORA_ASSET_DIR="$PWD/$build/data/app_assets" \
  QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$build/tst_exam_soak"
