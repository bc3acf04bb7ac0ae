#!/bin/sh
# Runs one Wine command for CTest and passes on its output and exit status:
#   wine-launch.sh [--expect-output] WINE PROGRAM ARGS...
#
# Wine starts helper processes on the way (explorer.exe /desktop, rpcss.exe)
# that inherit the standard handles and linger for seconds after the command
# has ended; on a pipe, CTest would wait for them. Going through a file, the
# test ends with its command.
#
# With --expect-output (the test clients and scripts, which always print a
# result line): now and then, just after the prefix is made, Wine ends a
# program at once without running it and without a word. Such a run is
# made once more, quietly, since some tests match their whole output. A
# program that fails on its own fails the same way again.
expect_output=0
if [ "$1" = "--expect-output" ]; then
  expect_output=1
  shift
fi
out=$(mktemp) || exit 1
"$@" >"$out" 2>&1
status=$?
if [ "$expect_output" = 1 ] && [ ! -s "$out" ]; then
  "$@" >"$out" 2>&1
  status=$?
fi
cat "$out"
rm -f "$out"
exit $status
