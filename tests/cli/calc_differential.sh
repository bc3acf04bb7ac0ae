# The calculator against bc (scale 20, truncation) and Python's decimal on
# random expressions from a fixed seed (SEED to change it): every value must
# agree digit for digit, scale included.
#
# Expressions for bc keep to what bc computes exactly with scale 20: no %
# (bc's remainder depends on the scale) and no product or power whose exact
# scale would pass 20 (bc cuts those to the scale; the calculator keeps them
# exact). Expressions for Python add %, comparisons, && || ! and negative
# powers of any operand. Both get sqrt. Every node is parenthesized, so that the languages'
# precedences do not enter (bc's -2^2 is 4; the calculator's is -4).
source "$(dirname "$0")/support.bash"
command -v python3 >/dev/null || { echo "python3 not found; skipped"; exit 0; }

python3 - "$prog" "${SEED:-20261225}" "$(command -v bc)" <<'PY' || fail "differential"
import decimal
import random
import subprocess
import sys

prog, seed, bc = sys.argv[1], int(sys.argv[2]), sys.argv[3]
rng = random.Random(seed)
D = decimal.Decimal
# Exact arithmetic: a result that would need rounding is refused (Inexact),
# except in quotients, which are cut to 20 fraction digits.
exact = decimal.Context(prec=5000, rounding=decimal.ROUND_DOWN, Emax=10**9, Emin=-10**9,
                        traps=[decimal.DivisionByZero, decimal.InvalidOperation, decimal.Inexact])
cut = exact.copy()
cut.traps[decimal.Inexact] = False
decimal.setcontext(exact)
QUANTUM = D(1).scaleb(-20)


def number():
    digits = "".join(rng.choice("0123456789") for _ in range(rng.randint(1, 12)))
    point = rng.randint(0, min(len(digits), 6))
    text = digits if point == 0 else digits[:-point] + "." + digits[-point:]
    text = text.lstrip("0") or "0"
    if text.startswith("."):
        text = "0" + text
    return text


def scale_of(value):
    return max(0, -value.as_tuple().exponent)


class Bad(Exception):
    pass


def Quotient(a, b):
    """a / b cut toward zero to 20 fraction digits."""
    return cut.divide(a, b).quantize(QUANTUM, context=cut)


def build(depth, for_bc):
    """(text, value) of a random expression; Bad when it leaves what both
    sides compute alike."""
    if depth == 0 or rng.random() < 0.25:
        text = number()
        value = D(text)
        if rng.random() < 0.2:
            return "(-%s)" % text, -value
        return text, value
    ops = ["+", "-", "*", "/", "^", "sqrt"] + ([] if for_bc else ["%", "cmp", "logic"])
    op = rng.choice(ops)
    a, va = build(depth - 1, for_bc)
    if op == "sqrt":
        if va < 0 or scale_of(va) > 20 or (for_bc and va in (0, 1)):
            raise Bad  # bc's sqrt(0) and sqrt(1) are 0 and 1, with scale 0
        return "sqrt(%s)" % a, cut.sqrt(va).quantize(QUANTUM, context=cut)
    if op == "^":
        n = rng.randint(-3, 6)
        if n < 0 and va == 0:
            raise Bad
        if for_bc and scale_of(va) * abs(n) > 20:
            raise Bad
        if n == 0:
            return "(%s^0)" % a, D(1)
        if n > 0 and va == 0:  # Python gives 0 ** n scale 0; a power's scale is n times a's
            return "(%s^%d)" % (a, n), D(0).scaleb(-scale_of(va) * n)
        if n > 0:
            return "(%s^%d)" % (a, n), va ** n
        return "(%s^%d)" % (a, n), Quotient(D(1), va ** -n)
    b, vb = build(depth - 1, for_bc)
    if op == "+":
        return "(%s+%s)" % (a, b), va + vb
    if op == "-":
        return "(%s-%s)" % (a, b), va - vb
    if op == "*":
        if for_bc and scale_of(va) + scale_of(vb) > 20:
            raise Bad
        return "(%s*%s)" % (a, b), va * vb
    if vb == 0 and op in "/%":
        raise Bad
    if op == "/":
        return "(%s/%s)" % (a, b), Quotient(va, vb)
    if op == "%":
        return "(%s%%%s)" % (a, b), va % vb
    if op == "cmp":
        symbol = rng.choice(["<", "<=", ">", ">=", "==", "!="])
        truth = {"<": va < vb, "<=": va <= vb, ">": va > vb, ">=": va >= vb, "==": va == vb,
                 "!=": va != vb}[symbol]
        return "(%s%s%s)" % (a, symbol, b), D(int(truth))
    symbol = rng.choice(["&&", "||", "!"])
    if symbol == "!":
        return "(!%s)" % a, D(int(va == 0))
    truth = (va != 0 and vb != 0) if symbol == "&&" else (va != 0 or vb != 0)
    return "(%s%s%s)" % (a, symbol, b), D(int(truth))


def plain(value):
    if value == 0:
        value = value.copy_abs()
    return format(value, "f")


def generate(count, for_bc):
    cases = []
    while len(cases) < count:
        try:
            text, value = build(rng.randint(1, 5), for_bc)
        except (Bad, decimal.DecimalException):
            continue
        cases.append((text, plain(value)))
    return cases


def ours(cases):
    result = subprocess.run([prog, "-"], input="\n".join(t for t, _ in cases) + "\n",
                            capture_output=True, text=True, timeout=600)
    if result.returncode != 0 or result.stderr:
        raise SystemExit("corvelanth failed: %d %s" % (result.returncode, result.stderr[:500]))
    return result.stdout.split("\n")[:-1]


def bc_answers(cases):
    script = "scale=20\n" + "".join(t + "\n" for t, _ in cases) + "quit\n"
    result = subprocess.run([bc, "-q"], input=script, capture_output=True, text=True, timeout=600,
                            env={"BC_LINE_LENGTH": "0", "PATH": "/usr/bin:/bin"})
    answers = []
    for line in result.stdout.split("\n")[:-1]:
        negative = line.startswith("-")
        digits = line[1:] if negative else line
        if digits.startswith("."):
            digits = "0" + digits
        answers.append(("-" if negative else "") + digits)
    return answers


failures = 0
bc_cases = generate(3000, True)
python_cases = generate(3000, False)
for name, cases, others in (("bc", bc_cases, bc_answers(bc_cases)),
                            ("python", python_cases, [v for _, v in python_cases])):
    mine = ours(cases)
    if len(mine) != len(cases) or len(others) != len(cases):
        print("%s: %d answers from corvelanth, %d from %s, %d cases" % (
            name, len(mine), len(others), name, len(cases)), file=sys.stderr)
        failures += 1
        continue
    for (text, _), got, want in zip(cases, mine, others):
        if name == "bc" and got.strip("-0.") == "":
            got = "0"  # bc prints every zero as 0, whatever its scale
        if got != want:
            failures += 1
            if failures <= 10:
                print("%s: %s gave %s, expected %s" % (name, text, got, want), file=sys.stderr)
print("checked %d expressions against bc and %d against Python" % (len(bc_cases), len(python_cases)),
      file=sys.stderr)
sys.exit(1 if failures else 0)
PY

finish
