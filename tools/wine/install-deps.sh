#!/usr/bin/env bash
# Installs what the Windows build and its tests under Wine need, only the
# packages that are missing.
exec "$(dirname "$0")/../install-deps.sh" --windows
