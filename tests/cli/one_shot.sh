# corvelanth A OP B: the result and a newline on standard output, the exit
# status, and a failure of the object reported on standard error.
source "$(dirname "$0")/support.bash"

sixes=$(printf '6%.0s' $(seq 9999))
nines=$(printf '9%.0s' $(seq 20))
zeros=${nines//9/0}

#     name                    status stdout                 stderr  args
check "sum"                   0 '+12.25\n'                  ''      -- 12.5 + -0.25
check "difference of minus"   0 '-2\n'                      ''      -- -5 - -3
check "word add"              0 '+3.00\n'                   ''      -- 1.25 add 1.75
check "word sub"              0 '+.5\n'                     ''      -- 1 sub 0.5
check "product x"             0 '+21.00\n'                  ''      -- 1.05 x 20
check "product *"             0 '-21\n'                     ''      -- -3 '*' 7
check "word mul"              0 '+56088\n'                  ''      -- 123 mul 456
check "quotient"              0 '-1.5\n'                    ''      -- -6 / 4
check "word div"              0 '+.125\n'                   ''      -- 1 div 8
check "zero result"           0 '0\n'                       ''      -- 5 + -5
check "cut-off quotient"      0 "+.${sixes}\n"              ''      -- 2 / 3
check "long product"          0 "+${nines:1}8${zeros:1}1\n"    '' -- "$nines" x "$nines"
check "after --"              0 '-4\n' "$(lit "corvelanth: warning: operand '-e5' is not a plain decimal; read as -5")" -- -- -e5 + 1
check "options after"         0 '+3\n'                      ''      -- 1 + 2 -q
check "division by zero"      3 'E\n'                       ''      -- 1 / 0
check "zero by zero"          3 'E\n'                       ''      -- 0 / -0.000
check "empty first operand"   1 '' 'corvelanth: error 9: Subscript out of range' -- '' + 1
check "blank second operand"  1 '' 'corvelanth: error 9: Subscript out of range' -- 1 x '   '

# --time: ExpeledTime of the operation, fixed notation, zeros trimmed.
check "time" 0 '+3\n' 'time: (0|0\.[0-9]*[1-9]) s' -- --time 1 + 2
check "time on failure" 1 '' 'corvelanth: error 9: .*' -- --time '' + 2

finish
