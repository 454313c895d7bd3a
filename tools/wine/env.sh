# Sourced by the Wine scripts: the settings every Wine process of the build
# and the tests runs with. No Mono or Gecko (they would ask to be
# downloaded), no menu entries written into the host's desktop, no tracing.
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
