#!/usr/bin/env bash
# Renders every SVG source under assets/src/ to the PNG of the same name under assets/
# (assets/src/icons/email.svg -> assets/icons/email.png). Run after editing a source; the PNGs
# are committed. Usage: tools/render_assets.sh [scale]   (default 1: the SVG's own size)
set -euo pipefail
cd "$(dirname "$0")/.."

scale="${1:-1}"
build=build/tools/svg_to_png
cmake -S tools/svg_to_png -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" >/dev/null

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
count=0
while IFS= read -r -d '' source; do
  relative="${source#assets/src/}"
  target="assets/${relative%.svg}.png"
  mkdir -p "$(dirname "$target")"
  "$build/svg_to_png" "$source" "$target" "$scale"
  count=$((count + 1))
done < <(find assets/src -name '*.svg' -print0 | sort -z)
echo "Rendered $count pictures."
