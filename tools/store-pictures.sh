#!/usr/bin/env bash
# The software centres' screenshots, from the README's pictures: each window
# with its frame, on a plain desktop-coloured canvas of 16:9 at least
# 752 x 423 pixels, the size GNOME Software and KDE Discover show a
# screenshot at (AppStream asks for 16:9 and no smaller than 624 x 351).
# The window stays at its own pixels: text scaled up or down would blur.
#   tools/store-pictures.sh [PICTURES]   (default docs/pictures)
set -euo pipefail
cd "$(dirname "$0")/.."
pictures=${1:-docs/pictures}
out=$pictures/store
mkdir -p "$out"
for name in linux-main-window linux-about linux-options linux-keys; do
  size=$(identify -format '%wx%h' "$pictures/$name.png")
  width=${size%x*}
  height=${size#*x}
  # A margin of 48 pixels around the window, then grown to 16:9.
  canvas_width=$((width + 96 > 752 ? width + 96 : 752))
  canvas_height=$((height + 96 > 423 ? height + 96 : 423))
  if [ $((canvas_width * 9)) -lt $((canvas_height * 16)) ]; then
    canvas_width=$(((canvas_height * 16 + 8) / 9))
  else
    canvas_height=$(((canvas_width * 9 + 15) / 16))
  fi
  convert -size "${canvas_width}x$canvas_height" xc:'#5a6e82' "$pictures/$name.png" \
    -gravity center -composite -strip -colors 96 \
    -define png:exclude-chunks=date,time "PNG8:$out/$name.png"
  printf '%-40s %9s\n' "$out/$name.png" "$(identify -format '%wx%h' "$out/$name.png")"
done
