#!/usr/bin/env bash
# Start-up benchmark: process start to the splash's first frame (the splash's fixed wait is not
# part of it), beside a bare Qt Widgets window that paints once, built in the same run with the
# same compiler. The two start in turn, and the ratio is taken pair by pair, so that a machine
# whose speed drifts moves both. Usage: scripts/bench.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-10}"
build="${VELORA_BUILD_DIR:-build/bench}"
if [[ -f /etc/profile.d/velora-ccache.sh ]]; then
  # shellcheck disable=SC1091
  . /etc/profile.d/velora-ccache.sh
fi
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELORA_BUILD_TESTS=ON >/dev/null
fi
cmake --build "$build" -j "${VELORA_JOBS:-3}" --target velora_apps app velora_assets
bare="$build/bench_bare_window"
# shellcheck disable=SC2046
"${CXX:-c++}" -std=c++20 -O2 -g -fPIC scripts/bench/bare_window.cpp -o "$bare" \
  $(pkg-config --cflags --libs Qt6Widgets)

env_file="$(mktemp)"
data="$(mktemp -d)"
trap 'rm -rf "$env_file" "$data"' EXIT
printf 'BASE_URL=http://127.0.0.1:9/api/\nX_API_KEY=bench\nSTORAGE_URL=http://127.0.0.1:9/\nIP_ECHO_URL=http://127.0.0.1:9/ip\n' >"$env_file"
platform="${QT_QPA_PLATFORM:-offscreen}"
figure() { # the number on the first line that names it
  awk -v name="$1" '$1 == name && !found { print $2; found = 1 }'
}
app_ms=()
bare_ms=()
for _ in $(seq "$runs"); do
  a=$(VELORA_ENV_FILE="$env_file" VELORA_DATA_DIR="$data" VELORA_STARTUP_PROBE=exit \
      QT_QPA_PLATFORM="$platform" "$build/velora_apps" 2>&1 | figure velora-startup-ms || true)
  b=$(QT_QPA_PLATFORM="$platform" "$bare" 2>&1 | figure bare-startup-ms || true)
  if [[ -n "$a" && -n "$b" ]]; then
    app_ms+=("$a")
    bare_ms+=("$b")
  fi
done
if [[ ${#app_ms[@]} -eq 0 ]]; then
  echo "no measurement"
  exit 1
fi
paste <(printf '%s\n' "${app_ms[@]}") <(printf '%s\n' "${bare_ms[@]}") | awk -v load="$(cut -d' ' -f1-3 /proc/loadavg)" '
  function median(v, n,   i, j, t) {
    for (i = 2; i <= n; i++) { t = v[i]; for (j = i - 1; j >= 1 && v[j] > t; j--) v[j + 1] = v[j]; v[j + 1] = t }
    return v[int((n + 1) / 2)]
  }
  { a[NR] = $1; b[NR] = $2; r[NR] = $1 / $2 }
  END {
    n = NR
    for (i = 1; i <= n; i++) { sa[i] = a[i]; sb[i] = b[i]; sr[i] = r[i] }
    printf "startup to first splash frame (ms): median %.1f   bare window to first paint: median %.1f   (%d pairs, load %s)\n", median(sa, n), median(sb, n), n, load
    printf "startup ratio, program over bare window, pair by pair: median %.2f x  (target <= 2 x)\n", median(sr, n)
  }'
