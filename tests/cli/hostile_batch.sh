# A batch of 100,000 lines with malformed ones among them: empty and blank
# lines, comments, garbage, unknown operations, missing and extra operands,
# lines of a million characters, NUL bytes, CR LF line ends and no newline
# after the last line. The program reads every line to the end and writes
# exactly one answer line per operation line, in order: each malformed line
# gets its "error: ..." line and a report on standard error with its line
# number, every other line its result. Every result is checked against exact
# integer arithmetic, a sample of them against bc as well; the exit status is
# 2 (some line was malformed).
source "$(dirname "$0")/support.bash"
command -v python3 >/dev/null || { echo "skipped: python3 is missing"; exit 0; }

# The input, and for each of its lines what the program must answer, as
# JSON: null for a line that gives nothing, else [kind, detail] with kind
# "result" (detail: the operands' values as integer and scale, and the
# operation), "error" (the exact answer line) or "text" (the exact result).
python3 - "$tmp" <<'EOF'
import json, random, sys

tmp = sys.argv[1]
rng = random.Random(20261222)
lines, expect = [], []

def number(digits_int, digits_frac):
    """A plain decimal text and its value as (integer, scale)."""
    sign = rng.choice(["", "-", "+"])
    i = "".join(rng.choice("0123456789") for _ in range(digits_int))
    f = "".join(rng.choice("0123456789") for _ in range(digits_frac))
    text = sign + i + ("." + f if digits_frac or rng.random() < 0.1 else "")
    if not i and not digits_frac:
        text += "0"
    value = int((i + f) or "0")
    return text, (-value if sign == "-" else value, digits_frac)

def operand():
    r = rng.random()
    if r < 0.9:
        return number(rng.randint(0, 25), rng.choice([0, 0, 1, 2, rng.randint(0, 25)]))
    # Texts that are not plain decimals, read as their digits.
    return rng.choice([("1e5", (15, 0)), ("1,234.5", (12345, 1)), ("abc", (0, 0)),
                       ("-", (0, 0)), ("1.2.3", (1, 0)), ("+-5", (5, 0)), ("12-", (12, 0)),
                       ("0x1F", (1, 0)), ("\x001\x002", (12, 0)), ("\xc0\xae5", (5, 0)),
                       ("-.\xff7", (-7, 1))])

OPS = {"+": "+", "add": "+", "-": "-", "sub": "-", "x": "*", "*": "*", "mul": "*",
       "/": "/", "div": "/"}

def operation(separator=" ", end=""):
    a, va = operand()
    b, vb = operand()
    op = rng.choice(list(OPS))
    if OPS[op] == "/" and rng.random() < 0.05:
        b, vb = rng.choice([("0", (0, 0)), ("-0.00", (0, 0))])
    lines.append(separator.join([a, op, b]) + end)
    expect.append(["result", [va, OPS[op], vb]])

def malformed(text, answer):
    lines.append(text)
    expect.append(["error", "error: " + answer])

def fields(n):
    return "expected A OP B (3 fields), got %d" % n

# A word as the messages quote it (for ASCII words): control bytes escaped,
# cut after 40 bytes with the length given.
def quoted(word):
    escapes = {"\t": "\\t", "\n": "\\n", "\r": "\\r"}
    shown = "".join(c if " " <= c < "\x7f" else escapes.get(c, "\\x%02X" % ord(c))
                    for c in word[:40])
    return "'" + shown + ("...' (%d bytes)" % len(word) if len(word) > 40 else "'")

def unknown(word):
    return "unknown operation %s (use + - x * / or add sub mul div)" % quoted(word)

specials = [
    lambda: (lines.append(""), expect.append(None)),
    lambda: (lines.append(" \t \r"), expect.append(None)),
    lambda: (lines.append("# 1 + 2"), expect.append(None)),
    lambda: (lines.append("  #x / 0"), expect.append(None)),
    lambda: malformed("garbage", fields(1)),
    lambda: malformed("\x00", fields(1)),
    lambda: malformed("1 +", fields(2)),
    lambda: malformed("+ 2", fields(2)),
    lambda: malformed("1 + 2 3", fields(4)),
    lambda: malformed("1 ^ 2", unknown("^")),
    lambda: malformed("1 plus 2", unknown("plus")),
    lambda: malformed("1 +\x00 2", unknown("+\x00")),
    lambda: malformed("1 % 2\r", unknown("%")),
    lambda: operation(end="\r"),
    lambda: operation(separator="\t"),
    lambda: operation(separator=" \x0b\x0c "),
]
for n in range(99_994):
    if rng.random() < 0.2:
        rng.choice(specials)()
    else:
        operation()

# Lines of a million characters.
big = "9" * 1_000_000
lines.append(big + " + 1")
expect.append(["text", "+1" + "0" * 1_000_000])
malformed("x" * 1_000_000, fields(1))
lines.append(" " * 1_000_000)
expect.append(None)
malformed(" ".join(["1"] * 500_000), fields(500_000))
malformed("1 " + "^" * 1_000_000 + " 2", unknown("^" * 1_000_000))
# The last line has no newline.
lines.append("7 x -6")
expect.append(["result", [(7, 0), "*", (-6, 0)]])

with open(tmp + "/in", "wb") as f:
    f.write("\n".join(lines).encode("latin-1"))
with open(tmp + "/expect.json", "w") as f:
    json.dump(expect, f)
EOF

"$prog" <"$tmp/in" >"$tmp/out" 2>"$tmp/err"
status=$?
[ "$status" = 2 ] || fail "exit status $status, expected 2"

# The answers, the reports on standard error, and a bc check of a sample.
python3 - "$tmp" "$(command -v bc || true)" <<'EOF' || fail "answers differ (see above)"
import json, random, re, subprocess, sys
from decimal import Decimal, Context, ROUND_DOWN, Inexact

tmp, bc = sys.argv[1], sys.argv[2]
expect = json.load(open(tmp + "/expect.json"))
out = open(tmp + "/out", "rb").read().decode("latin-1")
err = open(tmp + "/err", "rb").read().decode("latin-1")
problems = []

def problem(text):
    problems.append(text[:300])

def canonical(text):
    """A decimal text with no "+", no leading or trailing zeros, "0" for zero."""
    m = re.fullmatch(r"([+-]?)(\d*)(?:\.(\d*))?", text)
    if not m:
        return None
    i, f = m.group(2).lstrip("0"), (m.group(3) or "").rstrip("0")
    if not i and not f:
        return "0"
    return ("-" if m.group(1) == "-" else "") + (i or "0") + ("." + f if f else "")

# Exact for sums, differences and products of these operands; a quotient is
# cut (not rounded) after 9999 places.
context = Context(prec=10_100, rounding=ROUND_DOWN, traps=[Inexact])
places = Decimal("1E-9999")

def value(v, s):
    return Decimal(v).scaleb(-s, context=context)

def exact(a, op, b):
    x, y = value(*a), value(*b)
    if op == "+":
        r = context.add(x, y)
    elif op == "-":
        r = context.subtract(x, y)
    elif op == "*":
        r = context.multiply(x, y)
    elif y == 0:
        return "E"
    else:
        inexact = context.copy()
        inexact.traps[Inexact] = False
        r = inexact.divide(x, y).quantize(places, rounding=ROUND_DOWN, context=inexact)
    return canonical(format(r, "f"))

answers = out.split("\n")
if answers and answers[-1] == "":
    answers.pop()
else:
    problem("the output does not end in a newline")
wanted = [(n + 1, e) for n, e in enumerate(expect) if e is not None]
if len(answers) != len(wanted):
    problem("%d answer lines for %d operation lines" % (len(answers), len(wanted)))
sample = []
rng = random.Random(7)
for (number, (kind, detail)), got in zip(wanted, answers):
    if kind != "result":
        if got != detail:
            problem("line %d: %r, expected %r" % (number, got, detail))
        continue
    a, op, b = detail
    want = exact(a, op, b)
    if (got if want == "E" else canonical(got)) != want:
        problem("line %d: %r, expected %r" % (number, got, want))
    if rng.random() < 0.01 or number == len(expect):
        sample.append((number, got, a, op, b))

# Every malformed line is reported on standard error with its number.
reported = set(int(m) for m in re.findall(r"^corvelanth: line (\d+): (?!warning)", err, re.M))
malformed = set(n for n, e in wanted if e[0] == "error")
if reported != malformed:
    problem("reported lines %s differ from the malformed lines" %
            sorted(reported ^ malformed)[:10])

# bc, an independent oracle, on the sample.
if bc:
    def bc_operand(v, s):
        return "(" + format(value(v, s), "f") + ")"
    script = "scale=9999\n" + "".join(
        "%s%s%s\n" % (bc_operand(*a), op, bc_operand(*b)) for _, _, a, op, b in sample
        if not (op == "/" and b[0] == 0))
    result = subprocess.run([bc, "-q"], input=script + "quit\n", capture_output=True, text=True,
                            env={"BC_LINE_LENGTH": "0"})
    bc_answers = result.stdout.split("\n")
    checked = [s for s in sample if not (s[3] == "/" and s[4][0] == 0)]
    for (number, got, _, _, _), want in zip(checked, bc_answers):
        if canonical(got) != canonical(want):
            problem("line %d: %r, bc gives %r" % (number, got, want))
    if len(checked) < 500 or len(bc_answers) < len(checked):
        problem("bc checked %d of %d sampled answers" % (len(bc_answers), len(checked)))

for p in problems[:20]:
    print("FAIL: " + p, file=sys.stderr)
sys.exit(1 if problems else 0)
EOF

finish
