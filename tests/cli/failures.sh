# Failures the object records: reported as "error N: DESCRIPTION", exit
# status 1. In a batch the one object keeps its error record, so the same
# failure on a later line must be seen again and a good line after a failure
# must still give its result.
#
# Operands never make an operation fail; running out of memory does. A
# preloaded operator new (refuse_new.cpp) refuses requests of 9000 to 30000
# bytes: every input line, operand and short result fits below, but the 9999
# fraction digits of 2 / 3 cannot be stored. Skipped where no preloading is
# possible (sanitizer builds).
source "$(dirname "$0")/support.bash"

if ldd "$prog" 2>/dev/null | grep 'libasan\|libtsan' >/dev/null; then
  echo "skipped: the program is built with a sanitizer runtime"
  exit 0
fi
cxx=${CXX:-c++}
if ! "$cxx" -shared -fPIC -O1 -o "$tmp/refuse_new.so" "$(dirname "$0")/refuse_new.cpp" 2>"$tmp/cc.log"; then
  echo "skipped: cannot build the preload library: $(cat "$tmp/cc.log")"
  exit 0
fi
export LD_PRELOAD=$tmp/refuse_new.so CORVELANTH_REFUSE_NEW=9000-30000

oom='error 7: Out of memory'

check "one operation" 1 '' "corvelanth: $oom" -- 2 / 3
check "short quotient" 0 '+.25\n' '' -- 1 / 4

# The record stays at 7 after the first failure: the second failure and the
# results around it are told apart all the same.
check "batch" 1 "$oom\n+3\n$oom\n$oom\n+.25\n" "corvelanth: line 1: $oom
corvelanth: line 3: $oom
corvelanth: line 4: $oom" --in $'2 / 3\n1 + 2\n2 / 3\n-1 div 3\n1 / 4\n'
# A failure outranks "E"; a malformed line outranks both.
check "failure and E" 1 "$oom\nE\n" '.*' --in $'2 / 3\n1 / 0\n'
check "malformed, failure" 2 "error: expected A OP B (3 fields), got 1\n$oom\n" '.*' \
  --in $'junk\n2 / 3\n'

# A line longer than the memory left for reading it (requests of 1 MB and
# more refused, a line of ten million digits): status 4 and a report, in
# --calls as in the batch, and not the calls after it dropped in silence.
export CORVELANTH_REFUSE_NEW=1000000-1000000000000
big=$(head -c 10000000 /dev/zero | tr '\0' 7)
check "--calls line beyond memory" 4 '' 'corvelanth: out of memory' \
  --in "FirstNum=$big"$'\nErrNum\n' -- --calls
check "batch line beyond memory" 4 '' 'corvelanth: out of memory' --in "$big + 1"$'\n1 + 1\n'

finish
