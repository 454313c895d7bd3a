#!/usr/bin/env bash
# Builds the Linux archive from this tree, unpacks it into an empty folder,
# starts Numora through its desktop entry on a private display, clicks
# through About and Options to "Create a Personalised Numora" and expects
# Numora2.exe beside the program. Then installs into an empty prefix and
# checks what the menus and the icon theme need.
#
#   tests/package/package-test.sh [BUILD]   (default: a fresh temporary build)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/numora-package-test.XXXXXX)
build=${1:-$work/build}
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  if [ "${failed:-1}" = 0 ]; then rm -rf "$work"; else echo "Left for inspection: $work" >&2; fi
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Only the Linux archive is tried here; make package builds both.
{ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release &&
  cmake --build "$build" --target package_linux -j"${JOBS:-2}"; } >"$work/package.log" 2>&1 ||
  { cat "$work/package.log"; fail "package build"; }
archive=$(ls "$build"/numora-*-linux-x86_64.tar.gz)
mkdir "$work/unpacked"
tar xzf "$archive" -C "$work/unpacked"
top=$(ls "$work/unpacked")
[ "$top" = numora-1.0 ] || fail "archive's top folder is '$top', not numora-1.0"
dir=$work/unpacked/numora-1.0

# What the archive holds: path, and a picture's size or "exec" for a program.
while read -r path kind; do
  [ -f "$dir/$path" ] || fail "archive lacks $path"
  case $kind in
  exec) [ -x "$dir/$path" ] || fail "$path is not executable" ;;
  [0-9]*x[0-9]*)
    got=$(identify -format '%wx%h' "$dir/$path")
    [ "$got" = "$kind" ] || fail "$path is $got, not $kind" ;;
  esac
done <<'EOF'
Numora.exe                              exec
numora                                  exec
numora.desktop                          -
README                                  -
LICENSE                                 -
icons/hicolor/16x16/apps/numora.png     16x16
icons/hicolor/32x32/apps/numora.png     32x32
icons/hicolor/48x48/apps/numora.png     48x48
icons/hicolor/256x256/apps/numora.png   256x256
icons/hicolor/scalable/apps/numora.svg  -
EOF
readelf -h "$dir/Numora.exe" | grep -q 'Type:.*EXEC\|Type:.*DYN' || fail "Numora.exe is not an ELF program"
if readelf -S "$dir/Numora.exe" | grep -q '\.symtab'; then fail "Numora.exe is not stripped"; fi
desktop-file-validate "$dir/numora.desktop" || fail "desktop-file-validate on the archive's entry"

# A private display; no window manager, so client coordinates are window
# coordinates.
exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null & echo "pid $!")
read -r _ xvfb_pid <&3
pids+=("$xvfb_pid")
read -r display <&3
export DISPLAY=:$display

window_named() {   # waits for a visible window whose name starts with $1
  local w
  w=$(timeout 10 xdotool search --sync --onlyvisible --name "^$1" | head -n 1) || true
  [ -n "$w" ] || { import -window root "$work/screen.png" 2>/dev/null || true; fail "no window '$1' (screen: $work/screen.png)"; }
  echo "$w"
}
click() {          # window, client x, client y
  xdotool mousemove --sync --window "$1" "$2" "$3" click 1
}

# Started as a file manager starts an entry it is shown: GLib's desktop
# entry launcher reads Exec and expands %k to the entry's own path (gio
# launch reads the entry without its path and leaves %k empty).
launch_entry() {
  (cd / && /usr/bin/python3 -c 'import sys; from gi.repository import Gio
Gio.DesktopAppInfo.new_from_filename(sys.argv[1]).launch([], None)' "$1")
}
launch_entry "$dir/numora.desktop" || fail "launching the archive's entry"
main=$(window_named " Numora 1.0      ")
pid=$(xdotool getwindowpid "$main") || fail "no process id on the main window"
pids+=("$pid")
[ "$(readlink "/proc/$pid/cwd")" = "$dir" ] || fail "working directory $(readlink "/proc/$pid/cwd"), not $dir"
[ ! -e "$dir/Numora2.exe" ] || fail "Numora2.exe exists before it was asked for"
click "$main" 360 15            # "?"
about=$(window_named " Numora 1.0  -  About")
click "$about" 42 185           # "Options"
options=$(window_named " Numora 1.0  -  Options")
click "$options" 105 290        # "Create a Personalised Numora"
for _ in $(seq 50); do [ -s "$dir/Numora2.exe" ] && break; sleep 0.1; done
[ -s "$dir/Numora2.exe" ] || { import -window root "$work/screen.png"; fail "no Numora2.exe beside the program (screen: $work/screen.png)"; }
[ "$(stat -c %s "$dir/Numora2.exe")" = "$(stat -c %s "$dir/Numora.exe")" ] ||
  fail "Numora2.exe and Numora.exe differ in size"

# make install into an empty prefix.
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" --strip >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
entry=$prefix/share/applications/numora.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate on the installed entry"
grep -qx "Exec=\"$prefix/lib/numora/numora\"" "$entry" || fail "installed Exec: $(grep ^Exec= "$entry")"
[ -x "$prefix/lib/numora/Numora.exe" ] || fail "no installed program"
[ "$(readlink -f "$prefix/bin/numora")" = "$prefix/lib/numora/numora" ] || fail "bin/numora does not lead to the launcher"
for size in 16 32 48 256; do
  got=$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x$size/apps/numora.png") ||
    fail "no ${size}px icon installed"
  [ "$got" = "${size}x$size" ] || fail "installed ${size}px icon is $got"
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/numora.svg" ] || fail "no scalable icon installed"
launch_entry "$entry" || fail "launching the installed entry"
second=""
for _ in $(seq 100); do
  for w in $(xdotool search --onlyvisible --name "^ Numora 1.0      "); do
    p=$(xdotool getwindowpid "$w" 2>/dev/null || true)
    [ -n "$p" ] && [ "$p" != "$pid" ] && second=$p
  done
  [ -n "$second" ] && break; sleep 0.1
done
[ -n "$second" ] || fail "the installed entry started no second Numora"
pids+=("$second")
[ "$(readlink "/proc/$second/cwd")" = "$prefix/lib/numora" ] ||
  fail "installed program runs in $(readlink "/proc/$second/cwd"), not $prefix/lib/numora"

failed=0
echo "package test passed: $archive"
