#!/usr/bin/env bash
# Runs the checks of .clang-tidy over the application module's sources (or the files given),
# using the compile commands of a configured build (default build/dev; `cmake --preset dev`
# writes them). Fails when any check fires. Jobs: VELORA_TIDY_JOBS (default 3).
#   scripts/clang-tidy.sh                      # all of app/
#   scripts/clang-tidy.sh app/core/ui/*.cpp    # some files
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

build_dir="${VELORA_TIDY_BUILD_DIR:-build/dev}"
jobs="${VELORA_TIDY_JOBS:-3}"
tidy="$(command -v clang-tidy-14 || command -v clang-tidy || true)"
runner="$(command -v run-clang-tidy-14 || command -v run-clang-tidy || true)"
if [[ -z "$tidy" ]]; then
  echo "clang-tidy: clang-tidy 14 is not installed" >&2
  exit 2
fi
if [[ ! -f "$build_dir/compile_commands.json" ]]; then
  echo "clang-tidy: no $build_dir/compile_commands.json; run 'cmake --preset dev' first" >&2
  exit 2
fi

# The build compiles with GCC; clang refuses a few of its flags. A copy of the compile
# commands without them, for the module's own sources only (not the generated moc files).
db_dir="$build_dir/clang-tidy"
mkdir -p "$db_dir"
python3 - "$build_dir/compile_commands.json" "$db_dir/compile_commands.json" "$root/app/" <<'PY'
import json, sys
source, target, app = sys.argv[1:4]
gcc_only = ("-fcoroutines", "-Wno-error=maybe-uninitialized", "-Wno-error=dangling-pointer")
entries = []
for entry in json.load(open(source)):
    if not entry["file"].startswith(app):
        continue
    command = " ".join(part for part in entry["command"].split(" ") if part not in gcc_only)
    entries.append(dict(entry, command=command))
json.dump(entries, open(target, "w"), indent=1)
PY

if (($#)); then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- 'app/*.cpp')
fi

if [[ -n "$runner" ]]; then
  # run-clang-tidy takes regular expressions; anchor each path.
  patterns=()
  for f in "${files[@]}"; do patterns+=("^$root/${f#./}\$"); done
  "$runner" -clang-tidy-binary "$tidy" -p "$db_dir" -j "$jobs" -quiet "${patterns[@]}"
else
  printf '%s\0' "${files[@]}" | xargs -0 -n 1 -P "$jobs" "$tidy" -p "$db_dir" --quiet
fi
