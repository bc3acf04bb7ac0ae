# --calls with operations: the operand as intake read it (sign "-", integer
# 7, fraction 0 1) comes out of an addition of zero with both fraction
# digits; members without a value print nothing.
source "$(dirname "$0")/support.bash"

check "read operand" 0 'True\n-7.01\n0\n' '' \
  --in $'FirstNum=-007.0100\nSecondNum=0\nAddtion\nResult\nErrNum\n' -- --calls
check "division" 0 'E\n0\n' '' --in $'FirstNum=1\nSecondNum=0\nDivision\nResult\nErrNum\n' -- --calls

finish
