#!/usr/bin/env bash
# Builds the Windows distribution of Corvelanth:
#
#   bash packaging/windows/make-dist.sh [BUILD_DIR]     (default build/dist)
#
# cross-builds Corvelanth.dll for 64-bit and 32-bit Windows with MinGW-w64
# (BUILD_DIR/x86_64, BUILD_DIR/i686) and lays out
#
#   BUILD_DIR/Corvelanth-VERSION-windows/
#     x64/Corvelanth.dll  x86/Corvelanth.dll
#     README-Windows.txt  Corvelanth.bas
#     Corvelanth-VERSION-setup.exe        (NSIS installer, installer.nsi)
#   BUILD_DIR/Corvelanth-VERSION-windows.zip   (that folder)
#
# Texts get Windows line ends (VBA imports a module only with CR LF).
# CORVELANTH_DLL64 and CORVELANTH_DLL32, when set, name DLLs built already
# (the Wine tests pass theirs) and nothing is compiled.
#
# Needs mingw-w64, wine64-tools (widl), cmake, ninja-build, nsis and zip.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
here="$root/packaging/windows"
mkdir -p "${1:-$root/build/dist}"
out=$(cd "${1:-$root/build/dist}" && pwd)
# The version, from the header the project takes it from too.
version=$(sed -n 's/^#define CORVELANTH_VERSION_STRING "\([0-9.]*\)".*/\1/p' \
  "$root/include/corvelanth/version.h")
[ -n "$version" ] || { echo "make-dist: no version in include/corvelanth/version.h" >&2; exit 1; }
for tool in makensis zip; do
  command -v "$tool" >/dev/null || { echo "make-dist: $tool is missing" >&2; exit 1; }
done

# dll ARCH: the path of a Corvelanth.dll for ARCH, built here unless given.
dll() {
  local given
  if [ "$1" = x86_64 ]; then given=${CORVELANTH_DLL64:-}; else given=${CORVELANTH_DLL32:-}; fi
  if [ -n "$given" ]; then
    echo "$given"
    return
  fi
  echo "make-dist: building Corvelanth.dll for $1-w64-mingw32" >&2
  cmake -S "$root" -B "$out/$1" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$1-w64-mingw32.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCORVELANTH_TESTS=OFF -DCORVELANTH_BENCH=OFF >/dev/null
  cmake --build "$out/$1" --target Corvelanth -j 8 >&2
  find "$out/$1" -name Corvelanth.dll -path '*component/com/*' | head -n 1
}
dll64=$(dll x86_64)
dll32=$(dll i686)

name="Corvelanth-$version-windows"
release="$out/$name"
rm -rf "$release" "$out/$name.zip"
mkdir -p "$release/x64" "$release/x86"
cp "$dll64" "$release/x64/Corvelanth.dll"
cp "$dll32" "$release/x86/Corvelanth.dll"
# Symbols are of no use to the DLLs' users.
x86_64-w64-mingw32-strip --strip-unneeded "$release/x64/Corvelanth.dll"
i686-w64-mingw32-strip --strip-unneeded "$release/x86/Corvelanth.dll"
for text in README-Windows.txt Corvelanth.bas; do
  sed 's/\r*$/\r/' "$here/$text" >"$release/$text"
done

echo "make-dist: making the installer"
makensis -V2 -DVERSION="$version" -DSOURCE="$release" \
  -DOUTFILE="$release/Corvelanth-$version-setup.exe" "$here/installer.nsi"

(cd "$out" && zip -q -r -X "$name.zip" "$name")
echo "make-dist: $release"
echo "make-dist: $out/$name.zip"
