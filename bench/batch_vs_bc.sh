#!/usr/bin/env bash
# The corvelanth batch against bc on the same job, side by side in one run.
#
#   bench/batch_vs_bc.sh [PROGRAM]
#
# Generates a batch of LINES lines (default 100000) from a fixed SEED: 20-digit
# operands (first digit non-zero, a random point position, a quarter of them
# negative) and the four operations in equal parts, in random order. bc gets
# the same expressions with scale=9999, the scale it needs to give our
# quotients (9999 fraction digits, cut off); sums, differences and products
# do not depend on it in bc. Both write their answers to files; the times,
# the ratio bc / corvelanth (required: at least 3) and whether every answer
# agrees with bc's are printed. Exit status 1 when the ratio is below 3 or an
# answer differs.
#
# Without PROGRAM the release build of the tree (build/release) is brought up
# to date and used.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lines=${LINES_COUNT:-100000}
seed=${SEED:-20261222}

if [ $# -ge 1 ]; then
  prog=$1
else
  cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DCORVELANTH_TESTS=OFF \
    -DCORVELANTH_BENCH=OFF >/dev/null
  cmake --build "$root/build/release" --target corvelanth-cli >/dev/null
  prog=$root/build/release/cli/corvelanth
fi
command -v bc >/dev/null || { echo "batch_vs_bc: bc is not installed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The batch, from a splitmix64 stream (the same on every machine).
python3 - "$lines" "$seed" "$work" <<'EOF'
import sys

lines, seed, work = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
state = seed & (2**64 - 1)
def rand(n):
    global state
    state = (state + 0x9E3779B97F4A7C15) & (2**64 - 1)
    z = state
    z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & (2**64 - 1)
    z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & (2**64 - 1)
    return (z ^ (z >> 31)) % n

def operand(point):
    digits = str(1 + rand(9)) + "".join(str(rand(10)) for _ in range(19))
    text = digits if point == 20 else digits[:point] + "." + digits[point:]
    return ("-" if rand(4) == 0 else "") + text

ops = [("+", "+"), ("-", "-"), ("x", "*"), ("/", "/")]
with open(f"{work}/batch", "w") as ours, open(f"{work}/bc_batch", "w") as bc:
    bc.write("scale=9999\n")
    for _ in range(lines):
        op, bc_op = ops[rand(4)]
        a, b = operand(1 + rand(20)), operand(1 + rand(20))
        ours.write(f"{a} {op} {b}\n")
        bc.write(f"{a} {bc_op} {b}\n")
EOF
counts=$(awk '{ n[$2]++ } END { printf "%d +, %d -, %d x, %d /", n["+"], n["-"], n["x"], n["/"] }' \
  "$work/batch")
echo "batch: $lines lines (seed $seed): $counts"

now() { date +%s%N; }
start=$(now)
"$prog" <"$work/batch" >"$work/ours.out"
middle=$(now)
BC_LINE_LENGTH=0 bc -q <"$work/bc_batch" >"$work/bc.out"
end=$(now)

ours_ns=$((middle - start))
bc_ns=$((end - middle))
python3 - "$ours_ns" "$bc_ns" "$work/ours.out" "$work/bc.out" <<'EOF'
import sys

ours_ns, bc_ns = int(sys.argv[1]), int(sys.argv[2])

def canonical(text):
    text = text.strip()
    sign = ""
    if text[:1] in "+-":
        sign, text = ("-" if text[0] == "-" else ""), text[1:]
    whole, _, fraction = text.partition(".")
    whole = whole.lstrip("0") or "0"
    fraction = fraction.rstrip("0")
    number = whole + ("." + fraction if fraction else "")
    return "0" if number == "0" else sign + number

differ = 0
first = None
with open(sys.argv[3]) as ours, open(sys.argv[4]) as bc:
    for number, (a, b) in enumerate(zip(ours, bc), 1):
        if canonical(a) != canonical(b):
            differ += 1
            first = first or (number, a.strip()[:60], b.strip()[:60])
    if ours.readline() or bc.readline():
        differ += 1
        first = first or ("end", "unequal numbers of lines", "")

ratio = bc_ns / ours_ns if ours_ns else float("inf")
print(f"corvelanth: {ours_ns / 1e9:.2f} s")
print(f"bc:         {bc_ns / 1e9:.2f} s")
print(f"ratio bc / corvelanth: {ratio:.2f} (required: at least 3)")
if differ:
    print(f"answers: {differ} differ from bc's; first at line {first[0]}: {first[1]} vs {first[2]}")
else:
    print("answers: all agree with bc's")
sys.exit(0 if ratio >= 3 and not differ else 1)
EOF
