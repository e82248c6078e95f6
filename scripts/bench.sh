#!/usr/bin/env bash
# Start-up benchmark: process start to the splash's first frame, over several runs (the
# splash's fixed wait is not part of it). Usage: scripts/bench.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-10}"
build="${VELORA_BUILD_DIR:-build/release}"
if [[ ! -x "$build/velora_apps" ]]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j "${VELORA_JOBS:-$(nproc)}"
fi
env_file="$(mktemp)"
trap 'rm -f "$env_file"' EXIT
printf 'BASE_URL=http://127.0.0.1:9/api/\nX_API_KEY=bench\nSTORAGE_URL=http://127.0.0.1:9/\nIP_ECHO_URL=http://127.0.0.1:9/ip\n' >"$env_file"
data="$(mktemp -d)"
results=()
for _ in $(seq "$runs"); do
  line=$(VELORA_ENV_FILE="$env_file" VELORA_DATA_DIR="$data" VELORA_STARTUP_PROBE=exit \
         QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$build/velora_apps" 2>&1 | grep velora-startup-ms || true)
  results+=("${line##* }")
done
rm -rf "$data"
printf '%s\n' "${results[@]}" | sort -n | awk '{a[NR]=$1} END {
  if (NR == 0) { print "no measurement"; exit 1 }
  printf "startup to first splash frame (ms): min %.1f  median %.1f  max %.1f  (%d runs)\n", a[1], a[int((NR+1)/2)], a[NR], NR }'
