#!/usr/bin/env bash
# Reader benchmark: the real reader page over the development service's generated 300-page
# book, each figure beside its bare QTextDocument reference measured in the same run, median of
# the runs. Builds an optimised build of its own (build/bench). Usage: scripts/bench-reader.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-3}"
build="${VELORA_BENCH_BUILD_DIR:-build/bench}"
if [[ -f /etc/profile.d/velora-ccache.sh ]]; then
  # shellcheck disable=SC1091
  . /etc/profile.d/velora-ccache.sh
fi
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELORA_BUILD_TESTS=ON >/dev/null
fi
cmake --build "$build" -j "${VELORA_JOBS:-3}" --target bench_reader
# In a home of its own, as the tests: the benchmark drives the real application root.
VELORA_ASSET_DIR="$PWD/$build/data/app_assets" QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" \
  scripts/in-test-home.sh "$build/bench_reader" "$runs"
