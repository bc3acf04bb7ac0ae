#!/usr/bin/env bash
# Installs the built tree into a temporary prefix and builds a client of it
# twice, through find_package and through pkg-config, then runs each build.
#
#   run.sh BUILD_DIR CMAKE GENERATOR MAKE_PROGRAM CXX
#
# CORVELANTH_PACKAGE_FLAGS holds flags the client needs to link with the
# libraries as they were built (the sanitizer flags).
set -euo pipefail
build=$1 cmake=$2 generator=$3 make_program=$4 cxx=$5
flags=${CORVELANTH_PACKAGE_FLAGS:-}
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log"

# What the package consists of.
for file in include/corvelanth/math_operator.h bin/corvelanth share/man/man1/corvelanth.1; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done
for name in libcorvelanth.a libcorvelanth.so CorvelanthConfig.cmake CorvelanthConfigVersion.cmake \
    CorvelanthTargets.cmake corvelanth.pc; do
  [ -n "$(find "$prefix" -name "$name")" ] || fail "not installed: $name"
done
pc_file=$(find "$prefix" -name corvelanth.pc | head -n 1)
cmake_dir=$(dirname "$(find "$prefix" -name CorvelanthConfig.cmake | head -n 1)")
libdir=$(dirname "$(find "$prefix" -name libcorvelanth.a | head -n 1)")

# Nothing installed may point back into the source or build tree.
if grep -rlF -e "$source_dir" -e "$(cd "$build" && pwd)" "$cmake_dir" "$pc_file"; then
  fail "installed package files name the source or build tree"
fi

"$prefix/bin/corvelanth" --version | grep -qx 'corvelanth 1.0.0' || fail "installed program --version"

# Checks a client's output: the banner line, then "True +12.25 0".
check_output() {
  local what=$1 output=$2
  local first second
  first=$(sed -n 1p <<<"$output")
  second=$(sed -n 2p <<<"$output")
  [[ $first == *Corvelanth* ]] || fail "$what: banner line is '$first'"
  [ "$second" = "True +12.25 0" ] || fail "$what: sum line is '$second', expected 'True +12.25 0'"
}

# Through find_package: Corvelanth::corvelanth (static) and
# Corvelanth::corvelanth_shared.
configure=("$cmake" -S "$here/consumer" -B "$work/consumer" -G "$generator"
  "-DCMAKE_CXX_COMPILER=$cxx" "-DCMAKE_PREFIX_PATH=$prefix" "-DCMAKE_CXX_FLAGS=$flags"
  "-DCMAKE_EXE_LINKER_FLAGS=$flags")
if [ -n "$make_program" ]; then configure+=("-DCMAKE_MAKE_PROGRAM=$make_program"); fi
if "${configure[@]}" >"$work/configure.log" 2>&1 &&
    "$cmake" --build "$work/consumer" >"$work/build.log" 2>&1; then
  check_output "find_package static" "$("$work/consumer/consumer_corvelanth")"
  if ldd "$work/consumer/consumer_corvelanth" | grep -q libcorvelanth; then
    fail "Corvelanth::corvelanth links the shared library"
  fi
  check_output "find_package shared" "$("$work/consumer/consumer_corvelanth_shared")"
else
  cat "$work/configure.log" "$work/build.log" >&2 || true
  fail "the find_package client does not build"
fi

# Through pkg-config, in C++17 (the header's stated minimum).
export PKG_CONFIG_PATH
PKG_CONFIG_PATH=$(dirname "$pc_file")
[ "$(pkg-config --modversion corvelanth)" = 1.0.0 ] || fail "pkg-config --modversion"
# shellcheck disable=SC2046,SC2086
if "$cxx" -std=c++17 -Wall -Wextra -pedantic -Werror $flags $(pkg-config --cflags corvelanth) \
    "$here/consumer/main.cpp" -o "$work/pc_consumer" $(pkg-config --libs corvelanth) \
    2>"$work/pc_build.log"; then
  check_output "pkg-config" "$(LD_LIBRARY_PATH="$libdir" "$work/pc_consumer")"
else
  cat "$work/pc_build.log" >&2
  fail "the pkg-config client does not build"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures package check(s) failed" >&2
  exit 1
fi
echo "package: installed, found through find_package and pkg-config, clients run"
