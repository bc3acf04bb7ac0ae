# --calls with the operations of the second interface: Compare prints its
# number, Remainder, IntegerDivision, Power and SquareRoot print nothing,
# DivisionScale=N sets the property and DivisionScale prints it. One row per
# case: the member, the operands, the scale, what Result (or Compare) and
# ErrNum print afterwards.
source "$(dirname "$0")/support.bash"

# member | FirstNum | SecondNum | DivisionScale | printed
while IFS='|' read -r member first second scale want; do
  [ -n "$member" ] || continue
  value=Result
  [ "$member" = Compare ] && value=
  check "$member $first $second scale $scale" 0 "$want" '' \
    --in "FirstNum=$first"$'\n'"SecondNum=$second"$'\n'"DivisionScale=$scale"$'\n'"$member"$'\n'"$value"$'\n'ErrNum$'\n' \
    -- --calls
done <<'TABLE'
Compare|1.0|1.00|0|0\n0\n
Compare|-2|1|0|-1\n0\n
Compare|10|9.99|0|1\n0\n
Remainder|7.5|2|0|+1.5\n0\n
Remainder|-7|2|0|-1\n0\n
Remainder|6|3|0|0\n0\n
Remainder|5|0|0|E\n0\n
IntegerDivision|-7.5|2|0|-3\n0\n
IntegerDivision|1|3|0|0\n0\n
IntegerDivision|10|-0|0|E\n0\n
Power|1.5|3|0|+3.375\n0\n
Power|2|-2|4|+.25\n0\n
Power|0|-1|4|E\n0\n
Power|2|2.5|4|\n5\n
Power|2|1000000000000|4|\n6\n
SquareRoot|2|0|4|+1.4142\n0\n
SquareRoot|4|0|2|+2\n0\n
SquareRoot|-4|0|2|\n5\n
Division|2|3|4|+.6666\n0\n
Division|1|8|5|+.125\n0\n
TABLE

# The property: 9999 on a new object; values outside 0 to 100000000 fail
# with 5 and change nothing; a text that is no 32-bit integer prints the
# argument's failure and does not reach the property.
check "DivisionScale" 0 '9999\n5\n9999\n0\n100000000\nerror 13: Type mismatch\nerror 6: Overflow\n100000000\n0\n' '' \
  --in $'DivisionScale\nDivisionScale=-1\nErrNum\nDivisionScale\nDivisionScale=100000001\nDivisionScale=0\nDivisionScale\nDivisionScale= +100000000 \nDivisionScale\nDivisionScale=1.5\nDivisionScale=4294967296\nDivisionScale\nDivisionScale=7\nFirstNum=1\nSecondNum=1\nCompare\n' \
  -- --calls
# An operand never set: 13.
check "operand never set" 0 '0\n13\nType mismatch\n' '' \
  --in $'FirstNum=2\nCompare\nErrNum\nErrDescription\n' -- --calls

finish
