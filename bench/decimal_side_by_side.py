#!/usr/bin/env python3
"""The decimal type side by side with Python's decimal (libmpdec), GMP and
MPFR, on the same values, in one run: prints a Markdown table of median
seconds and the ratios Corvelanth / Python and Corvelanth / GMP.

    python3 bench/decimal_side_by_side.py build/test/bench/corvelanth-decimal-bench [SIZES...]

The operands are n random digits with n/2 after the point. divide is a / b at
scale n (bc's a / b with scale = n), sqrt the root of a at scale n, pow a
10-digit value to the power 100,000 (the same row at every size), tostring
and parse the text of a. Python runs each operation in a context whose
precision gives the same digits (exact for +, -, x and the power; the
quotient and root to n fraction digits, rounded down). GMP works on the
coefficients as integers (the quotient and root of the scaled integers),
MPFR in binary with as many bits as the result's digits need; their times
leave out the conversions that Corvelanth and Python include in parse and
tostring only.
"""
import decimal
import os
import random
import subprocess
import sys
import tempfile
import time
from decimal import Decimal

OPS = ["add", "sub", "mul", "divide", "sqrt", "pow", "tostring", "parse"]


def value(rng, n):
    digits = str(rng.randint(1, 9)) + "".join(rng.choice("0123456789") for _ in range(n - 1))
    whole = n - n // 2
    return digits[:whole] + ("." + digits[whole:] if n // 2 else "")


def median_time(run):
    times = []
    start_all = time.perf_counter()
    while len(times) < 3 or time.perf_counter() - start_all < 0.25:
        start = time.perf_counter()
        run()
        times.append(time.perf_counter() - start)
    times.sort()
    return times[len(times) // 2]


def python_time(op, at, bt, n):
    exact = decimal.Context(prec=decimal.MAX_PREC, Emax=decimal.MAX_EMAX, Emin=decimal.MIN_EMIN)
    a = Decimal(at)
    if op == "tostring":
        return median_time(lambda: str(a))
    if op == "parse":
        return median_time(lambda: Decimal(at))
    if op == "pow":
        return median_time(lambda: exact.power(a, int(bt)))
    if op == "sqrt":
        # The root's integer digits and n fraction digits.
        ctx = decimal.Context(prec=(a.adjusted() + 2) // 2 + n, rounding=decimal.ROUND_DOWN,
                              Emax=decimal.MAX_EMAX, Emin=decimal.MIN_EMIN)
        return median_time(lambda: ctx.sqrt(a))
    b = Decimal(bt)
    if op == "add":
        return median_time(lambda: exact.add(a, b))
    if op == "sub":
        return median_time(lambda: exact.subtract(a, b))
    if op == "mul":
        return median_time(lambda: exact.multiply(a, b))
    if op == "divide":
        ctx = decimal.Context(prec=max(a.adjusted() - b.adjusted() + 1, 1) + n,
                              rounding=decimal.ROUND_DOWN, Emax=decimal.MAX_EMAX,
                              Emin=decimal.MIN_EMIN)
        return median_time(lambda: ctx.divide(a, b))
    raise ValueError(op)


def tool_time(tool, engine, op, a_path, b_path):
    out = subprocess.run([tool, engine, op, a_path, b_path], capture_output=True, text=True)
    if out.returncode != 0:
        return None
    return float(out.stdout)


def show(seconds):
    if seconds is None:
        return "-"
    if seconds < 1e-3:
        return "%.2f us" % (seconds * 1e6)
    if seconds < 1:
        return "%.2f ms" % (seconds * 1e3)
    return "%.2f s" % seconds


def main():
    tool = sys.argv[1]
    sizes = [int(s) for s in sys.argv[2:]] or [10, 1000, 100000, 1000000]
    rng = random.Random(17)
    print("| digits | op | Corvelanth | Python decimal | GMP | MPFR | C/Python | C/GMP |")
    print("|---:|---|---:|---:|---:|---:|---:|---:|")
    with tempfile.TemporaryDirectory() as tmp:
        for n in sizes:
            at, bt = value(rng, n), value(rng, n)
            a_path, b_path = os.path.join(tmp, "a"), os.path.join(tmp, "b")
            base_path, power_path = os.path.join(tmp, "base"), os.path.join(tmp, "power")
            for path, text in ((a_path, at), (b_path, bt), (base_path, "1234567891"),
                               (power_path, "100000")):
                with open(path, "w") as f:
                    f.write(text)
            for op in OPS:
                if op == "pow":
                    if n != sizes[0]:
                        continue
                    args, label = (base_path, power_path), "pow 10 digits ^ 100000"
                    py = python_time(op, "1234567891", "100000", 10)
                else:
                    args, label = (a_path, b_path), op
                    py = python_time(op, at, bt, n)
                c = tool_time(tool, "corvelanth", op, *args)
                g = tool_time(tool, "gmp", op, *args)
                m = tool_time(tool, "mpfr", op, *args)
                ratio_py = "%.2f" % (c / py) if c and py else "-"
                ratio_gmp = "%.2f" % (c / g) if c and g else "-"
                print("| %s | %s | %s | %s | %s | %s | %s | %s |" %
                      ("{:,}".format(n) if op != "pow" else "-", label, show(c), show(py),
                       show(g), show(m), ratio_py, ratio_gmp), flush=True)


if __name__ == "__main__":
    main()
