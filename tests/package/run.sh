#!/usr/bin/env bash
# Installs the built tree into a temporary prefix and builds clients of it the
# ways a user would, on what stands for a machine without GoogleTest and
# Google Benchmark, then runs each client:
#   - through find_package (Corvelanth::corvelanth and ::corvelanth_shared);
#   - the corvelanth program from a copy of cli/, against the package alone;
#   - through pkg-config, with the static library (--static) and with the
#     shared one found at run time through an rpath;
#   - with the source tree added by add_subdirectory, which must give the
#     library targets and nothing else;
#   - the top-level configuration of a package build, with the tests on
#     their default and off.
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

version=$(sed -n 's/^#define CORVELANTH_VERSION_STRING "\(.*\)"$/\1/p' \
  "$source_dir/include/corvelanth/version.h")
[ -n "$version" ] || fail "no CORVELANTH_VERSION_STRING in corvelanth/version.h"

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log"

# What the package consists of: every public header, the libraries, the
# package files, the licence, the program and its manual page.
for header in "$source_dir"/include/corvelanth/*.h; do
  [ -f "$prefix/include/corvelanth/$(basename "$header")" ] ||
    fail "not installed: include/corvelanth/$(basename "$header")"
done
for file in include/corvelanth/version.h bin/corvelanth share/man/man1/corvelanth.1 \
    share/doc/Corvelanth/LICENSE; do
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

# One version and one licence everywhere.
"$prefix/bin/corvelanth" --version | grep -qx "corvelanth $version" ||
  fail "installed program --version is not $version"
grep -q "^\.TH CORVELANTH 1 .* \"Corvelanth $version\"" "$prefix/share/man/man1/corvelanth.1" ||
  fail "the manual page does not name version $version"
grep -q '^MIT License' "$source_dir/LICENSE" || fail "LICENSE is not the MIT licence"
grep -q 'MIT' "$prefix/share/man/man1/corvelanth.1" || fail "the manual page names no licence"
grep -qx 'License: MIT' "$pc_file" || fail "corvelanth.pc names no licence"
grep -q 'set(Corvelanth_LICENSE "MIT")' "$cmake_dir/CorvelanthConfig.cmake" ||
  fail "CorvelanthConfig.cmake names no licence"

# Checks a client's output: the banner line, then "True +12.25 0".
check_output() {
  local what=$1 output=$2
  local first second
  first=$(sed -n 1p <<<"$output")
  second=$(sed -n 2p <<<"$output")
  [[ $first == *Corvelanth* ]] || fail "$what: banner line is '$first'"
  [ "$second" = "True +12.25 0" ] || fail "$what: sum line is '$second', expected 'True +12.25 0'"
}

# Whether a program needs the shared library at run time.
# (grep reads all of ldd's output: with pipefail, a grep -q that stops at the
# first match can leave ldd killed by SIGPIPE and the pipe failed.)
uses_shared() { ldd "$1" | grep libcorvelanth >/dev/null; }

# Configures and builds a CMake project: NAME SOURCE [ARGS...]. Every
# configuration stands for a machine without GoogleTest and Google
# Benchmark: the package files in missing/ fail the build of any project that
# looks for either, and they come first on the search path.
cmake_build() {
  local name=$1 source=$2
  shift 2
  local configure=("$cmake" -S "$source" -B "$work/$name" -G "$generator"
    "-DCMAKE_CXX_COMPILER=$cxx" "-DCMAKE_CXX_FLAGS=$flags" "-DCMAKE_EXE_LINKER_FLAGS=$flags"
    "-DCMAKE_SHARED_LINKER_FLAGS=$flags" -DCMAKE_FIND_PACKAGE_PREFER_CONFIG=ON "$@")
  if [ -n "$make_program" ]; then configure+=("-DCMAKE_MAKE_PROGRAM=$make_program"); fi
  if ! "${configure[@]}" >"$work/$name.log" 2>&1; then
    cat "$work/$name.log" >&2
    return 1
  fi
  "$cmake" --build "$work/$name" >>"$work/$name.log" 2>&1 || { cat "$work/$name.log" >&2; return 1; }
}

# Through find_package, with the installed prefix as the only place to look.
if cmake_build consumer "$here/consumer" "-DCMAKE_PREFIX_PATH=$here/missing;$prefix"; then
  check_output "find_package static" "$("$work/consumer/consumer_corvelanth")"
  uses_shared "$work/consumer/consumer_corvelanth" && fail "Corvelanth::corvelanth links the shared library"
  check_output "find_package shared" "$("$work/consumer/consumer_corvelanth_shared")"
  uses_shared "$work/consumer/consumer_corvelanth_shared" ||
    fail "Corvelanth::corvelanth_shared does not link the shared library"
else
  fail "the find_package client does not build"
fi

# The program from a copy of cli/ alone: it needs nothing of the source tree
# but the package.
mkdir -p "$work/program-source"
cp -r "$source_dir/cli" "$work/program-source/cli"
if cmake_build program "$here/program" "-DCMAKE_PREFIX_PATH=$here/missing;$prefix" \
    "-DCLI_ROOT=$work/program-source"; then
  [ "$("$work/program/corvelanth" 12.5 + -0.25)" = "+12.25" ] || fail "the program built alone: 12.5 + -0.25"
  [ "$(printf '1 + 2\n1 / 0\n' | "$work/program/corvelanth")" = $'+3\nE' ] ||
    fail "the program built alone: batch"
  "$work/program/corvelanth" --version | grep -qx "corvelanth $version" ||
    fail "the program built alone: --version"
else
  fail "the program does not build against the package alone"
fi

# Through pkg-config, in C++17 (the header's stated minimum).
export PKG_CONFIG_PATH
PKG_CONFIG_PATH=$(dirname "$pc_file")
[ "$(pkg-config --modversion corvelanth)" = "$version" ] || fail "pkg-config --modversion"
pc_libdir=$(pkg-config --variable=libdir corvelanth)
pc_build() {
  local name=$1
  shift
  # shellcheck disable=SC2046,SC2086
  "$cxx" -std=c++17 -Wall -Wextra -pedantic -Werror $flags $(pkg-config --cflags corvelanth) \
    "$here/consumer/main.cpp" -o "$work/$name" "$@" 2>"$work/$name.log" ||
    { cat "$work/$name.log" >&2; return 1; }
}
# The static library: -Bstatic picks libcorvelanth.a over the shared one.
# shellcheck disable=SC2046
if pc_build pc_static -Wl,-Bstatic $(pkg-config --static --libs corvelanth) -Wl,-Bdynamic; then
  check_output "pkg-config --static" "$("$work/pc_static")"
  uses_shared "$work/pc_static" && fail "pkg-config --static: the program needs the shared library"
else
  fail "the pkg-config client does not build with the static library"
fi
# The shared library, found at run time through the rpath alone.
# shellcheck disable=SC2046
if pc_build pc_shared $(pkg-config --libs corvelanth) "-Wl,-rpath,$pc_libdir"; then
  check_output "pkg-config shared" "$(env -u LD_LIBRARY_PATH "$work/pc_shared")"
  found=$(ldd "$work/pc_shared" | sed -n 's/^\tlibcorvelanth[^ ]* => \([^ ]*\) .*/\1/p')
  [ -n "$found" ] && [ "$(realpath "$(dirname "$found")")" = "$(realpath "$libdir")" ] ||
    fail "pkg-config shared: libcorvelanth.so is taken from '$found', not $libdir"
else
  fail "the pkg-config client does not build with the shared library"
fi

# The source tree added with add_subdirectory: the library targets only.
if cmake_build subproject "$here/subproject" "-DCMAKE_PREFIX_PATH=$here/missing" \
    "-DCORVELANTH_SOURCE_DIR=$source_dir" -DCMAKE_BUILD_TYPE=Debug; then
  check_output "add_subdirectory static" "$("$work/subproject/consumer_corvelanth")"
  uses_shared "$work/subproject/consumer_corvelanth" &&
    fail "add_subdirectory: Corvelanth::corvelanth links the shared library"
  check_output "add_subdirectory shared" "$("$work/subproject/consumer_corvelanth_shared")"
  uses_shared "$work/subproject/consumer_corvelanth_shared" ||
    fail "add_subdirectory: Corvelanth::corvelanth_shared does not link the shared library"
else
  fail "add_subdirectory(corvelanth) does not build"
fi

# A package build's configuration needs neither GoogleTest nor bc: with the
# tests on their default (found only when present) and off.
for tests in AUTO OFF; do
  configure=("$cmake" -S "$source_dir" -B "$work/top-$tests" -G "$generator"
    "-DCMAKE_CXX_COMPILER=$cxx" "-DCMAKE_PREFIX_PATH=$here/missing"
    -DCMAKE_FIND_PACKAGE_PREFER_CONFIG=ON)
  if [ "$tests" = OFF ]; then
    # Off, they are not even looked for: the files in missing/ would fail it.
    configure+=(-DCORVELANTH_TESTS=OFF -DCORVELANTH_BENCH=OFF)
  else
    # On their default they are looked for, and here not found.
    configure+=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)
  fi
  if [ -n "$make_program" ]; then configure+=("-DCMAKE_MAKE_PROGRAM=$make_program"); fi
  if "${configure[@]}" >"$work/top-$tests.log" 2>&1; then
    grep -q 'add_test' "$work/top-$tests/CTestTestfile.cmake" 2>/dev/null &&
      fail "package build (tests $tests) without GoogleTest registers tests"
  else
    cat "$work/top-$tests.log" >&2
    fail "a package build (tests $tests) does not configure without GoogleTest"
  fi
done

if [ "$failures" -ne 0 ]; then
  echo "$failures package check(s) failed" >&2
  exit 1
fi
echo "package: installed; find_package, the program alone, pkg-config static and shared with" \
  "an rpath, add_subdirectory and package builds without GoogleTest all work"
