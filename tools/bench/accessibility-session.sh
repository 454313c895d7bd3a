#!/usr/bin/env bash
# Runs a command in a private session bus with the accessibility bus
# started, as a desktop with assistive technologies off (--a11y=0, the
# default) or on (--a11y=1). Private home and runtime folders, settings in
# memory: nothing is written to the user's own.
#   accessibility-session.sh [--a11y=0|1] COMMAND...
set -euo pipefail
a11y=--a11y=0
case "${1:-}" in --a11y=*) a11y=$1; shift ;; esac

scratch=$(mktemp -d)
export HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/run XDG_CONFIG_HOME=$scratch/home/.config
export XDG_CACHE_HOME=$scratch/home/.cache GSETTINGS_BACKEND=memory
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset AT_SPI_BUS_ADDRESS

{ read -r DBUS_SESSION_BUS_ADDRESS; read -r bus; } < <(dbus-daemon --session --fork \
  --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS
/usr/libexec/at-spi-bus-launcher --launch-immediately "$a11y" >/dev/null 2>&1 &
launcher=$!
cleanup() {
  kill "$launcher" 2>/dev/null || true
  kill "$bus" 2>/dev/null || true
  wait "$launcher" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
for _ in $(seq 100); do
  if dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
       org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true; then
    break
  fi
  sleep 0.05
done
"$@"
