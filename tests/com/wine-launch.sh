#!/bin/sh
# Runs one Wine command for CTest and passes on its output and exit status.
#
# Wine starts helper processes on the way (explorer.exe /desktop, rpcss.exe)
# that inherit the standard handles and linger for seconds after the command
# has ended; on a pipe, CTest would wait for them. Going through a file, the
# test ends with its command.
out=$(mktemp) || exit 1
"$@" >"$out" 2>&1
status=$?
cat "$out"
rm -f "$out"
exit $status
