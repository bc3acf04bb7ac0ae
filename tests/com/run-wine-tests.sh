#!/usr/bin/env bash
# Cross-builds Corvelanth.dll for 64-bit and 32-bit Windows with MinGW-w64
# and tests both under Wine, in a Wine prefix of their own.
#
#   bash tests/com/run-wine-tests.sh BUILD_DIR [--binding-only]
#
# BUILD_DIR/com/x86_64 and BUILD_DIR/com/i686 receive the two cross builds
# (each the CTest project of tests/com/CMakeLists.txt, which builds the
# server from the main project), BUILD_DIR/com/wineprefix the prefix, made
# afresh on every run; the user's ~/.wine is never used. Each build's tests
# register its DLL with regsvr32, run the C++ client and the scripts, and
# unregister it; then deploy-tests.sh registers both side by side and per
# user and runs the installer of the distribution (packaging/windows) made
# from them; afterwards no key may be left in either registry view.
# --binding-only skips the checks of arithmetic results.
#
# Needs mingw-w64, wine, wine64, wine64-tools, cmake, ninja-build, nsis and
# zip, and for the 32-bit tests wine32:i386; when run as root it installs
# wine32:i386, nsis and zip if they are missing. Runs without a display and
# without network access (apart from those installs).
set -euo pipefail

usage() {
  echo "usage: $0 BUILD_DIR [--binding-only]" >&2
  exit 2
}
[ $# -ge 1 ] && [ $# -le 2 ] || usage
arithmetic=ON
case "${2:-}" in
  "") ;;
  --binding-only) arithmetic=OFF ;;
  *) usage ;;
esac

root=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$1"
out=$(cd "$1" && pwd)/com
jobs=$(nproc)
archs=(x86_64 i686)

# 32-bit Windows programs need the i386 build of Wine.
if ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q 'ok installed'; then
  if [ "$(id -u)" = 0 ]; then
    echo "run-wine-tests: installing wine32:i386 for the 32-bit tests"
    export DEBIAN_FRONTEND=noninteractive
    dpkg --add-architecture i386
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends wine32:i386 >/dev/null
  else
    echo "run-wine-tests: wine32:i386 is missing; run: sudo dpkg --add-architecture i386 &&" \
         "sudo apt-get update && sudo apt-get install -y wine32:i386" >&2
    exit 1
  fi
fi

# The installer of the distribution is made with NSIS and zipped.
if ! command -v makensis >/dev/null || ! command -v zip >/dev/null; then
  if [ "$(id -u)" = 0 ]; then
    echo "run-wine-tests: installing nsis and zip for the installer tests"
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y -qq --no-install-recommends nsis zip >/dev/null
  else
    echo "run-wine-tests: nsis or zip is missing; run: sudo apt-get install -y nsis zip" >&2
    exit 1
  fi
fi

# The cross builds: Corvelanth.dll, the test build and the C++ client.
for arch in "${archs[@]}"; do
  echo "run-wine-tests: building for $arch-w64-mingw32"
  cmake -S "$root/tests/com" -B "$out/$arch" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$arch-w64-mingw32.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVELANTH_WERROR=ON \
    -DCORVELANTH_WINEPREFIX="$out/wineprefix" -DCORVELANTH_COM_ARITHMETIC="$arithmetic" >/dev/null
  cmake --build "$out/$arch" -j "$jobs"
done

# A fresh prefix, headless, without the Mono and Gecko installers or menu
# entries. The server is kept alive for the whole run (each Wine program
# then starts in well under a second) and stopped at the end.
export WINEPREFIX="$out/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
if [ -d "$WINEPREFIX" ]; then
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
fi
mkdir -p "$WINEPREFIX"
stop_wine() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
}
trap stop_wine EXIT
echo "run-wine-tests: making the Wine prefix $WINEPREFIX"
wineserver -p >/dev/null 2>&1
wineboot -i >"$out/wineboot.log" 2>&1

# One build after the other: both register the same program identifier.
status=0
for arch in "${archs[@]}"; do
  echo "run-wine-tests: testing the $arch DLL"
  (cd "$out/$arch" && ctest -j "$jobs" --output-on-failure --timeout 300) || status=1
done

# Both DLLs at once: side by side, per user, and the installer of the
# Windows distribution made from them.
echo "run-wine-tests: making the Windows distribution from the tested DLLs"
CORVELANTH_DLL64="$out/x86_64/bin/Corvelanth.dll" CORVELANTH_DLL32="$out/i686/bin/Corvelanth.dll" \
  bash "$root/packaging/windows/make-dist.sh" "$out/dist" >/dev/null || status=1
echo "run-wine-tests: testing both DLLs as they are deployed"
mode=()
[ "$arithmetic" = OFF ] && mode=(--binding-only)
bash "$root/tests/com/deploy-tests.sh" "$out" "${mode[@]}" || status=1

# Nothing of any registration may be left, in either registry view.
keys=('CLSID\{060777F6-2422-488C-B5A1-C8698EDDDE0F}'
      'Corvelanth.MathOperator'
      'TypeLib\{8CFFF236-A4A8-451E-A01F-83882F8FFE72}'
      'Interface\{F8C4C074-0511-4303-AD45-098B7A7F1271}'
      'Interface\{DE3F0E7C-6716-4E34-92A9-D1A5407285C8}')
for view in 64 32; do
  for classes in 'HKCR' 'HKCU\Software\Classes'; do
    for key in "${keys[@]}"; do
      if wine reg query "$classes\\$key" "/reg:$view" >/dev/null 2>&1; then
        echo "run-wine-tests: FAIL - $classes\\$key is left in the $view-bit registry view" >&2
        status=1
      fi
    done
  done
done

if [ "$status" = 0 ]; then
  echo "run-wine-tests: all Windows component tests passed"
else
  echo "run-wine-tests: Windows component tests FAILED" >&2
fi
exit "$status"
