#!/usr/bin/env bash
# The version blocks of the files of ours in the ready folder, as Explorer's details show them:
# the product and each file named for people, the version, the copyright, and Windows NT as the
# system (the resources read back with MinGW's windres).
#   version_blocks_test.sh READY_DIR VERSION
set -euo pipefail
ready=$1
version=$2

status=0
check() {
  local file=$1 description=$2 rc
  rc=$(x86_64-w64-mingw32-windres -i "$ready/$file" -O rc 2>&1) || {
    echo "FAIL: $file: no resources to read: $rc" >&2
    status=1
    return
  }
  local expected
  for expected in 'FILEOS 0x40004' "VALUE \"FileDescription\", \"$description\"" \
    'VALUE "ProductName", "Velora Apps"' "VALUE \"FileVersion\", \"$version\"" \
    "VALUE \"OriginalFilename\", \"$(basename "$file")\"" 'VALUE "LegalCopyright", "Copyright'; do
    grep -qF "$expected" <<<"$rc" || {
      echo "FAIL: $file: no $expected in its version block" >&2
      status=1
    }
  done
  echo "$file: $(grep -F FileDescription <<<"$rc" | xargs)"
}
check velora_apps.exe "Velora Apps"
check velora_engine.dll "Velora Apps engine"
check data/app.so "Velora Apps application module"
exit "$status"
