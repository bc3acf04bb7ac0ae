# Lines and values longer than the buffers: a file whose first lines are
# far longer than the first read, read as a file (the buffer sized from the
# file), through a pipe (doubled) and as -e texts, gives the same output;
# a printed value longer than the output buffer keeps its place among the
# short ones around it.
source "$(dirname "$0")/support.bash"

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
a=$("$prog" -e '7^400000' | tr -d '\\\n')
b=$("$prog" -e '3^700000 + 1' | tr -d '\\\n')
printf 'x = %s\ny = %s\n1\nx * y\nx - y\n# %s\n2\n' "$a" "$b" "$a" >"$dir/long.bc"
want=$("$prog" -e "x = 7^400000; y = 3^700000 + 1; 1; x * y; x - y; 2" | md5sum)
[ "$("$prog" "$dir/long.bc" | md5sum)" = "$want" ] || fail "a file of long lines differs from -e"
[ "$("$prog" - <"$dir/long.bc" | md5sum)" = "$want" ] || fail "long lines through standard input differ"
[ "$(cat "$dir/long.bc" | "$prog" - | md5sum)" = "$want" ] || fail "long lines through a pipe differ"
for n in 1 4; do
  [ "$("$prog" --threads "$n" "$dir/long.bc" | md5sum)" = "$want" ] ||
    fail "a file of long lines on $n threads differs"
done

# Output in order around a value of more than a mebibyte.
out=$("$prog" -e '1; 10^1100000; 2' | sed -n '1p;$p' | tr '\n' ' ')
[ "$out" = "1 2 " ] || fail "the short values around a long one are out of order: $out"
[ "$("$prog" -e '10^1100000' | wc -c)" = 1100002 ] || fail "a value of 1,100,001 digits is not printed whole"

finish
