#!/usr/bin/env bash
# Runs the benchmarks on a Release build and writes the table to bench.txt in
# the build folder. NUMORA_BENCH_RUNS=<count> sets the runs of each window
# program (30 unless told; medians need at least 20).
set -euo pipefail
build=${1:-build}
runs=${NUMORA_BENCH_RUNS:-30}

type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
if [ "$type" != Release ]; then
  echo "warning: $build is a '$type' build; the figures are not Release figures" >&2
fi
cmake --build "$build" --target Numora.exe bench_bare_window bench_window bench_conversion \
  bench_full_box -j2

exe="$build/Numora.exe"
out="$build/bench.txt"
: >"$out.new"
status=0
# Shows a section as it comes and keeps it for bench.txt.
report() {
  "$@" | tee -a "$out.new" || status=1
}

settings_block() {
  local exe=${1:-$exe} size offset
  size=$(stat -c %s "$exe")
  # The first marker at or after 0x50000 is the settings block.
  offset=$(grep -obUa CONFIGstart "$exe" | awk -F: '$1 >= 327680 { print $1; exit }')
  echo "Release $exe"
  printf '  %-24s %7d bytes (limit 700000)\n' "file size" "$size"
  if [ -n "$offset" ]; then
    printf '  %-24s %7d = 0x%x\n' "settings block offset" "$offset" "$offset"
  else
    echo "  settings block offset    not found"
    return 1
  fi
}

report echo "Numora benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores," \
  "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
report echo
report "$build/bench_window" "$exe" "$build/bench_bare_window" "$runs"
report echo
report "$build/bench_full_box" "$exe"
windows=${NUMORA_WINDOWS_BUILD:-build-windows}
if [ -f "$windows/Numora.exe" ] && [ -f "$windows/main_window.exe" ] &&
   [ -f "$windows/bare_window.exe" ]; then
  cmake --build "$build" --target bench_wine_window -j2
  report echo
  report "$build/bench_wine_window" "$windows/Numora.exe" "$windows/main_window.exe" \
    "$windows/bare_window.exe" "$runs"
  report settings_block "$windows/Numora.exe"
  report echo
  report "$build/bench_full_box" --wine "$windows/Numora.exe"
elif [ -f "$windows/Numora.exe" ]; then
  report echo
  report echo "No Wine start-up figures: $windows lacks main_window.exe or bare_window.exe" \
    "(make windows builds them)"
fi
# The same with a session bus and its accessibility bus up, no assistive
# technology running (the program asks the bus after its first paint), and
# the time to the accessible tree once one asks.
if [ -x /usr/libexec/at-spi-bus-launcher ] && command -v dbus-daemon >/dev/null &&
   /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null; then
  report echo
  report echo "With a session and accessibility bus, no assistive technology running:"
  report tools/bench/accessibility-session.sh --a11y=0 \
    "$build/bench_window" "$exe" "$build/bench_bare_window" "$runs"
  report echo
  report tools/bench/accessibility-session.sh --a11y=0 \
    /usr/bin/python3 tools/bench/accessibility-bench.py "$exe" 10
else
  report echo
  report echo "No accessibility figures: at-spi2-core, dbus or python3-pyatspi is missing"
fi
report echo
report "$build/bench_conversion"
report echo
report settings_block
report echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
mv "$out.new" "$out"
echo "written to $out"
exit "$status"
