#!/usr/bin/env bash
# Builds and runs the read-back proof. NUMORA_VERIFY_LIMIT=<count> checks only
# the first <count> values, for a quick run. The summary goes to verify.txt in
# the build folder.
set -euo pipefail
build=${1:-build}
cmake --build "$build" --target numora_verify -j2
exec "$build/numora_verify" "$build/verify.txt"
