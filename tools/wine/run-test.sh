#!/usr/bin/env bash
# Runs one Windows program under Wine in a prefix and on an X display of its
# own, and returns the program's exit code:
#   tools/wine/run-test.sh TEMPLATE_PREFIX PROGRAM.exe [ARGS...]
# ctest uses it as the emulator of every Windows test. A shared display or
# prefix lets two test processes take each other's focus and input, so each
# process gets a copy of the template prefix and a private Xvfb, both
# removed afterwards.
set -uo pipefail

template=${1:?usage: run-test.sh TEMPLATE_PREFIX PROGRAM.exe [ARGS...]}
shift
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/env.sh"

runs="$template.runs"
mkdir -p "$runs"

# Copies of runs that were killed: their owner process is gone.
for stale in "$runs"/*; do
  [ -d "$stale" ] || continue
  owner=${stale##*/}
  if ! kill -0 "$owner" 2>/dev/null; then
    WINEPREFIX="$stale" wineserver -k >/dev/null 2>&1
    rm -rf "$stale"
  fi
done

copy="$runs/$$"
xvfb=""
cleanup() {
  WINEPREFIX="$copy" wineserver -k >/dev/null 2>&1
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$copy"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

"$here/copy-prefix.sh" "$template" "$copy" || exit 125
# NUMORA_SCREEN_DPI: the system's pixels per inch for this run, as the
# display settings would set them (96 unless told).
if [ -n "${NUMORA_SCREEN_DPI:-}" ]; then
  printf '\n[Control Panel\\\\Desktop]\n"LogPixels"=dword:%08x\n' "$NUMORA_SCREEN_DPI" \
    >>"$copy/user.reg"
fi

displayFile="$copy/.display"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 \
  3>"$displayFile" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 500); do
  [ -s "$displayFile" ] && grep -q . "$displayFile" && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.01
done
display=$(tr -dc '0-9' <"$displayFile")
if [ -z "$display" ]; then
  echo "run-test.sh: Xvfb did not start" >&2
  exit 125
fi

export WINEPREFIX="$copy"
export DISPLAY=":$display"
wine "$@" &
program=$!
trap 'kill "$program" 2>/dev/null; exit 130' INT TERM
wait "$program"
exit $?
