#!/usr/bin/env bash
# corvelanth --calls: member calls on one object, one value a line.
set -u
prog=$1
fail=0
check() {  # name, expected, actual
  if [ "$2" != "$3" ]; then
    printf 'FAIL %s\n--- expected\n%s\n--- actual\n%s\n' "$1" "$2" "$3"
    fail=1
  fi
}

# Setting an operand does not touch the result: a new object's Result is empty.
out=$(printf 'FirstNum=-007.0100\nResult\nErrNum\nErrDescription\n' | "$prog" --calls)
check "intake then Result" "$(printf '\n0\n')" "$out"

# The refused empty text: failure 9 in the record; comments and blank lines skipped.
out=$(printf '# a comment\n\nFirstNum=\nErrNum\nErrDescription\nFirstNum=   \nErrNum\n' | "$prog" --calls)
check "empty operand" "$(printf '9\nSubscript out of range\n9')" "$out"

# About prints its four lines; ExpeledTime a number.
out=$(printf 'About\n' | "$prog" --calls)
check "About lines" 4 "$(printf '%s\n' "$out" | wc -l | tr -d ' ')"
out=$(printf 'FirstNum=1\nExpeledTime\n' | "$prog" --calls)
case "$out" in
  ''|*[!0-9.e-]*) check "ExpeledTime number" "a number" "$out" ;;
esac

# An unknown member is a usage error naming the line.
err=$(printf 'ErrNum\nFrobnicate\n' | "$prog" --calls 2>&1 >/dev/null)
status=$?
check "unknown member status" 2 "$status"
case "$err" in *"line 2"*Frobnicate*) ;; *) check "unknown member message" "line 2 ... Frobnicate" "$err" ;; esac

exit $fail
