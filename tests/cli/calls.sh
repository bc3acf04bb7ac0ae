# --calls with operations: the operand as intake read it (sign "-", integer
# 7, fraction 0 1) comes out of an addition of zero with both fraction
# digits; members without a value print nothing.
source "$(dirname "$0")/support.bash"

check "read operand" 0 'True\n-7.01\n0\n' '' \
  --in $'FirstNum=-007.0100\nSecondNum=0\nAddtion\nResult\nErrNum\n' -- --calls
check "division" 0 'E\n0\n' '' --in $'FirstNum=1\nSecondNum=0\nDivision\nResult\nErrNum\n' -- --calls

# A read error ends --calls with status 4 and a report, as it ends the batch:
# a directory, and a closed standard input.
for mode in --calls batch; do
  args=()
  [ "$mode" = --calls ] && args=(--calls)
  "$prog" "${args[@]}" </ >"$tmp/out" 2>"$tmp/err"
  status=$?
  [ "$status" = 4 ] || fail "$mode < /: exit status $status"
  [ "$(cat "$tmp/err")" = "corvelanth: cannot read standard input: Is a directory" ] ||
    fail "$mode < /: stderr $(printf '%q' "$(cat "$tmp/err")")"
  "$prog" "${args[@]}" <&- >"$tmp/out" 2>"$tmp/err"
  status=$?
  [ "$status" = 4 ] || fail "$mode <&-: exit status $status"
  [ "$(cat "$tmp/err")" = "corvelanth: cannot read standard input: Bad file descriptor" ] ||
    fail "$mode <&-: stderr $(printf '%q' "$(cat "$tmp/err")")"
done

finish
