#!/usr/bin/env bash
# Builds the release packages into one folder (default build-package):
#   numora_<version>_amd64.deb             the program for Debian and
#                                          Ubuntu, installed under /usr, built
#                                          from debian/ by dpkg-buildpackage
#   numora-<version>-linux-x86_64.tar.gz   the same program, stripped, with
#                                          launcher, desktop entry and icons
#   numora-<version>-windows-x86_64.zip    only with --windows: the Windows
#                                          program (mingw-w64), with README
#                                          and LICENSE
#
#   tools/package.sh [--windows] [OUT]
set -euo pipefail
windows_zip=0
if [ "${1:-}" = --windows ]; then windows_zip=1; shift; fi
out=$(realpath -m "${1:-build-package}")
cd "$(dirname "$0")/.."
root=$PWD
jobs=${JOBS:-2}
mkdir -p "$out"

if [ "$windows_zip" = 1 ]; then
  windows=${NUMORA_WINDOWS_BUILD:-build-windows}
  version=$(dpkg-parsechangelog -l debian/changelog -S Version)
  name=numora-${version%-*}
  zip=$out/$name-windows-x86_64.zip
  rm -f "$zip"
  if [ ! -f cmake/mingw-w64.cmake ] || ! command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
    echo "no Windows archive: no mingw-w64 toolchain (make package-windows installs it)" >&2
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
  exit 0
fi

# dpkg-buildpackage writes its results beside the source folder and its
# build inside it: it gets a copy of the tree (what git tracks plus new
# files not ignored, so uncommitted work is packaged as it stands), never
# this one.
source=$out/source/numora
rm -rf "$out/source"
mkdir -p "$source"
if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
  git -C "$root" ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar -C "$root" --null -T - -cf - | tar -C "$source" -xf -
else
  tar -C "$root" --exclude='./build' --exclude='./build-*' -cf - . | tar -C "$source" -xf -
fi
(cd "$source" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -us -uc -b) \
  >"$out/dpkg-buildpackage.log" 2>&1 ||
  { tail -n 60 "$out/dpkg-buildpackage.log"; echo "dpkg-buildpackage failed: $out/dpkg-buildpackage.log" >&2; exit 1; }
version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
for f in "$out/source/"numora*_"$version"_*; do cp -f "$f" "$out/"; done
echo "Debian package: $out/numora_${version}_$arch.deb"

# The archive holds the very program the package does, from the same build.
objdir=$(cd "$source" && ls -d obj-*/ | head -n 1)
cmake --build "$source/$objdir" --target package_linux -j"$jobs" >/dev/null
cp -f "$source/$objdir"/numora-*-linux-*.tar.gz "$out/"
echo "Linux archive: $(ls "$out"/numora-*-linux-*.tar.gz)"
