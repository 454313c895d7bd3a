#!/usr/bin/env bash
# Makes the template Wine prefix the Windows tests copy for every process:
#   tools/wine/make-prefix.sh DIR
# Does nothing when DIR is already complete. Safe to run from several test
# processes at once: one makes it, the others wait for it.
set -euo pipefail

template=${1:?usage: make-prefix.sh DIR}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/env.sh"

mkdir -p "$(dirname "$template")"
exec 9>"$template.lock"
flock 9
[ -f "$template/.complete" ] && exit 0

work="$template.new.$$"
rm -rf "$work" "$template"
mkdir -p "$work"
export WINEPREFIX="$work"
# No display: wineboot then opens no window of its own.
unset DISPLAY WAYLAND_DISPLAY
wineboot -i >/dev/null 2>&1

# Debian's Wine does not look in /usr/share/wine/fonts by itself.
mkdir -p "$work/drive_c/windows/Fonts"
for font in /usr/share/wine/fonts/*; do
  [ -e "$font" ] && ln -sf "$font" "$work/drive_c/windows/Fonts/"
done

# Without a window manager: Managed=N stops the 2 s wait on every hide
# and Decorated=N makes Wine draw caption and frame itself. A crash must
# end the process with a failure, never open a debugger or a dialog.
# "Courier New" would otherwise fall back to a proportional face.
cat >"$work/drive_c/numora.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
"Decorated"="N"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\AeDebug]
"Debugger"=""
"Auto"="0"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"Courier New"="Liberation Mono"
REG
wine regedit /S 'C:\numora.reg' >/dev/null 2>&1
rm -f "$work/drive_c/numora.reg"
# Flushes the registry files before the prefix is copied.
wineserver -w

touch "$work/.complete"
mv "$work" "$template"
