# Batch: "A OP B" lines on standard input, exactly one answer line for each
# operation line, in order, on one object.
source "$(dirname "$0")/support.bash"

check "acceptance" 0 '+3\n+12\n' '' --in $'1 + 2\n3 x 4\n'
check "empty input" 0 '' '' --in ''
check "last line without newline" 0 '+3\n+.5\n' '' --in $'1 + 2\n1 / 2'
check "white space" 0 '+20\n-1\n' '' --in $'\t4\tx\t5\t\r\n  2   -  3  \r\n'

# Blank and comment lines give nothing; every other line gives one answer,
# so the answers stay aligned with the operation lines around malformed ones.
input='1 + 2

# a comment
   #indented comment
1 2
5 ^ 6
7 / 0
1e5 + 1
2 - 3 4
2 - 3'
answers='+3
error: expected A OP B (3 fields), got 2
error: unknown operation '"'^'"' (use + - x * / or add sub mul div)
E
+16
error: expected A OP B (3 fields), got 4
-1\n'
reports="$(lit "corvelanth: line 5: expected A OP B (3 fields), got 2
corvelanth: line 6: unknown operation '^' (use + - x * / or add sub mul div)
corvelanth: line 8: warning: operand '1e5' is not a plain decimal; read as 15
corvelanth: line 9: expected A OP B (3 fields), got 4")"
check "aligned answers" 2 "$answers" "$reports" --in "$input"
check "quiet" 2 "$answers" "$(grep -v warning <<<"$reports")" --in "$input" -- -q

# --strict turns an operand that is not plain into a malformed line.
check "strict" 2 $'+3\nerror: operand \'1e5\' is not a plain decimal (--strict)\n+2\n' \
  "$(lit "corvelanth: line 2: operand '1e5' is not a plain decimal (--strict)")" \
  --in $'1 + 2\n1e5 + 1\n1 + 1\n' -- --strict

# Exit status: a result "E" alone gives 3; a malformed line outranks it.
check "E only" 3 '+1\nE\n' '' --in $'2 / 2\n2 / 0\n'
check "malformed and E" 2 'E\nerror: expected A OP B (3 fields), got 1\n' '.*' --in $'2 / 0\nx\n'

# --time: one reading per operation line, with its line number.
check "time" 0 '+3\n+12\n' "corvelanth: line 1: time: [0-9.]+ s
corvelanth: line 3: time: [0-9.]+ s" --in $'1 + 2\n\n3 x 4\n' -- --time

# Many lines and long lines: every answer arrives, in order, whole.
seq 1 30000 | awk '{ print $1 " + " $1 }' >"$tmp/many"
"$prog" <"$tmp/many" >"$tmp/many.out" 2>"$tmp/many.err"
[ $? = 0 ] || fail "many lines: status"
seq 1 30000 | awk '{ print "+" 2 * $1 }' | cmp -s - "$tmp/many.out" || fail "many lines: answers differ"

long=$(printf '9%.0s' $(seq 100000))
printf '%s + 1\n1 + 1\n' "$long" | "$prog" >"$tmp/long.out" 2>/dev/null
{ printf '+1'; printf '0%.0s' $(seq 100000); printf '\n+2\n'; } | cmp -s - "$tmp/long.out" ||
  fail "long line: answers differ"

# A terminal gets a prompt (on standard error) before each line it is asked for.
if command -v script >/dev/null && script -qec true /dev/null >/dev/null 2>&1; then
  # The line is sent a moment after the start, so that it reaches the prompt's
  # line editor rather than the terminal's own line buffer; the time limit
  # ends a run whose end of input a loaded machine lets the terminal swallow
  # (the prompt is then in the transcript all the same).
  transcript=$({ sleep 0.5; printf '1 + 2\n'; } |
    timeout 30 script -qec "$prog" /dev/null 2>/dev/null || true)
  [[ $transcript == *'corvelanth> '* ]] || fail "no prompt on a terminal: $(printf '%q' "$transcript")"
  check "no prompt piped" 0 '+3\n' '' --in $'1 + 2\n'
fi

finish
