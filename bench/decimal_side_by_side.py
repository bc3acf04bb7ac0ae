#!/usr/bin/env python3
"""The decimal type side by side with Python's decimal (libmpdec), GMP and
MPFR, on the same values, in one run: prints a Markdown table of median
seconds and the ratios Corvelanth / Python and Corvelanth / GMP.

    python3 bench/decimal_side_by_side.py build/test/bench/corvelanth-decimal-bench [SIZES...]
    python3 bench/decimal_side_by_side.py --targets [--tool PATH] [--rounds R] [SIZES...]

--targets prints the other table: the held values' arithmetic alone against
every peer, with the targets the operations are held to. At each size n
(default 10^3 to 10^7 digits) the cases are add (two integers of n digits),
add with scales one digit apart (the second operand has one fraction
digit, so that one coefficient is brought up by ten), mul (n by n digits),
balanced division (the integer quotient of n digits by n / 2) and division
by a 10-digit divisor (the integer quotient of n digits by 10). The
engines, each timed in its own process of corvelanth-decimal-bench except
Python's, are:

  Corvelanth  corvelanth::Decimal, parsed before the timing: a + b, a * b,
              Divide(a, b, 0);
  GMP         mpz_add, mpz_mul, mpz_tdiv_q on the coefficients (the scales
              aligned before the timing);
  MPFR        mpfr_add, mpfr_mul, mpfr_div with as many bits as the result's
              digits need;
  FLINT       fmpz_add, fmpz_tdiv_q, and for products the faster of
              fmpz_mul and FLINT's FFT on the limbs (flint_mpn_mul_fft_main);
  decimal     Python's decimal, which is libmpdec, in an exact context
              (divide_int for the quotients); libmpdec's C library is not
              used (its header is not installed here, and it is not one of
              the project's dependencies);
  memory      for the sums: a plain pass over words of eighteen digits,
              reading both operands' words and writing one run as long as
              the longer operand's into a run written before.

Every engine is timed --rounds times (default 2), the engines alternated in
each round, and its fastest median kept. The columns are the times, the
ratio of Corvelanth's time to the best peer's (GMP, MPFR, FLINT, decimal),
the target and the ratio it is judged on, and whether it is met: products
at most 1.2 times the best of GMP, MPFR and FLINT; balanced divisions and
divisions by a 10-digit divisor at most 1.5 times GMP; additions at most
3 times the memory pass. Pin it to one core (taskset -c 5 ...). Without
--tool the program is built first in build/bench-release.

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
import argparse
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
    if op == "quotient":
        return median_time(lambda: exact.divide_int(a, b))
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
    if seconds < 1e-6:
        return "%.0f ns" % (seconds * 1e9)
    if seconds < 1e-3:
        return "%.2f us" % (seconds * 1e6)
    if seconds < 1:
        return "%.2f ms" % (seconds * 1e3)
    return "%.2f s" % seconds


def integer(rng, n):
    return str(rng.randint(1, 9)) + "".join(rng.choice("0123456789") for _ in range(n - 1))


# The held values' cases: (label, op, digits of a, digits of b, fraction
# digits of b, target, the engine the target is measured against).
PRODUCT_PEERS = ("gmp", "mpfr", "flint")


def held_cases(n):
    return [
        ("add", "add", n, n, 0, 3.0, ("memory",)),
        ("add, scales 1 apart", "add", n, n, 1, 3.0, ("memory",)),
        ("mul", "mul", n, n, 0, 1.2, PRODUCT_PEERS),
        ("div %s / %s" % ("{:,}".format(n), "{:,}".format(n // 2)), "quotient", n, n // 2, 0,
         1.5, ("gmp",)),
        ("div %s / 10" % "{:,}".format(n), "quotient", n, 10, 0, 1.5, ("gmp",)),
    ]


TARGET_TEXT = {("memory",): "memory pass", PRODUCT_PEERS: "best of GMP/MPFR/FLINT",
               ("gmp",): "GMP"}


def build_tool():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = os.path.join(root, "build", "bench-release")
    subprocess.run(["cmake", "-S", root, "-B", build, "-DCMAKE_BUILD_TYPE=Release",
                    "-DCORVELANTH_TESTS=OFF", "-DCORVELANTH_BENCH=ON"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "--target", "corvelanth-decimal-bench"],
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(build, "bench", "corvelanth-decimal-bench")


def targets_table(tool, sizes, rounds):
    engines = ["corvelanth", "gmp", "mpfr", "flint", "python", "memory"]
    peers = ["gmp", "mpfr", "flint", "python"]
    rng = random.Random(18)
    print("Held values, one operation timed alone; %d processors (nproc), pinned by the caller; "
          "fastest of %d rounds of medians" % (os.cpu_count(), rounds))
    print()
    print("| case | digits | Corvelanth | GMP | MPFR | FLINT | decimal | memory pass "
          "| / best peer | target | ratio | met |")
    print("|---|---:|---:|---:|---:|---:|---:|---:|---:|---|---:|---|")
    misses = 0
    with tempfile.TemporaryDirectory() as tmp:
        a_path, b_path = os.path.join(tmp, "a"), os.path.join(tmp, "b")
        for n in sizes:
            for label, op, na, nb, b_scale, target, base in held_cases(n):
                at = integer(rng, na)
                bt = integer(rng, nb)
                if b_scale:
                    bt = bt[:-b_scale] + "." + bt[-b_scale:]
                for path, text in ((a_path, at), (b_path, bt)):
                    with open(path, "w") as f:
                        f.write(text)
                best = {}
                for _ in range(rounds):
                    for engine in engines:
                        if engine == "memory" and op != "add":
                            continue
                        if engine == "python":
                            t = python_time(op, at, bt, na)
                        else:
                            t = tool_time(tool, engine, op, a_path, b_path)
                        if t is not None:
                            best[engine] = min(best.get(engine, t), t)
                c = best.get("corvelanth")
                timed_peers = [best[p] for p in peers if p in best]
                against = [best[p] for p in base if p in best]
                ratio_best = "%.2f" % (c / min(timed_peers)) if c and timed_peers else "-"
                ratio = c / min(against) if c and against else None
                met = "-" if ratio is None else ("yes" if ratio <= target else "no")
                misses += met == "no"
                print("| %s | %s | %s | %s | %s | %s | %s | %s | %s | <= %g x %s | %s | %s |" %
                      (label, "{:,}".format(n), show(c), show(best.get("gmp")),
                       show(best.get("mpfr")), show(best.get("flint")), show(best.get("python")),
                       show(best.get("memory")), ratio_best, target, TARGET_TEXT[base],
                       "-" if ratio is None else "%.2f" % ratio, met), flush=True)
    print()
    print("%d case(s) miss their target" % misses)


def operations_table(tool, sizes):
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


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--targets", action="store_true",
                        help="the held values against every peer, with the targets")
    parser.add_argument("--tool", help="corvelanth-decimal-bench (default: build it)")
    parser.add_argument("--rounds", type=int, default=2,
                        help="rounds of the engines in --targets (default 2)")
    parser.add_argument("args", nargs="*", help="[TOOL] SIZES...")
    args = parser.parse_args()
    rest = list(args.args)
    tool = args.tool
    if rest and not rest[0].isdigit():
        tool = rest.pop(0)
    sizes = [int(s) for s in rest]
    if args.targets:
        targets_table(tool or build_tool(), sizes or [10 ** k for k in range(3, 8)],
                      args.rounds)
    else:
        operations_table(tool or build_tool(), sizes or [10, 1000, 100000, 1000000])


if __name__ == "__main__":
    main()
