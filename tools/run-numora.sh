#!/usr/bin/env bash
# Starts the freshly built Numora.exe with its build folder as the working
# directory. Without a display it runs Numora on a private Xvfb, saves a
# picture of the main window and ends it again.
set -euo pipefail
build=${1:-build}
cd "$build"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec ./Numora.exe
fi

echo "No display available: starting Numora on a private virtual display (Xvfb)."
exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null & echo "pid $!")
read -r _ xvfb_pid <&3
read -r display_number <&3
export DISPLAY=":$display_number"
trap 'kill "$numora_pid" "$xvfb_pid" 2>/dev/null || true' EXIT

./Numora.exe &
numora_pid=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name "Numora 1.0" | head -n 1)
sleep 0.5
picture="$PWD/numora-main-window.png"
import -window "$window" "$picture"
echo "Numora ran on $DISPLAY; its main window is pictured in $picture"
