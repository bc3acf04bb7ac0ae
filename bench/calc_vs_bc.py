#!/usr/bin/env python3
"""The calculator against bc and Python's decimal on the same jobs, side by
side in one run.

    bench/calc_vs_bc.py [PROGRAM]

The jobs: 2^1000000 (301030 digits); sqrt(2) with 100000 fraction digits;
a file of 100,000 random small-number statements (a OP b with + - * / on
numbers of up to 7 digits, 0 to 3 of them fraction digits, scale 20). Each
tool runs each job once, writing to a file; the wall times, the ratios
corvelanth / bc (target: at most 0.5) and corvelanth / Python (target: at
most 1) and whether the answers agree digit for digit are printed. Exit
status 1 when a target is missed or an answer differs.

Without PROGRAM the release build of the tree (build/release) is brought up
to date and used. SEED changes the statements (default 20261225).
"""
import os
import random
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def program():
    if len(sys.argv) > 1:
        return sys.argv[1]
    build = os.path.join(ROOT, "build", "release")
    subprocess.run(["cmake", "-S", ROOT, "-B", build, "-DCMAKE_BUILD_TYPE=Release",
                    "-DCORVELANTH_TESTS=OFF", "-DCORVELANTH_BENCH=OFF"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "--target", "corvelanth-cli"], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(build, "cli", "corvelanth")


def timed(command, stdin_text, out_path):
    """Runs `command` once with `stdin_text` on its standard input and its
    output into `out_path`; the wall seconds."""
    with tempfile.TemporaryFile() as stdin, open(out_path, "wb") as out:
        stdin.write(stdin_text.encode())
        stdin.seek(0)
        env = dict(os.environ, BC_LINE_LENGTH="0")
        start = time.monotonic()
        result = subprocess.run(command, stdin=stdin, stdout=out, stderr=subprocess.PIPE, env=env)
        seconds = time.monotonic() - start
    if result.returncode != 0:
        raise SystemExit("%s failed (%d): %s" % (command[0], result.returncode,
                                                 result.stderr.decode()[:300]))
    return seconds


def canonical_lines(path):
    """The answers with bc's ".5" and "-.5" read as 0.5 and -0.5 and every
    zero as 0."""
    lines = []
    with open(path) as f:
        for line in f:
            line = line.strip()
            negative = line.startswith("-")
            digits = line[1:] if negative else line
            if digits.startswith("."):
                digits = "0" + digits
            if digits.strip("0.") == "":
                lines.append("0")
            else:
                lines.append(("-" if negative else "") + digits)
    return lines


PYTHON_POWER = """
import decimal
c = decimal.getcontext()
c.prec = 310000
c.Emax = decimal.MAX_EMAX
print(decimal.Decimal(2) ** 1000000)
"""

PYTHON_SQRT = """
import decimal
c = decimal.getcontext()
c.prec = 100010
root = decimal.Decimal(2).sqrt()
print(root.quantize(decimal.Decimal(1).scaleb(-100000), rounding=decimal.ROUND_DOWN))
"""

PYTHON_STATEMENTS = """
import decimal, sys
D = decimal.Decimal
c = decimal.getcontext()
c.prec = 60
q = D(1).scaleb(-20)
out = []
for line in open(sys.argv[1]):
    a, op, b = line.split()
    a, b = D(a), D(b)
    if op == "+": v = a + b
    elif op == "-": v = a - b
    elif op == "*": v = a * b
    else: v = (a / b).quantize(q, rounding=decimal.ROUND_DOWN)
    out.append(format(v.copy_abs() if v == 0 else v, "f"))
sys.stdout.write("\\n".join(out) + "\\n")
"""


def statements(count, seed):
    rng = random.Random(seed)

    def number():
        digits = str(rng.randint(1, 9)) + "".join(str(rng.randint(0, 9))
                                                  for _ in range(rng.randint(0, 6)))
        point = rng.randint(0, min(3, len(digits) - 1))
        text = digits if point == 0 else digits[:-point] + "." + digits[-point:]
        return ("-" if rng.random() < 0.25 else "") + text

    return "".join("%s %s %s\n" % (number(), rng.choice("+-*/"), number()) for _ in range(count))


def main():
    prog = program()
    seed = int(os.environ.get("SEED", "20261225"))
    work = tempfile.mkdtemp()
    file_path = os.path.join(work, "statements.calc")
    with open(file_path, "w") as f:
        f.write(statements(100000, seed))
    jobs = [
        ("2^1000000", [prog, "-e", "2^1000000"], ["bc", "-q"], "2^1000000\nquit\n",
         ["python3", "-c", PYTHON_POWER]),
        ("sqrt(2), scale=100000", [prog, "-e", "scale=100000; sqrt(2)"], ["bc", "-q"],
         "scale=100000\nsqrt(2)\nquit\n", ["python3", "-c", PYTHON_SQRT]),
        ("100000 statements", [prog, file_path], ["bc", "-q"],
         "scale=20\n" + open(file_path).read() + "quit\n",
         ["python3", "-c", PYTHON_STATEMENTS, file_path]),
    ]
    missed = False
    print("%-24s %10s %10s %10s %9s %9s  %s" % ("job", "corvelanth", "bc", "python", "ours/bc",
                                               "ours/py", "answers"))
    for name, ours_cmd, bc_cmd, bc_input, py_cmd in jobs:
        ours = timed(ours_cmd, "", os.path.join(work, "ours"))
        bc = timed(bc_cmd, bc_input, os.path.join(work, "bc"))
        py = timed(py_cmd, "", os.path.join(work, "py"))
        mine = canonical_lines(os.path.join(work, "ours"))
        agree = mine == canonical_lines(os.path.join(work, "bc")) and \
            mine == canonical_lines(os.path.join(work, "py"))
        ratio_bc, ratio_py = ours / bc, ours / py
        missed |= ratio_bc > 0.5 or ratio_py > 1 or not agree
        print("%-24s %9.3fs %9.3fs %9.3fs %9.3f %9.3f  %s" % (
            name, ours, bc, py, ratio_bc, ratio_py, "agree" if agree else "DIFFER"))
    print("targets: ours/bc at most 0.5, ours/py at most 1")
    sys.exit(1 if missed else 0)


main()
