#!/usr/bin/env bash
# Prints what a folder holds, one line an entry (kind, mode, size, modification time, path) and
# one a file's SHA-256, or "absent": two prints differ when anything in it was added, removed,
# rewritten or had its mode changed. Usage: scripts/folder-state.sh FOLDER
set -euo pipefail

folder=$1
if [[ ! -e "$folder" ]]; then
  echo absent
  exit 0
fi
cd "$folder"
find . -printf '%y %m %s %T@ %p\n' | LC_ALL=C sort
find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum
