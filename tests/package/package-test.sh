#!/usr/bin/env bash
# Tries the Linux packages as a user and a packager would:
# - the launcher answers --help and --version (and refuses what it does not
#   know) with no display and no program beside it; the manual page reads
#   without a warning;
# - the archive, unpacked into an empty folder: starts Numora through its
#   desktop entry on a private display (as GLib's launcher and a file
#   manager start it), clicks through About and Options to "Create a
#   Personalised Numora" and expects Numora2.exe beside the program;
#   --install puts the entry in the menu, --uninstall takes away all it put
#   there, folders it made included;
# - make install into an empty prefix: what the menus and the icon theme need;
# - the Debian package: lintian on the .changes and the .deb (no error or
#   warning), the AppStream data (appstreamcli, offline), then apt-get
#   install, Numora started from the installed desktop entry writing
#   Numora2.exe into the user's own folder, and apt-get remove leaving
#   nothing behind. Installing needs root (or sudo); it refuses when a
#   numora package is installed already.
#
#   tests/package/package-test.sh [BUILD]   the packages make package left
#                                           in BUILD (default: builds them
#                                           afresh in a temporary folder)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/numora-package-test.XXXXXX)
build=$(realpath -m "${1:-$work/build}")
pids=()
installed_by_us=0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  if [ "$installed_by_us" = 1 ] && dpkg-query -W -f='${Status}' numora 2>/dev/null | grep -q installed; then
    echo "taking the test's numora package away again" >&2
    $sudo apt-get remove -y -q numora >/dev/null 2>&1 || true
  fi
  if [ "${failed:-1}" = 0 ]; then rm -rf "$work"; else echo "Left for inspection: $work" >&2; fi
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# The launched programs' folders of their own: never the tester's.
export HOME=$work/home
unset XDG_DATA_HOME XDG_CONFIG_HOME
mkdir -p "$HOME"

if [ -z "${1:-}" ]; then
  "$root/tools/package.sh" "$build" >"$work/package.log" 2>&1 ||
    { cat "$work/package.log"; fail "package build"; }
fi
archive=$(ls "$build"/numora-*-linux-x86_64.tar.gz) || fail "no Linux archive in $build (make package)"

# 0. The launcher's own options, from the source tree: no program beside it
# and no display needed.
launcher=$root/packaging/numora
out=$(DISPLAY= "$launcher" --version) || fail "numora --version exits $?"
[ "$out" = "Numora 1.0" ] || fail "numora --version says '$out'"
out=$(DISPLAY= "$launcher" --help) || fail "numora --help exits $?"
for form in "numora " "numora --install" "numora --uninstall"; do
  grep -qF -- "$form" <<<"$out" || fail "numora --help does not show '$form': $out"
done
for bad in --bogus -x "--help --version"; do
  # shellcheck disable=SC2086
  status=0; DISPLAY= "$launcher" $bad >"$work/stdout" 2>"$work/stderr" || status=$?
  [ "$status" = 2 ] || fail "numora $bad exits $status, not 2"
  [ ! -s "$work/stdout" ] || fail "numora $bad writes to standard output"
  grep -q '^Usage:' "$work/stderr" || fail "numora $bad gives no usage on standard error"
done
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
  "$root/packaging/numora.1" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page gives warnings: $warnings"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT BUGS "SEE ALSO"; do
  grep -q "^\.SH \"\?$section\"\?\$" "$root/packaging/numora.1" || fail "the manual page has no $section"
done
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
# Waits for a main window of a process not seen before; prints its pid.
started_numora() {
  local w p
  for _ in $(seq 100); do
    for w in $(xdotool search --onlyvisible --name "^ Numora 1.0      " 2>/dev/null); do
      p=$(xdotool getwindowpid "$w" 2>/dev/null || true)
      if [ -n "$p" ] && [[ " ${pids[*]} " != *" $p "* ]]; then
        echo "$p $w"
        return 0
      fi
    done
    sleep 0.1
  done
  import -window root "$work/screen.png" 2>/dev/null || true
  fail "$1 started no Numora (screen: $work/screen.png)"
}
# Clicks through About and Options to "Create a Personalised Numora" and
# waits for the copy in the given folder.
personalise() {    # main window, folder
  local about options
  click "$1" 360 15               # "?"
  about=$(window_named " Numora 1.0  -  About")
  click "$about" 42 185           # "Options"
  options=$(window_named " Numora 1.0  -  Options")
  click "$options" 105 290        # "Create a Personalised Numora"
  for _ in $(seq 50); do [ -s "$2/Numora2.exe" ] && break; sleep 0.1; done
  [ -s "$2/Numora2.exe" ] || { import -window root "$work/screen.png"; fail "no Numora2.exe in $2 (screen: $work/screen.png)"; }
  [ -x "$2/Numora2.exe" ] || fail "$2/Numora2.exe cannot be started"
}
stop_numora() {    # pid: ends it and waits until its windows are gone
  kill "$1" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  for _ in $(seq 50); do
    [ -z "$(xdotool search --onlyvisible --name '^ Numora 1.0' 2>/dev/null)" ] && return 0
    sleep 0.1
  done
  fail "Numora's windows stayed after it ended"
}

# 1. The unpacked archive runs in its own folder, whichever way its entry is
# opened: gio launch gives the entry no path of its own (%k is empty), from
# the archive's folder or the one above it.
for from in "$work/unpacked" "$dir"; do
  (cd "$from" && gio launch "$(realpath --relative-to="$from" "$dir/numora.desktop")") ||
    fail "gio launch of the archive's entry from $from"
  read -r pid _ < <(started_numora "gio launch from $from")
  pids+=("$pid")
  [ "$(readlink "/proc/$pid/cwd")" = "$dir" ] || fail "working directory $(readlink "/proc/$pid/cwd"), not $dir"
  stop_numora "$pid"
done
launch_entry "$dir/numora.desktop" || fail "launching the archive's entry"
read -r pid main < <(started_numora "the archive's entry")
pids+=("$pid")
[ "$(readlink "/proc/$pid/cwd")" = "$dir" ] || fail "working directory $(readlink "/proc/$pid/cwd"), not $dir"
[ ! -e "$dir/Numora2.exe" ] || fail "Numora2.exe exists before it was asked for"
personalise "$main" "$dir"
[ "$(stat -c %s "$dir/Numora2.exe")" = "$(stat -c %s "$dir/Numora.exe")" ] ||
  fail "Numora2.exe and Numora.exe differ in size"
stop_numora "$pid"

# The archive's --install, then --uninstall: the menu entry and icons in a
# home that had none of their folders, and nothing of them left after.
before=$(cd "$HOME" && find . | sort)
"$dir/numora" --install >"$work/install.out" || fail "numora --install"
menu=$HOME/.local/share/applications/numora.desktop
grep -qF "$menu" "$work/install.out" || fail "--install does not say where the entry went: $(cat "$work/install.out")"
desktop-file-validate "$menu" || fail "desktop-file-validate on the entry --install wrote"
grep -qxF "Exec=\"$dir/numora\"" "$menu" || fail "--install's Exec: $(grep ^Exec= "$menu")"
[ -f "$HOME/.local/share/icons/hicolor/48x48/apps/numora.png" ] || fail "--install put no 48px icon"
"$dir/numora" --uninstall >"$work/uninstall.out" || fail "numora --uninstall"
grep -qF "removed $menu" "$work/uninstall.out" || fail "--uninstall does not say what it removed: $(cat "$work/uninstall.out")"
after=$(cd "$HOME" && find . | sort)
[ "$before" = "$after" ] || fail "--uninstall left: $(diff <(echo "$before") <(echo "$after") | grep '^>')"

# 2. make install into an empty prefix; the space in its name makes the
# entry's Exec quoted.
prefix="$work/my prefix"
# The build dpkg-buildpackage made, which the package holds.
objdir=$(ls -d "$build"/source/numora/obj-*/ | head -n 1)
[ -n "$objdir" ] || fail "no package build folder in $build/source/numora"
cmake --install "$objdir" --prefix "$prefix" --strip >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
entry=$prefix/share/applications/numora.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate on the installed entry"
grep -qxF "Exec=\"$prefix/lib/numora/numora\"" "$entry" || fail "installed Exec: $(grep ^Exec= "$entry")"
[ -x "$prefix/lib/numora/Numora.exe" ] || fail "no installed program"
[ "$(readlink -f "$prefix/bin/numora")" = "$prefix/lib/numora/numora" ] || fail "bin/numora does not lead to the launcher"
for size in 16 32 48 256; do
  got=$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x$size/apps/numora.png") ||
    fail "no ${size}px icon installed"
  [ "$got" = "${size}x$size" ] || fail "installed ${size}px icon is $got"
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/numora.svg" ] || fail "no scalable icon installed"
[ -f "$prefix/share/metainfo/example.numora.Numora.metainfo.xml" ] || fail "no AppStream data installed"
# An installed Numora runs in the user's own folder, never in the program's.
userdir=$HOME/.local/share/numora
launch_entry "$entry" || fail "launching the installed entry"
read -r second _ < <(started_numora "the installed entry")
pids+=("$second")
[ "$(readlink "/proc/$second/cwd")" = "$userdir" ] ||
  fail "installed program runs in $(readlink "/proc/$second/cwd"), not $userdir"
[ "$(readlink "$userdir/Numora.exe")" = "$prefix/lib/numora/Numora.exe" ] ||
  fail "$userdir/Numora.exe does not lead to the installed program"
stop_numora "$second"
rm -rf "$userdir"

# 3. The Debian package.
deb=$build/numora_1.0-1_amd64.deb
changes=$build/numora_1.0-1_amd64.changes
[ -f "$deb" ] || fail "no $deb"
[ -f "$changes" ] || fail "no $changes"
# Informational tags are shown, not failed on.
for f in "$changes" "$deb"; do
  lintian --fail-on error,warning --info "$f" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log"; fail "lintian reports errors or warnings on $(basename "$f")"; }
  grep -v 'running with root privileges' "$work/lintian.log" || true
done
mkdir "$work/deb"
dpkg-deb -x "$deb" "$work/deb"
metainfo=$work/deb/usr/share/metainfo/example.numora.Numora.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
# The tree as installed: the launchable desktop entry and the icon are there.
appstreamcli validate-tree --no-net "$work/deb" || fail "appstreamcli validate-tree"
desktop-file-validate "$work/deb/usr/share/applications/numora.desktop" ||
  fail "desktop-file-validate on the package's entry"
grep -qx 'Exec=numora' "$work/deb/usr/share/applications/numora.desktop" ||
  fail "package's Exec: $(grep ^Exec= "$work/deb/usr/share/applications/numora.desktop")"
# The packaged program keeps the rules of the copy it writes of itself,
# built with Debian's flags as it is: the settings block at 0x50000 or later,
# the file under 700,000 bytes.
exe=$work/deb/usr/lib/numora/Numora.exe
size=$(stat -c %s "$exe")
[ "$size" -lt 700000 ] || fail "packaged Numora.exe is $size bytes"
offset=$(grep -obUa CONFIGstart "$exe" | awk -F: '$1 >= 327680 { print $1; exit }')
[ -n "$offset" ] || fail "no settings block at or after 0x50000 in the packaged Numora.exe"
if readelf -S "$exe" | grep -q '\.symtab'; then fail "packaged Numora.exe is not stripped"; fi
dpkg-deb -f "$deb" Depends | grep -q 'libfltk1\.3' || fail "Depends lacks FLTK: $(dpkg-deb -f "$deb" Depends)"

# Installed by apt as a user would, one test at a time on this machine.
exec 9>/tmp/numora-package-test.lock
flock -w 600 9 || fail "another package test holds /tmp/numora-package-test.lock"
if dpkg-query -W -f='${Status}' numora 2>/dev/null | grep -q 'install ok installed'; then
  fail "a numora package is installed on this system already; remove it first (apt-get remove numora)"
fi
# apt reads the file as its own user: a folder it may enter.
chmod 755 "$work"
installed_by_us=1
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb" \
  >"$work/apt-install.log" 2>&1 || { cat "$work/apt-install.log"; fail "apt-get install $deb"; }
dpkg-query -W -f='${Status}' numora | grep -q 'install ok installed' || fail "numora is not installed"
mapfile -t files < <(dpkg-query -L numora)
[ "$(readlink -f /usr/bin/numora)" = /usr/lib/numora/numora ] || fail "/usr/bin/numora does not lead to the launcher"
[ "$(command -v numora)" = /usr/bin/numora ] || fail "numora is not a command"
[ "$(DISPLAY= numora --version)" = "Numora 1.0" ] || fail "the installed numora --version"
man -w numora >/dev/null || fail "man numora finds no page"
[ -f /usr/share/doc/numora/copyright ] || fail "no /usr/share/doc/numora/copyright"
launch_entry /usr/share/applications/numora.desktop || fail "launching the package's entry"
read -r third main < <(started_numora "the package's entry")
pids+=("$third")
[ "$(readlink "/proc/$third/cwd")" = "$userdir" ] ||
  fail "packaged program runs in $(readlink "/proc/$third/cwd"), not $userdir"
personalise "$main" "$userdir"
[ "$(stat -c %s "$userdir/Numora2.exe")" = "$(stat -c %s /usr/lib/numora/Numora.exe)" ] ||
  fail "Numora2.exe and the installed Numora.exe differ in size"
[ ! -e /usr/lib/numora/Numora2.exe ] || fail "the copy was written into the program's folder"
stop_numora "$third"

$sudo env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q numora >"$work/apt-remove.log" 2>&1 ||
  { cat "$work/apt-remove.log"; fail "apt-get remove numora"; }
installed_by_us=0
if dpkg-query -W -f='${Status}' numora 2>/dev/null | grep -q 'installed'; then
  fail "numora is still known to dpkg: $(dpkg-query -W -f='${Status}' numora)"
fi
for f in "${files[@]}"; do
  [ -d "$f" ] && [ ! -L "$f" ] && continue   # folders shared with other packages stay
  [ ! -e "$f" ] && [ ! -L "$f" ] || fail "$f is still there after apt-get remove"
done
left=$(find /usr/bin /usr/lib /usr/share -iname '*numora*' 2>/dev/null)
[ -z "$left" ] || fail "left after apt-get remove: $left"

failed=0
echo "package test passed: $archive, $deb"
