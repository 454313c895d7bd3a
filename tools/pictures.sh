#!/usr/bin/env bash
# The README's pictures, from the UI tests' own screenshots: runs the tests
# that take them in a Linux and a Windows build (under Wine), cuts each
# window out of its screen and writes small palette PNGs into docs/pictures/.
#   tools/pictures.sh LINUX_BUILD WINDOWS_BUILD [OUT]
# Both builds must be there (make build, make windows). Linux shows the four
# windows, from the openbox pass, so they have their frames. The software
# centres' screenshots (docs/pictures/store/) are made from these by
# tools/store-pictures.sh.
# Windows shows the main window and the Options dialog, Wine's frames drawn
# by Wine itself.
set -euo pipefail
linux=${1:?usage: tools/pictures.sh LINUX_BUILD WINDOWS_BUILD [OUT]}
windows=${2:?usage: tools/pictures.sh LINUX_BUILD WINDOWS_BUILD [OUT]}
cd "$(dirname "$0")/.."
out=${3:-docs/pictures}
jobs=${JOBS:-2}

for build in "$linux" "$windows"; do
  [ -f "$build/CTestTestfile.cmake" ] || { echo "no build in $build" >&2; exit 1; }
done

main=MainWindow.StartsWithPlaceholdersAndTheDecimalBoxSelected
about=AboutDialog.OpensCentredWithItsTextsAndTheFocusOnOptions
options=OptionsDialog.FirstOpeningShowsTheShippedSettingsAndChangesNothingInTheMainWindow
keys=KeysDialog.KeysAndTabsSwitchPagesAndTheDialogReopensOnTheLastOne

# Only screenshots taken now count: one left from an older build would not
# show this one.
mkdir -p "$out"
since=$(mktemp "$out/.since.XXXXXX")
trap 'rm -f "$since"' EXIT
(cd "$linux" && ctest -j"$jobs" --output-on-failure -R "^Openbox\.($main|$about|$options|$keys)\$")
(cd "$windows" && ctest -j"$jobs" --output-on-failure -R "^($main|$options)\$")

# source screenshots (the first one taken now counts), picture name
while read -r sources name; do
  source=""
  for candidate in ${sources//|/ }; do
    if [ "$candidate" -nt "$since" ]; then source=$candidate; break; fi
  done
  [ -n "$source" ] || { echo "the tests wrote none of $sources" >&2; exit 1; }
  # The screen around the windows is the server's black root: trimming it
  # leaves the windows, and what is left of it where two windows overlap
  # becomes transparent (filled from a black border, so only black that
  # touches the edge goes). 64 colours keep the text's edges and the file
  # small; no dates inside, so the same screen gives the same bytes.
  convert "$source" -trim +repage -bordercolor black -border 1 -fill none -fuzz 0 \
    -draw 'color 0,0 floodfill' -shave 1x1 +repage -strip -colors 64 \
    -define png:exclude-chunks=date,time "PNG8:$out/$name.png.new"
  size=$(identify -format '%wx%h' "$out/$name.png.new")
  width=${size%x*}
  height=${size#*x}
  # A screen with no window on it trims to a pixel; one that lost its root
  # to a window trims to nothing.
  if [ "$width" -lt 100 ] || [ "$height" -lt 40 ] || [ "$width" -ge 1000 ] || [ "$height" -ge 700 ]; then
    echo "$source holds no window picture: it trims to $size" >&2
    rm -f "$out/$name.png.new"
    exit 1
  fi
  mv "$out/$name.png.new" "$out/$name.png"
  printf '%-36s %9s %7d bytes\n' "$out/$name.png" "$size" "$(stat -c %s "$out/$name.png")"
done <<EOF
$linux/screenshots/openbox/main-window.png|$linux/screenshots/main-window.png linux-main-window
$linux/screenshots/openbox/about-dialog.png|$linux/screenshots/about-dialog.png linux-about
$linux/screenshots/openbox/options-dialog.png|$linux/screenshots/options-dialog.png linux-options
$linux/screenshots/openbox/keys-ascii.png|$linux/screenshots/keys-ascii.png linux-keys
$windows/screenshots/main-window.png windows-main-window
$windows/screenshots/options-dialog.png windows-options
EOF
tools/store-pictures.sh "$out"
