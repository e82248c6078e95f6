#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang and libFuzzer (address and undefined-behaviour
# sanitizers on) in build/fuzz and runs each for the given seconds, starting from its seed
# corpus. An input that crashes a target is kept in tests/fuzz/crashes/<target>/: commit it, so
# that the replay test (ctest -L fuzz) keeps it fixed. Usage: scripts/fuzz.sh [seconds] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true

scripts/setup.sh
missing=()
for p in clang-14 libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

[[ -f /etc/profile.d/velora-ccache.sh ]] && . /etc/profile.d/velora-ccache.sh
build=build/fuzz
cmake -S tests/fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${VELORA_JOBS:-$(nproc)}"

targets=("$@")
if ((${#targets[@]} == 0)); then
  for folder in tests/fuzz/corpus/*/; do targets+=("$(basename "$folder")"); done
fi

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=()
for target in "${targets[@]}"; do
  # New inputs go to the build folder's working corpus; the seed corpus stays as committed.
  work="$build/corpus/$target"
  crashes="tests/fuzz/crashes/$target"
  mkdir -p "$work" "$crashes"
  options=()
  # The JSON readers' tokens and keys (tests/fuzz/make_seeds.py writes them).
  [[ $target == reply_fuzzer || $target == record_fuzzer ]] && options+=(-dict=tests/fuzz/json.dict)
  echo "== $target: ${seconds}s"
  if ! "$build/$target" "$work" "tests/fuzz/corpus/$target" "${options[@]}" -max_total_time="$seconds" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$crashes/" \
    >"$build/$target.log" 2>&1; then
    failed+=("$target")
    tail -n 60 "$build/$target.log"
  fi
  grep -E "^(stat::number_of_executed_units|Done)" "$build/$target.log" || true
done

if ((${#failed[@]})); then
  echo "Crashed: ${failed[*]} (inputs in tests/fuzz/crashes/, logs in $build/)"
  exit 1
fi
echo "No crash found."
