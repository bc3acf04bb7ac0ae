# --threads N: the same results on every count, in the calculator and in the
# component's modes, and a clear usage error for a count that is not one.
source "$(dirname "$0")/support.bash"

bad_count() { usage "'--threads' takes a count from 1 to 256, not '$1'"; }

#     name                 status stdout  stderr                                   args
check "zero"               2 '' "$(bad_count 0)"                                   -- --threads 0 -e 1
check "negative"           2 '' "$(bad_count -1)"                                  -- --threads -1 -e 1
check "signed"             2 '' "$(bad_count +4)"                                  -- --threads +4 -e 1
check "not a number"       2 '' "$(bad_count four)"                                -- --threads four -e 1
check "trailing letters"   2 '' "$(bad_count 4x)"                                  -- --threads 4x 1 + 2
check "too many"           2 '' "$(bad_count 257)"                                 -- --threads=257 -e 1
check "overflow"           2 '' "$(bad_count 99999999999999999999)"                -- --threads 99999999999999999999 -e 1
check "empty"              2 '' "$(bad_count '')"                                  -- --threads= -e 1
check "missing"            2 '' "$(usage "option '--threads' needs a count")"      -- -e 1 --threads
check "with about"         2 '' "$(usage "'--about' takes no other arguments")"    -- --about --threads 2
check "with version"       2 '' "$(usage "'--version' takes no other arguments")"  -- --threads 2 --version

# Every mode takes it.
check "one operation"      0 '+56\n' ''                                            -- --threads 3 7 x 8
check "lines"              0 '+56\n+2\n' '' --in $'7 x 8\n4 / 2\n'                 -- --threads=2
check "calculator"         0 '1024\n' ''                                           -- --threads 256 -e '2^10'
check "calls"              0 '+6\n' '' --in $'FirstNum=2\nSecondNum=3\nMultiply\nResult\n' -- --calls --threads 2

run --help
[[ $out == *"--threads N"* ]] || fail "--help does not mention --threads N"

# Products, squares and a division of some 300,000 digits, on 1, 2, 4 and 7
# threads and on the calculator's default (every processor): the same text.
program='x = 7^350000; y = 3^600000 + 1; x * y; x * x; scale = 10; x / (y + 1)'
digest() { "$prog" "$@" -e "$program" | md5sum; }
one=$(digest --threads 1)
for n in 2 4 7; do
  [ "$(digest --threads "$n")" = "$one" ] || fail "the calculator on $n threads differs from 1"
done
[ "$(digest)" = "$one" ] || fail "the calculator's default count differs from 1 thread"
line="$("$prog" -e 'x = 7^350000; x' | tr -d '\\\n') x $("$prog" -e 'y = 3^600000 + 1; y' | tr -d '\\\n')"
[ "$(printf '%s\n' "$line" | "$prog" --threads 4 | md5sum)" = "$(printf '%s\n' "$line" | "$prog" | md5sum)" ] ||
  fail "lines on 4 threads differ from 1"

finish
