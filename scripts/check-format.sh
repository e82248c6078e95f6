#!/usr/bin/env bash
# Checks that every C++ source of the repository is formatted by the repository's .clang-format
# (clang-format 14). Lists the files that are not and fails; `clang-format -i <file>` fixes one.
set -euo pipefail
cd "$(dirname "$0")/.."

formatter="$(command -v clang-format-14 || command -v clang-format || true)"
if [[ -z "$formatter" ]]; then
  echo "check-format: clang-format 14 is not installed (scripts/setup.sh --tests installs it)" >&2
  exit 2
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # Tracked files and new ones not yet added (not the ignored build folders); none deleted.
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' |
    sort -u | while read -r f; do [[ -f "$f" ]] && printf '%s\n' "$f"; done)
else
  mapfile -t files < <(find app engine platform runner devservice tests tools \
    -name build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print 2>/dev/null | sort)
fi

# One run over many files at a time; the formatter names each file it would change in its report.
status=0
report="$(printf '%s\0' "${files[@]}" |
  xargs -0 -n 64 -P "$(nproc)" "$formatter" --dry-run --Werror 2>&1 >/dev/null)" || status=$?
mapfile -t unformatted < <(grep -oE '^[^:[:space:]]+\.(cpp|h):[0-9]+:[0-9]+: error' <<<"$report" |
  cut -d: -f1 | sort -u)

if ((${#unformatted[@]})); then
  echo "check-format: these files are not formatted (run clang-format -i on them):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
if ((status != 0)); then
  # The formatter failed without naming a file (a broken .clang-format, say): show why.
  echo "check-format: clang-format failed:" >&2
  printf '%s\n' "$report" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
