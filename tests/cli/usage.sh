# Usage errors (exit status 2: one line saying what is wrong, then the usage
# hint), the informational options and output errors.
source "$(dirname "$0")/support.bash"

#     name                 status stdout  stderr                                          args
check "two operands"       2 '' "$(usage 'expected A OP B (3 operands), got 2')"          -- 1 2
check "four operands"      2 '' "$(usage 'expected A OP B (3 operands), got 4')"          -- 1 + 2 3
check "one operand"        2 '' "$(usage 'expected A OP B (3 operands), got 1')"          -- -- --help
check "unknown operation"  2 '' "$(usage "unknown operation '^' (use + - x * / or add sub mul div)")" -- 1 ^ 2
check "operation case"     2 '' "$(usage "unknown operation 'ADD' (use + - x * / or add sub mul div)")" -- 1 ADD 2
check "unknown long"       2 '' "$(usage "unknown option '--bogus'")"                   -- --bogus 1 + 2
check "unknown short"      2 '' "$(usage "unknown option '-x'")"                        -- 1 + 2 -x
check "about with more"    2 '' "$(usage "'--about' takes no other arguments")"         -- --about 1
check "two modes"          2 '' "$(usage "'--version' takes no other arguments")"       -- --version --calls
check "calls with option"  2 '' "$(usage "'--calls' takes no other arguments")"         -- --calls -q

# Operands that start with "-" are not options.
check "minus operand"      2 '' "$(usage 'expected A OP B (3 operands), got 2')"          -- -5 -
check "double minus"       2 '' "$(usage 'expected A OP B (3 operands), got 1')"          -- --5

# Informational options.
check "version"            0 'corvelanth 1.0.0\n' ''                                   -- --version
check "help wins"          0 "$("$prog" --help)\n" ''                                  -- 1 --bogus --help
run --help
[[ $out == usage:\ corvelanth* ]] || fail "--help starts $(head -n 1 <<<"$out")"
for word in --strict -q --time --calls --about --version 'Exit status'; do
  [[ $out == *"$word"* ]] || fail "--help does not mention $word"
done
run -h
[ "$status" = 0 ] && [[ $out == usage:* ]] || fail "-h"

run --about
[ "$status" = 0 ] || fail "--about: status $status"
[ "$(printf '%s' "$out" | grep -c '')" = 4 ] || fail "--about: not four lines: $out"
[[ $out == *Corvelanth* && $out == *$'!\n' ]] || fail "--about: $out"
[[ $out != *$'\r'* ]] || fail "--about: carriage returns"

# Output that cannot be written.
if [ -w /dev/full ]; then
  "$prog" --version >/dev/full 2>"$tmp/err"
  [ $? = 4 ] || fail "--version to a full device: status not 4"
  printf '1 + 2\n' | "$prog" >/dev/full 2>"$tmp/err"
  [ $? = 4 ] || fail "batch to a full device: status not 4"
  grep -q '^corvelanth: cannot write standard output: ' "$tmp/err" || fail "batch: $(cat "$tmp/err")"
  "$prog" -e '1 + 2' >/dev/full 2>"$tmp/err"
  [ $? = 4 ] || fail "calculator to a full device: status not 4"
  grep -q '^corvelanth: cannot write standard output: ' "$tmp/err" ||
    fail "calculator: $(cat "$tmp/err")"
fi

finish
