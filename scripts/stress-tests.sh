#!/usr/bin/env bash
# Runs the test suite several rounds in a row under load: twice as many tests at once as there
# are cores while stress-ng keeps every core busy. Prints each failure (test and round) and a
# summary; exits non-zero when any test failed in any round.
#
# Usage: scripts/stress-tests.sh [-n ROUNDS] [--preset NAME] [--build-jobs N] [--no-build]
#                                [ctest arguments...]
#   -n, --rounds N    rounds of the suite (default 3)
#   --preset NAME     CMake preset to build and test (default ci, as scripts/test.sh);
#                     its build folder is build/NAME
#   --build-jobs N    compile jobs (default: VELORA_JOBS, else the number of cores)
#   --no-build        test what is built already
#   anything else goes to ctest, e.g. -R 'tst_book_' to stress a few tests
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=3
preset=ci
build=1
cores="$(nproc)"
build_jobs="${VELORA_JOBS:-$cores}"
ctest_args=()
while (($#)); do
  case "$1" in
    -n | --rounds) rounds="$2"; shift 2 ;;
    --preset) preset="$2"; shift 2 ;;
    --build-jobs) build_jobs="$2"; shift 2 ;;
    --no-build) build=0; shift ;;
    *) ctest_args+=("$1"); shift ;;
  esac
done
if ! [[ "$rounds" =~ ^[1-9][0-9]*$ ]]; then
  echo "stress-tests: rounds must be a positive number, not '$rounds'" >&2
  exit 2
fi
build_dir="build/$preset"

scripts/setup.sh --tests --windows stress-ng
if ((build)); then
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$build_jobs"
fi

# The load runs for the whole run and ends with it, however the script ends.
stress-ng --cpu "$cores" --quiet &
hog=$!
trap 'kill "$hog" 2>/dev/null || true; wait "$hog" 2>/dev/null || true' EXIT

jobs=$((2 * cores))
failures=()
for ((round = 1; round <= rounds; round++)); do
  echo "== round $round of $rounds: $jobs tests at once, $cores cores kept busy"
  if scripts/with-test-session.sh ctest --preset "$preset" -j "$jobs" --output-on-failure \
    "${ctest_args[@]}"; then
    continue
  fi
  # ctest lists the failed tests of its last run as "<number>:<name>".
  failed_log="$build_dir/Testing/Temporary/LastTestsFailed.log"
  if [[ -s "$failed_log" ]]; then
    while IFS=: read -r _ name; do
      echo "FAILED: $name (round $round)"
      failures+=("$name (round $round)")
    done <"$failed_log"
  else
    echo "FAILED: ctest itself (round $round)"
    failures+=("ctest itself (round $round)")
  fi
done

echo "== summary: $rounds rounds, ${#failures[@]} failures"
for failure in "${failures[@]}"; do
  echo "  $failure"
done
((${#failures[@]} == 0))
