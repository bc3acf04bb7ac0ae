#!/usr/bin/env bash
# The README's first command on a machine without the build tools: a copy of
# the source tree run with a PATH that lacks cmake, every C++ compiler, ninja
# and make, and with stand-ins for id (root or not) and apt-get (which logs
# its arguments and "installs" a package by linking the machine's own tool
# into the PATH).
#   - not root: the apt-get line to run, status 1, nothing installed;
#   - root: apt-get update and install of cmake g++ ninja-build, then a real
#     build, then the banner;
#   - a second run: no apt-get, no build, the banner.
#
#   bootstrap.sh SOURCE_DIR PROGRAM   (PROGRAM: a built corvelanth, for the banner)
set -euo pipefail
source_dir=$1 prog=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The machine's tools, found before PATH loses them.
real_cmake=$(command -v cmake)
real_cxx=$(command -v g++ || command -v c++)
real_ninja=$(command -v ninja || true)
real_make=$(command -v make || true)

# The source tree without build output.
mkdir "$work/src"
tar -C "$source_dir" --exclude=./build --exclude=./.git -cf - . | tar -C "$work/src" -xf -

# A PATH with everything of /usr/bin but the build tools.
mkdir "$work/bin" "$work/stub"
ln -s /usr/bin/* "$work/bin/" 2>/dev/null || true
for tool in "$work"/bin/*; do
  case $(basename "$tool") in
    cmake | ctest | cpack | ccmake | c++ | cc | g++ | g++-* | *-g++ | *-g++-* | gcc | gcc-* | \
      *-gcc | *-gcc-* | clang | clang-[0-9]* | clang++ | clang++-* | make | gmake | ninja)
      rm "$tool" ;;
  esac
done

cat >"$work/stub/id" <<STUB
#!/bin/sh
if [ "\$1" = -u ]; then echo "\$FAKE_UID"; else exec /usr/bin/id "\$@"; fi
STUB
cat >"$work/stub/apt-get" <<STUB
#!/bin/sh
echo "\$*" >>"$work/apt-get.log"
[ "\$1" = install ] || exit 0
for package in "\$@"; do
  case \$package in
    cmake) ln -sf "$real_cmake" "$work/bin/cmake" ;;
    g++) ln -sf "$real_cxx" "$work/bin/g++"; ln -sf "$real_cxx" "$work/bin/c++" ;;
    ninja-build)
      if [ -n "$real_ninja" ]; then ln -sf "$real_ninja" "$work/bin/ninja";
      else ln -sf "$real_make" "$work/bin/make"; fi ;;
  esac
done
STUB
chmod +x "$work/stub/id" "$work/stub/apt-get"

# run UID: runs ./corvelanth --about in the copy as that user.
run() {
  rm -f "$work/apt-get.log"
  touch "$work/apt-get.log"
  set +e
  env -u CXX -u CC PATH="$work/stub:$work/bin" FAKE_UID="$1" "$work/src/corvelanth" --about \
    >"$work/out" 2>"$work/err"
  status=$?
  set -e
}
banner=$("$prog" --about)

run 1000
[ "$status" = 1 ] || fail "not root: status $status"
[ "$(cat "$work/err")" = \
  "corvelanth: missing packages; run: sudo apt-get install -y cmake g++ ninja-build" ] ||
  fail "not root: stderr $(printf '%q' "$(cat "$work/err")")"
[ -s "$work/apt-get.log" ] && fail "not root: apt-get ran: $(cat "$work/apt-get.log")"
[ -e "$work/src/build" ] && fail "not root: a build was started"

run 0
[ "$status" = 0 ] || { cat "$work/err" >&2; fail "root: status $status"; }
[ "$(cat "$work/apt-get.log")" = $'update -qq\ninstall -y -qq --no-install-recommends cmake g++ ninja-build' ] ||
  fail "root: apt-get calls $(printf '%q' "$(cat "$work/apt-get.log")")"
[ "$(cat "$work/err")" = $'corvelanth: installing cmake g++ ninja-build\ncorvelanth: building (first use)...' ] ||
  fail "root: stderr $(printf '%q' "$(cat "$work/err")")"
[ "$(cat "$work/out")" = "$banner" ] || fail "root: output $(printf '%q' "$(cat "$work/out")")"

run 0
[ "$status" = 0 ] && [ ! -s "$work/apt-get.log" ] && [ ! -s "$work/err" ] &&
  [ "$(cat "$work/out")" = "$banner" ] || fail "second run: status $status, $(cat "$work/err")"

if [ "$failures" -ne 0 ]; then
  echo "$failures bootstrap check(s) failed" >&2
  exit 1
fi
echo "bootstrap: the apt-get line when not root; as root installed, built and ran"
