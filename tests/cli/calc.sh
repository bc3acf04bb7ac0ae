# The calculator: -e texts and files of statements, the rule that tells them
# from A OP B, errors with their file, line and column, exit statuses.
source "$(dirname "$0")/support.bash"

check "-e"                 0 '7\n' ''                                  -- -e '1+2*3'
check "-e repeated"        0 '4\n0.33333\n' ''                         -- -e 'x = 2; x*x' -e 'scale=5' -e '1/3'
check "-e lines"           0 '1\n2\n' ''                               -- -e $'1\n2'
check "-e error"           1 '3\n' '-e:1:2: division by zero'          -- -e '1/0; 3'
check "-e errors once each" 1 '' "$(lit "-e:1:1: unknown function 'sqr'
-e:1:4: unexpected end of line")" -- -e 'sqr(2)' -e '1 +' -e ''
check "errors go on"       1 '1\n3\n' "$(lit "-e:1:1: unknown variable 'y'")" -- -e '1' -e 'y' -e '3'
check "-e missing"         2 '' "$(lit "corvelanth: option '-e' needs an expression")
$usage_hint" -- -e
check "quit ends the run"  0 '1\n' ''                                  -- -e '1; quit; 2' -e '3'
check "--time"             0 '3\n' 'time: [0-9.e-]+ s'                 -- --time -e '1+2'

printf 'a = 2^64\n# a comment\nb = a - 1 ; b\n\nsqrt(-4)\nb + 1\n' >"$tmp/one.calc"
printf 'a / 2^63\nquit\n99\n' >"$tmp/two.calc"
check "file"               1 '18446744073709551615\n18446744073709551616\n' \
  "$(lit "$tmp/one.calc:5:1: square root of a negative number")" -- "$tmp/one.calc"
check "files share a session" 1 '18446744073709551615\n18446744073709551616\n2.00000000000000000000\n' \
  '.*square root.*' -- "$tmp/one.calc" "$tmp/two.calc"
check "-e and files in order" 0 '2.000\n' '' -- -e 'scale = 3; a = 2^64' "$tmp/two.calc"
check "standard input"     0 '5\n' ''               --in $'x = 5\nx\n' -- -
check "stdin error"        1 '2\n' '<stdin>:2:4: unexpected end of line' --in $'1 + 1 # fine\n1 +\n' -- -
check "stdin then file"    0 '6\n1.00000000000000000000\n' '' --in $'a = 2^63\n6\n' -- - "$tmp/two.calc"
check "missing file after -e" 4 '1\n' "$(lit "corvelanth: cannot open '$tmp/none': No such file or directory")" \
  -- -e 1 "$tmp/none"
check "a directory"        4 '' "$(lit "corvelanth: cannot read '$tmp': Is a directory")" -- "$tmp"

# The rule: three operands with an operation word in the middle are A OP B,
# even when they name files; otherwise operands that are all files (or -)
# are run; anything else is A OP B's usage error, as before.
check "A OP B stays"       0 '+3\n' ''                                 -- 1 + 2
check "A OP B over files"  0 '0\n' 'corvelanth: warning: .*'                       -- "$tmp/one.calc" + "$tmp/two.calc"
check "not all files"      2 '' "$(lit "corvelanth: expected A OP B (3 operands), got 2")
$usage_hint" -- "$tmp/one.calc" "$tmp/none"
check "lone minus"         0 '3\n' ''               --in $'1+2\n' -- -
check "batch on a pipe"    0 '+3\n' ''              --in $'1 + 2\n'

# Large results come out whole, on one line.
"$prog" -e '2^1000000' -e '10^300000' -e 'scale=100000; sqrt(2)' >"$tmp/big" || fail "large: status"
python3 - "$tmp/big" <<'PY' || fail "large results differ"
import sys
sys.set_int_max_str_digits(0)
lines = open(sys.argv[1]).read().split("\n")
assert lines[0] == str(2**1000000), "2^1000000"
assert lines[1] == "1" + "0" * 300000, "10^300000"
assert lines[2].startswith("1.41421356237309504880168872420969807856967187537694") and len(lines[2]) == 100002, "sqrt(2)"
assert lines[3:] == [""]
PY

finish
