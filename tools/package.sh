#!/usr/bin/env bash
# Builds the release packages into one folder (default build-package):
#   numora-<version>-linux-x86_64.tar.gz   the Release program, stripped, with
#                                          launcher, desktop entry and icons
#   numora_<version>_amd64.deb             the same program for Debian and
#                                          Ubuntu, installed under /usr
#   numora-<version>-windows-x86_64.zip    the Windows program (mingw-w64),
#                                          with README and LICENSE
# NUMORA_PACKAGE_LINUX_ONLY=1 leaves the Windows archive out (the package
# test's build).
set -euo pipefail
out=$(realpath -m "${1:-build-package}")
cd "$(dirname "$0")/.."
windows=${NUMORA_WINDOWS_BUILD:-build-windows}
jobs=${JOBS:-2}

# Debian's build flags (fortified calls, stack protector, read-only
# relocations, bind now), as a distribution's own build of it would have.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)"
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS="$cflags" \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$out" --target package_linux package_deb -j"$jobs"
[ "${NUMORA_PACKAGE_LINUX_ONLY:-0}" = 1 ] && exit 0

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/CMakeCache.txt")
name=numora-$version
zip=$out/$name-windows-x86_64.zip
rm -f "$zip"
if [ ! -f cmake/mingw-w64.cmake ] || ! command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  echo "no Windows archive: no mingw-w64 toolchain (make package installs it)" >&2
  exit 1
fi
if ! { cmake -S . -B "$windows" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
         -DNUMORA_BACKEND=win32 -DCMAKE_BUILD_TYPE=Release >/dev/null &&
       cmake --build "$windows" --target Numora.exe -j"$jobs"; }; then
  echo "no Windows archive: the Windows build of Numora.exe failed (see above)" >&2
  exit 1
fi
stage=$out/package-stage-windows
rm -rf "$stage"
mkdir -p "$stage/$name"
cp "$windows/Numora.exe" "$stage/$name/"
# Windows users open these with Notepad: give them CR LF line ends.
for f in README LICENSE; do
  sed 's/$/\r/' "packaging/$f" > "$stage/$name/$f.txt"
done
(cd "$stage" && cmake -E tar cf "$zip" --format=zip "--mtime=2004-04-01 00:00:00 UTC" "$name")
echo "Windows archive: $zip"
