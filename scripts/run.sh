#!/usr/bin/env bash
# Sets up a fresh machine, builds what running needs (release, no tests), starts the development
# learning service with its demo data on loopback and runs the application against it.
# VELORA_JOBS sets the number of compile jobs (default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

build=build/release
if [[ ! -f "$build/velora_apps" ]]; then
  echo "First build of the program (host, module, engine, development service, assets)."
  echo "It compiles about 380 files, about 10 minutes on an idle 8-core machine; later runs"
  echo "rebuild only what changed."
fi
started=$SECONDS
cmake --preset release >/dev/null
cmake --build --preset release -j "${VELORA_JOBS:-$(nproc)}" --target velora_apps velora_devservice_app
echo "Build finished in $((SECONDS - started)) s."

workdir="$(mktemp -d)"
trap 'kill "${service_pid:-}" 2>/dev/null || true; rm -rf "$workdir"' EXIT

# Answers 0 when the listener on port $1 is our development service.
is_our_service() {
  local answer
  # A listener that keeps the connection open is cut off after 3 s; what it said still counts.
  answer="$(timeout 3 bash -c "exec 3<>/dev/tcp/127.0.0.1/$1 &&
    printf 'GET /health HTTP/1.0\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n' >&3 && cat <&3" 2>/dev/null || true)"
  [[ "$answer" == *'"service":"velora_devservice"'* ]]
}
port_in_use() { (echo >"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

# Something else on the wanted port (another program, or a service left from another run with
# its own state) is never talked to: the service then takes a free port.
port="${VELORA_DEV_PORT:-8787}"
if port_in_use "$port"; then
  echo "Port $port is taken by another program; the development service takes a free port."
  port=0
fi

"$build/velora_devservice" --port "$port" --data devservice/data \
  --state "$build/devservice-state.json" > >(tee "$workdir/service.log") &
service_pid=$!
for _ in $(seq 100); do
  address="$(sed -n 's|^  API base address: http://127.0.0.1:\([0-9]*\)/.*|\1|p' \
    "$workdir/service.log" 2>/dev/null)"
  [[ -n "$address" ]] && break
  kill -0 "$service_pid" 2>/dev/null || break
  sleep 0.1
done
if [[ -z "${address:-}" ]] || ! is_our_service "$address"; then
  echo "The development service did not start; see its messages above." >&2
  exit 1
fi
port="$address"

cat >"$workdir/.env" <<ENV
BASE_URL=http://127.0.0.1:$port/api/
X_API_KEY=velora-dev-key
STORAGE_URL=http://127.0.0.1:$port/
IP_ECHO_URL=http://127.0.0.1:$port/ip
ENV

export VELORA_ENV_FILE="$workdir/.env"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  # A virtual display of our own has no desktop keyring either: the run gets a private,
  # unlocked one, so storing the session never waits on a password prompt.
  scripts/with-test-session.sh xvfb-run -a -s "-screen 0 1600x900x24" "$build/velora_apps" "$@"
else
  "$build/velora_apps" "$@"
fi
