#!/usr/bin/env bash
# Sets up a fresh machine, builds the program, starts the development learning service with its
# demo data on loopback and runs the application against it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)"

build=build/dev
port="${VELORA_DEV_PORT:-8787}"
workdir="$(mktemp -d)"
trap 'kill "${service_pid:-}" 2>/dev/null || true; rm -rf "$workdir"' EXIT

"$build/velora_devservice" --port "$port" --data devservice/data --state "$build/devservice-state.json" &
service_pid=$!
for _ in $(seq 50); do
  (echo >"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done

cat >"$workdir/.env" <<ENV
BASE_URL=http://127.0.0.1:$port/api/
X_API_KEY=velora-dev-key
STORAGE_URL=http://127.0.0.1:$port/
IP_ECHO_URL=http://127.0.0.1:$port/ip
ENV

export VELORA_ENV_FILE="$workdir/.env"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  exec_prefix=(xvfb-run -a -s "-screen 0 1600x900x24")
else
  exec_prefix=()
fi
"${exec_prefix[@]}" "$build/velora_apps" "$@"
