#!/usr/bin/env bash
# Sets up a fresh machine, checks the formatting of the sources, builds everything (warnings as
# errors, the Windows host cross-built) and runs every test. Usage: scripts/test.sh [ctest arguments...]
# VELORA_JOBS sets the number of compile jobs, here and in the Windows build (default: the
# number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
export VELORA_JOBS="${VELORA_JOBS:-$(nproc)}"

# The program's data folder of the user running this (its preferences): the tests run
# in a home of their own and must leave it exactly as it was; checked at the end.
user_data="${XDG_DATA_HOME:-$HOME/.local/share}/com.velora/velora_apps"
user_data_before="$(scripts/folder-state.sh "$user_data")"

scripts/setup.sh --tests --windows
# An unformatted file fails the run before the long build starts.
scripts/check-format.sh

# The Windows lane (the real program, its installer and the unit tests cross-built, all run under
# Wine) runs where the cross-built libraries are cached or packed for the recipe (unpacked by
# --cache-ready); building them takes hours, so it is never done here.
windows_build=()
if scripts/build-windows.sh --cache-ready; then
  # Cross-building the unit tests as well doubles the lane's build: on fewer than 4 cores
  # that would not fit CI's time, so there the lane builds and tests the program, its
  # installer and the program's sign-in end to end under Wine.
  if (($(nproc) >= 4)); then
    scripts/build-windows.sh --with-tests
  else
    echo "Windows lane on $(nproc) cores: the program, the installer and the sign-in end to end only; the cross-built unit tests run on 4 cores or more."
    scripts/build-windows.sh
  fi
  windows_build=(-DVELORA_WINDOWS_BUILD_DIR="$PWD/build/windows")
else
  echo "Windows lane skipped: no cross-built Qt cached in ${VELORA_WIN_CACHE:-$HOME/.cache/velora-windows} nor packed for this recipe; run scripts/build-windows.sh once (about 3 CPU-hours) to enable it."
  windows_build=(-DVELORA_WINDOWS_BUILD_DIR=)
fi

cmake --preset ci "${windows_build[@]}" >/dev/null
cmake --build --preset ci -j "$VELORA_JOBS"

tests_status=0
scripts/with-test-session.sh ctest --preset ci -j "$(nproc)" "$@" || tests_status=$?

if [[ "$(scripts/folder-state.sh "$user_data")" != "$user_data_before" ]]; then
  echo "FAIL: the test run changed the user's data folder $user_data:" >&2
  diff <(echo "$user_data_before") <(scripts/folder-state.sh "$user_data") >&2 || true
  exit 1
fi
echo "The user's data folder $user_data is unchanged."
exit "$tests_status"
