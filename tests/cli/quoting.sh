# Text from the input in the diagnostics: quoted with control bytes and
# ill-formed UTF-8 escaped, and cut after 40 bytes with its length, so that a
# junk operand can neither flood standard error nor reach the terminal raw.
source "$(dirname "$0")/support.bash"

warning() { lit "corvelanth: warning: operand $1 is not a plain decimal; read as $2"; }
e_acute=$'\xc3\xa9'

#     name                     status stdout  stderr                                    args
check "controls escaped"       0 '+2\n' "$(warning "'1\\x01\\x1B[m\\x7F\\t\\r'" 1)"     -- $'1\x01\x1b[m\x7f\t\r' + 1
check "ill-formed UTF-8"       0 '+2\n' "$(warning "'1\\xFF\\xC3\\xED\\xA0\\x80\\xC0\\xAF'" 1)" \
  -- $'1\xff\xc3\xed\xa0\x80\xc0\xaf' + 1
check "well-formed UTF-8 kept" 0 '+2\n' "$(warning "'1${e_acute}€𝟘'" 1)"                 -- "1${e_acute}€𝟘" + 1
check "C1 control escaped"     0 '+13\n' "$(warning "'1\\xC2\\x9B2J'" 12)"               -- $'1\xc2\x9b2J' + 1

# Forty bytes are shown whole; more are cut, never inside a character.
forty=$(printf 'a%.0s' $(seq 40))
check "forty bytes"            0 '+1\n' "$(warning "'$forty'" 0)"                       -- "$forty" + 1
check "cut"                    0 '+1\n' "$(warning "'$forty...' (41 bytes)" 0)"         -- "${forty}b" + 1
check "cut after a character"  0 '+1\n' "$(warning "'${forty:1}${e_acute}...' (42 bytes)" 0)" \
  -- "${forty:1}${e_acute}b" + 1

# A megabyte of junk with digits in it, given through the batch (a command
# line takes about 128 KiB an argument): the operand and the number it was
# read as both cut, the whole report one short line.
# (x and 5 alternating after a 7: read as 7 and 499,999 fives.)
junk=7$(head -c 999999 /dev/zero | tr '\0' 'x' | sed 's/xx/x5/g')
run --in "$junk + 1"
[ "$status" = 0 ] || fail "junk operand: exit status $status"
[ "${#err}" -lt 200 ] || fail "junk operand: ${#err} bytes on standard error"
[[ $err == "corvelanth: line 1: warning: operand '7x5x5"*"...' (1000000 bytes) is not a plain decimal; read as 7555"*"... (500000 characters)" ]] ||
  fail "junk operand: stderr $(printf '%q' "$err")"

# The other messages that name input text.
check "unknown operation"      2 '' "$(lit "corvelanth: unknown operation '^\\x1B'") .*" \
  -- 1 $'^\x1b' 2
check "strict refusal"         2 '' "$(lit "corvelanth: operand '1\\x1B' is not a plain decimal (--strict)").*" \
  -- --strict $'1\x1b' + 1
check "unknown option"         2 '' "$(lit "corvelanth: unknown option '--x\\x1B[2J'").*" -- $'--x\x1b[2J'
check "batch unknown operation" 2 "error: unknown operation '^\\\\x07' (use + - x * / or add sub mul div)\n" \
  "$(lit "corvelanth: line 1: unknown operation '^\\x07' (use + - x * / or add sub mul div)")" \
  --in $'1 ^\x07 2\n'
check "unknown member call"    2 '' "$(lit "corvelanth: line 1: unknown member call 'Frob\\x1B\\xFF'") .*" \
  --in $'Frob\x1b\xff\n' -- --calls

finish
