#!/usr/bin/env bash
# Builds both release archives into one folder (default build-package):
#   numora-<version>-linux-x86_64.tar.gz   the Release program, stripped, with
#                                          launcher, desktop entry and icons
#   numora-<version>-windows-x86_64.zip    the Windows program (mingw-w64),
set -euo pipefail
out=$(realpath -m "${1:-build-package}")
cd "$(dirname "$0")/.."
windows=${NUMORA_WINDOWS_BUILD:-build-windows}
jobs=${JOBS:-2}

cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$out" --target package_linux -j"$jobs"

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
