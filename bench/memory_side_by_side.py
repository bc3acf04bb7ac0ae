#!/usr/bin/env python3
"""Peak memory of whole text-to-text jobs, Corvelanth beside Python's decimal.

    bench/memory_side_by_side.py [--job PATH] [--before PATH] [--sizes N,N,...]
                                 [--ops mul,div] [--core CORE] [--seed N] [--keep DIR]

For each size N (default 10^6 and 10^7 digits; 10^8 takes about 2 GiB and a
few minutes a job) and each operation it writes one operand file and runs
one job per process under /usr/bin/time -f %M, one process at a time:

  mul   two whole numbers of N digits each;
  div   a whole number of 2N digits by one of N digits (a balanced division,
        the quotient N + 1 digits and the 9999 fraction digits of a new
        object's DivisionScale).

  Corvelanth  corvelanth-memory-job OP FILE OUT (bench/memory_job.cpp):
              the two texts read at their own sizes, then FirstNum,
              SecondNum, Multiply or Division and Result on a new object,
              once, and the text written to OUT;
  decimal     Python's decimal in a child process: the two texts read from
              the file, Decimal() of each, ctx.multiply, or for division
              floor(a 10^9999 / b) by divide_int placed 9999 digits behind
              the point, with a context exact for every result (precision
              MAX_PREC), and str() of the result written to a file.

Both programs hold the two operand texts they read, as any client does. The
answers are compared (exit status 1 when they differ). The table shows both
peaks (maximum resident set, MiB), their ratio (below 1: Corvelanth holds
less) and each one's growth from the size before, per tenfold size. --before
names a corvelanth-memory-job built from another revision, whose peak, ratio
and growth are shown beside. Runs are pinned to --core (default 4) with
taskset when it is present.
"""

import argparse
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FRACTION_LIMIT = 9999

DECIMAL_JOB = r"""
import decimal, sys
op, path, out_path, limit = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
with open(path) as f:
    a = f.readline().rstrip("\n")
    b = f.readline().rstrip("\n")
ctx = decimal.Context(prec=decimal.MAX_PREC, Emax=decimal.MAX_EMAX, Emin=decimal.MIN_EMIN)
x = decimal.Decimal(a)
y = decimal.Decimal(b)
if op == "mul":
    r = ctx.multiply(x, y)
else:
    r = ctx.scaleb(ctx.divide_int(ctx.scaleb(x, limit), y), -limit)
text = format(r, "f")
with open(out_path, "w") as f:
    f.write(text)
"""


def digits(rng, n):
    """A whole number of exactly n digits."""
    first = rng.choice("123456789")
    # Blocks of random bytes turned to digits: fast enough for 10^8 digits.
    body = bytearray(rng.randbytes(n - 1))
    return first + body.translate(bytes(48 + b % 10 for b in range(256))).decode()


def write_operands(path, rng, op, n):
    with open(path, "w") as f:
        if op == "mul":
            f.write(digits(rng, n) + "\n" + digits(rng, n) + "\n")
        else:
            f.write(digits(rng, 2 * n) + "\n" + digits(rng, n) + "\n")


def peak_kib(argv, core):
    """Maximum resident set in KiB of argv, run under /usr/bin/time."""
    with tempfile.NamedTemporaryFile("r", suffix=".time") as report:
        pin = ["taskset", "-c", str(core)] if shutil.which("taskset") and core >= 0 else []
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name] + pin + argv,
                       check=True, stdout=subprocess.DEVNULL)
        return int(open(report.name).read().split()[-1])


def normal(text):
    """The answer without a trailing newline, "+", or fraction zeros."""
    text = text.strip().lstrip("+")
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return text


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--job", help="the corvelanth-memory-job program (default: build it)")
    parser.add_argument("--before", help="a corvelanth-memory-job of another revision, shown beside")
    parser.add_argument("--sizes", default="1000000,10000000",
                        help="operand digits, comma separated (default 10^6,10^7)")
    parser.add_argument("--ops", default="mul,div")
    parser.add_argument("--core", type=int, default=4, help="core to pin to, -1 for none")
    parser.add_argument("--seed", type=int, default=18)
    parser.add_argument("--keep", help="directory for the operand files (kept)")
    args = parser.parse_args()

    job = args.job
    if not job:
        build = os.path.join(ROOT, "build", "memory")
        subprocess.run(["cmake", "-S", ROOT, "-B", build, "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=Release"], check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", build, "--target", "corvelanth-memory-job", "-j4"],
                       check=True, stdout=subprocess.DEVNULL)
        job = os.path.join(build, "bench", "corvelanth-memory-job")
    sizes = [int(s) for s in args.sizes.split(",")]
    ops = args.ops.split(",")
    tmp = args.keep or tempfile.mkdtemp(prefix="corvelanth-memory-")
    os.makedirs(tmp, exist_ok=True)

    programs = [("Corvelanth", job)] + ([("before", args.before)] if args.before else [])
    rows = []
    failed = False
    for op in ops:
        previous = None
        for n in sizes:
            path = os.path.join(tmp, f"{op}-{n}.txt")
            if not os.path.exists(path):
                write_operands(path, random.Random(f"{args.seed}:{op}:{n}"), op, n)
            dec_out = os.path.join(tmp, f"{op}-{n}.dec")
            dec = peak_kib([sys.executable, "-c", DECIMAL_JOB, op, path, dec_out,
                            str(FRACTION_LIMIT)], args.core)
            with open(dec_out) as g:
                want = normal(g.read())
            os.remove(dec_out)
            peaks = []
            same = True
            for _, program in programs:
                out = os.path.join(tmp, f"{op}-{n}.out")
                peaks.append(peak_kib([program, op, path, out], args.core))
                with open(out) as f:
                    same &= normal(f.read()) == want
                os.remove(out)
            failed |= not same
            label = f"{n:,}" if op == "mul" else f"{2 * n:,} / {n:,}"
            row = [op, label, f"{dec / 1024:.1f}"]
            for k, peak in enumerate(peaks):
                row += [f"{peak / 1024:.1f}", f"{peak / dec:.2f}"]
                if previous is None:
                    row.append("-")
                else:
                    tenfolds = math.log10(n / previous[0])
                    row.append(f"{(peak / previous[1][k]) ** (1 / tenfolds):.2f}")
            growth = "-" if previous is None else \
                f"{(dec / previous[2]) ** (1 / math.log10(n / previous[0])):.2f}"
            rows.append(row + [growth, "" if same else "DIFFERENT"])
            previous = (n, peaks, dec)
            print(" | ".join(rows[-1]), file=sys.stderr, flush=True)
    if not args.keep:
        shutil.rmtree(tmp)

    header = ["op", "digits", "decimal MiB"]
    for name, _ in programs:
        header += [f"{name} MiB", f"{name} / decimal", f"{name} growth"]
    header += ["decimal growth", ""]
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for row in rows:
        print("| " + " | ".join(row) + " |")
    print("peak resident memory of one job per process (/usr/bin/time %M), "
          f"pinned to core {args.core}; growth: per tenfold size from the row above")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
