#!/usr/bin/env bash
# The long soak runs under seeded random faults from the fault proxy: the exam (answers and
# finish, both "finished by the student" and "time runs out") and the reading place, 30 seeds
# each unless given. The suite runs the same tests with a few seeds. Failing seeds are printed.
# Usage: scripts/soak.sh [seeds] [--preset dev]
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
cmake --build --preset "$preset" -j "${VELORA_JOBS:-3}" --target tst_exam_soak tst_reading_soak
status=0
for test in tst_exam_soak tst_reading_soak; do
  VELORA_EXAM_SOAK_SEEDS="$seeds" VELORA_SOAK_SEEDS="$seeds" \
    VELORA_ASSET_DIR="$PWD/$build/data/app_assets" QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" \
    scripts/in-test-home.sh "$build/$test" -maxwarnings 0 || status=1
done
exit "$status"
