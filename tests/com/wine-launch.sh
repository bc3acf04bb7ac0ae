#!/bin/sh
# Runs one Wine command for CTest and passes on its output and exit status.
#
# Wine starts helper processes on the way (explorer.exe /desktop, rpcss.exe)
# that inherit the standard handles and linger for seconds after the command
# has ended; on a pipe, CTest would wait for them. Going through a file, the
# test ends with its command.
#
# Every test program prints something. Now and then, just after the prefix
# is made, Wine ends a program at once without running it and without a
# word; such a run is made once more, and said so. A program that fails on
# its own fails the same way again.
out=$(mktemp) || exit 1
"$@" >"$out" 2>&1
status=$?
if [ ! -s "$out" ]; then
  echo "wine-launch: no output (status $status), running it once more"
  "$@" >"$out" 2>&1
  status=$?
fi
cat "$out"
rm -f "$out"
exit $status
