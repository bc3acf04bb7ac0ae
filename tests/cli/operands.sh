# Operands that are not plain decimals: read as the object reads them, with a
# warning naming the number they were read as; --strict refuses them, -q
# silences the warning.
source "$(dirname "$0")/support.bash"

# operand  read as (empty: plain, no warning)
while IFS='|' read -r operand read_as; do
  run "$operand" x 1
  # The warning shows a tab as \t.
  warning="corvelanth: warning: operand '${operand//$'\t'/\\t}' is not a plain decimal; read as $read_as"
  if [ -z "$read_as" ]; then
    [[ $err != *warning* ]] || fail "'$operand' is plain, but: $err"
  else
    [ "$(head -n 1 <<<"$err")" = "$warning" ] || fail "'$operand': stderr $(printf '%q' "$err")"
  fi
done <<'TABLE'
12.50|
-007.0100|
5.|
.5|
  +3 |
+0|
1e5|15
abc|0
1,234.5|1234.5
1.2.3|1
.|0
-|-0
+.|0
-0.000x|-0
- 1 2 . 5|-12.5
12-|12
+-5|5
	-5|5
1..5|1
TABLE

warning() { lit "corvelanth: warning: operand '$1' is not a plain decimal; read as $2"; }
refusal() { lit "corvelanth: operand '$1' is not a plain decimal (--strict)"; }

check "read as 15"     0 '+16\n' "$(warning 1e5 15)"                          -- 1e5 + 1
check "both warned"    0 '+16\n' "$(warning 1,0 10)
$(warning +6x 6)"                                                               -- 1,0 + +6x
check "-q"             0 '+16\n' ''                                            -- -q 1e5 + 1
check "--quiet"        0 '+16\n' ''                                            -- 1e5 + 1 --quiet
check "strict refuses" 2 '' "$(refusal 1e5)
$usage_hint"                                                                    -- --strict 1e5 + 1
check "strict second"  2 '' "$(refusal 1.5.)
$usage_hint"                                                                    -- --strict -q 2 + 1.5.
check "strict empty"   2 '' "$(refusal '')
$usage_hint"                                                                    -- --strict '' + 1
check "strict plain"   0 '+5.5\n' ''                                           -- --strict 5. + .5
check "strict spaces"  0 '-1\n' ''                                             -- --strict ' -3 ' + ' +2'

finish
