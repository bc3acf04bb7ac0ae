#!/usr/bin/env python3
"""Corvelanth side by side with bc, Python's decimal and GMP.

    bench/side_by_side.py [--quick] [--bench PATH] [--min-time S] [--bc-cap S]
                          [--max-digits N] [--skip-bc] [--skip-gmp] [--seed N]

Operands come from a fixed seed: for addition, subtraction and multiplication
two operands of 10 to 1,000,000 digits each, for division the pairs (10, 5)
to (1,000,000, 10) and (20, 10,000) digits; they have different numbers of
fraction digits and mixed signs. Each case is one whole job, text to text:

  Corvelanth      corvelanth-bench OP FILE: FirstNum, SecondNum, the
                  operation and Result on one object, median over at least
                  --min-time seconds;
  bc              a script computing the expression once, timed as a process
                  (median of repeated runs) less the time of an empty script;
                  scale=9999 for division, the sum of the operands' scales
                  for multiplication; runs longer than --bc-cap seconds are
                  cut off and shown as skipped;
  decimal         Python's decimal in a child process with a context exact
                  for every result (precision MAX_PREC); the quotient is
                  floor(|a| 10^9999 / |b|) by divide_int, placed 9999 digits
                  behind the point;
  GMP text        a small C program built here against libgmp (when
                  libgmp-dev is installed): mpz from the digit strings, the
                  operation, back to a string; benchmark-only;
  GMP arithmetic  the same program timing the arithmetic alone, everything
                  but the text conversions: for addition and subtraction
                  the alignment of the scales (a multiplication by a power
                  of ten) and the mpz operation, for multiplication mpz_mul.

Every answer is compared with Corvelanth's after both are put in one form (no
"+", no leading zeros, no trailing fraction zeros). The table shows the
medians and Corvelanth's time over the best of the text-to-text peers (below
1: Corvelanth is faster) and the target that ratio is held to: at most 0.5
for every case, at most 1.0 for the cases whose operands have at most 100
digits (10 and 100 digits, 10 / 5 and 100 / 50), and whether it is met. For
the 1,000,000-digit jobs the peak resident memory of the Corvelanth and the
Python decimal processes is shown too.

--quick stops at 100,000 digits and shortens the timing. Exit status 1 when
an answer differs.
"""

import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FRACTION_LIMIT = 9999

SIZES = [10, 100, 1_000, 10_000, 100_000, 1_000_000]
DIVISIONS = [(10, 5), (100, 50), (1_000, 500), (10_000, 5_000), (100_000, 50_000),
             (1_000_000, 10), (20, 10_000)]


# ---------------------------------------------------------------------------
# Operands.

def operand(rng, digits, scale, negative):
    """A decimal text of `digits` digits, `scale` of them behind the point."""
    body = [rng.choice("123456789")] + [rng.choice("0123456789") for _ in range(digits - 1)]
    if scale > 0:
        body[-1] = rng.choice("123456789")  # the fraction keeps all its digits
    text = "".join(body)
    if scale > 0:
        text = text[:digits - scale] + "." + text[digits - scale:]
    return ("-" if negative else "") + text


def cases(seed, max_digits):
    out = []
    for op in ("add", "sub", "mul"):
        for n in SIZES:
            if n > max_digits:
                continue
            rng = random.Random(f"{seed}:{op}:{n}")
            a = operand(rng, n, n // 3, rng.random() < 0.3)
            b = operand(rng, n, n // 5, rng.random() < 0.6)
            out.append((op, f"{n:,}", a, b))
    for na, nb in DIVISIONS:
        if max(na, nb) > max_digits:
            continue
        rng = random.Random(f"{seed}:div:{na}:{nb}")
        # Different scales; a dividend far longer than the divisor gets a
        # scale below the divisor's length, so that scaling both to whole
        # numbers does not lengthen the divisor (1,000,000 / 10 stays a
        # division by an 11-digit number).
        a_scale = na // 4 if na <= 100 * nb else nb // 2
        a = operand(rng, na, a_scale, rng.random() < 0.4)
        b = operand(rng, nb, nb // 3, rng.random() < 0.5)
        out.append(("div", f"{na:,} / {nb:,}", a, b))
    return out


def canonical(text):
    """One form for every program's answer: '-' for negatives, no '+', no
    leading zeros before the point ('0' for a zero integer part), no trailing
    fraction zeros, no point without fraction digits, '0' for zero."""
    text = text.strip().replace("\\\n", "").replace("\n", "")
    negative = text.startswith("-")
    text = text.lstrip("+-")
    integer, _, fraction = text.partition(".")
    integer = integer.lstrip("0") or "0"
    fraction = fraction.rstrip("0")
    if integer == "0" and not fraction:
        return "0"
    return ("-" if negative else "") + integer + ("." + fraction if fraction else "")


def target_of(label):
    """The ratio a case is held to: 1.0 when its operands have at most 100
    digits, 0.5 otherwise."""
    longest = max(int(part.replace(",", "")) for part in label.split(" / "))
    return 1.0 if longest <= 100 else 0.5


def scale_of(text):
    return len(text.partition(".")[2])


# ---------------------------------------------------------------------------
# Running children: wall time, peak memory, output files.

def run_child(argv, timeout=None, stdin_path=None, env=None):
    """Runs argv with stdout to a file; returns (seconds, stdout, max_rss_kb,
    timed_out)."""
    with tempfile.TemporaryFile() as out, \
            (open(stdin_path, "rb") if stdin_path else open(os.devnull, "rb")) as inp:
        start = time.perf_counter()
        proc = subprocess.Popen(argv, stdin=inp, stdout=out, stderr=subprocess.PIPE, env=env)
        killed = threading.Event()

        def kill():
            killed.set()
            proc.kill()

        timer = threading.Timer(timeout, kill) if timeout is not None else None
        if timer:
            timer.start()
        _, status, usage = os.wait4(proc.pid, 0)
        if timer:
            timer.cancel()
        timed_out = killed.is_set()
        seconds = time.perf_counter() - start
        proc.returncode = os.waitstatus_to_exitcode(status)
        err = proc.stderr.read().decode(errors="replace")
        proc.stderr.close()
        out.seek(0)
        text = out.read().decode(errors="replace")
        if not timed_out and proc.returncode != 0:
            raise RuntimeError(f"{argv[0]} failed ({proc.returncode}): {err.strip()}")
        return seconds, text, usage.ru_maxrss, timed_out


def last_line_seconds(text):
    return float(text.strip().splitlines()[-1])


# ---------------------------------------------------------------------------
# Corvelanth.

def build_bench():
    # A build directory of its own: the ./corvelanth launcher configures
    # build/release without the benchmarks.
    build = os.path.join(ROOT, "build", "bench-release")
    subprocess.run(["cmake", "-S", ROOT, "-B", build, "-DCMAKE_BUILD_TYPE=Release",
                    "-DCORVELANTH_TESTS=OFF", "-DCORVELANTH_BENCH=ON"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "--target", "corvelanth-bench"], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(build, "bench", "corvelanth-bench")


def time_corvelanth(bench, op, path, out_path, min_time):
    _, text, rss, _ = run_child([bench, "--result", out_path, "--min-time", str(min_time), op, path])
    with open(out_path) as f:
        return last_line_seconds(text), f.read(), rss


# ---------------------------------------------------------------------------
# bc.

BC_OP = {"add": "+", "sub": "-", "mul": "*", "div": "/"}


def bc_script(op, a, b):
    if op == "div":
        scale = FRACTION_LIMIT
    elif op == "mul":
        scale = scale_of(a) + scale_of(b)
    else:
        scale = 0
    return f"scale={scale}\n({a}){BC_OP[op]}({b})\nquit\n"


def time_bc(bc, script_path, empty_path, min_time, cap, startup):
    env = dict(os.environ, BC_LINE_LENGTH="0")
    runs = []
    text = ""
    spent = 0.0
    while len(runs) < 3 or spent < min_time:
        seconds, text, _, timed_out = run_child([bc, "-q", script_path], timeout=cap, env=env)
        if timed_out:
            return None, None
        runs.append(seconds)
        spent += seconds
        if seconds > cap / 3:
            break
    runs.sort()
    return max(runs[len(runs) // 2] - startup, 0.0), text


def bc_startup(bc, empty_path):
    env = dict(os.environ, BC_LINE_LENGTH="0")
    runs = sorted(run_child([bc, "-q", empty_path], env=env)[0] for _ in range(15))
    return runs[len(runs) // 2]


# ---------------------------------------------------------------------------
# Python's decimal, in a child process of its own.

DECIMAL_JOB = r"""
import decimal, sys, time
op, path, out_path, min_time = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
with open(path) as f:
    a, b = f.read().split("\n")[:2]
ctx = decimal.Context(prec=decimal.MAX_PREC, Emax=decimal.MAX_EMAX, Emin=decimal.MIN_EMIN)
limit = int(sys.argv[5])
def job():
    x = decimal.Decimal(a)
    y = decimal.Decimal(b)
    if op == "add":
        r = ctx.add(x, y)
    elif op == "sub":
        r = ctx.subtract(x, y)
    elif op == "mul":
        r = ctx.multiply(x, y)
    else:
        r = ctx.scaleb(ctx.divide_int(ctx.scaleb(x, limit), y), -limit)
    return format(r, "f")
times = []
text = None
start = time.perf_counter()
while len(times) < 3 or time.perf_counter() - start < min_time:
    t0 = time.perf_counter()
    text = job()
    times.append(time.perf_counter() - t0)
with open(out_path, "w") as f:
    f.write(text)
times.sort()
print(times[len(times) // 2])
"""


def time_decimal(op, path, out_path, min_time):
    _, text, rss, _ = run_child([sys.executable, "-c", DECIMAL_JOB, op, path, out_path,
                                 str(min_time), str(FRACTION_LIMIT)])
    with open(out_path) as f:
        return last_line_seconds(text), f.read(), rss


# ---------------------------------------------------------------------------
# GMP: a small C program, built in a temporary directory.

GMP_JOB = r"""
#include <gmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}
static int cmp(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return x < y ? -1 : x > y;
}

/* A decimal text [-]digits[.digits] as an integer and its scale. */
static long parse(mpz_t z, const char* text, char* buf) {
  int negative = text[0] == '-';
  const char* p = text + negative;
  long scale = 0, n = 0;
  const char* point = strchr(p, '.');
  for (; *p; ++p) {
    if (*p == '.') continue;
    buf[n++] = *p;
  }
  buf[n] = 0;
  if (point) scale = (long)strlen(point + 1);
  mpz_set_str(z, buf, 10);
  if (negative) mpz_neg(z, z);
  return scale;
}

static void times_ten_to(mpz_t z, long e, mpz_t t) {
  if (e <= 0) return;
  mpz_ui_pow_ui(t, 10, (unsigned long)e);
  mpz_mul(z, z, t);
}

/* z / 10^scale as text. */
static char* format(mpz_t z, long scale) {
  char* digits = mpz_get_str(NULL, 10, z);
  int negative = digits[0] == '-';
  char* d = digits + negative;
  long n = (long)strlen(d);
  long width = n > scale ? n : scale + 1;
  char* out = malloc(width + 3);
  char* o = out;
  if (negative) *o++ = '-';
  long pad = width - n;
  for (long i = 0; i < width; ++i) {
    if (i == width - scale && scale > 0) *o++ = '.';
    *o++ = i < pad ? '0' : d[i - pad];
  }
  *o = 0;
  free(digits);
  return out;
}

static char *a_text, *b_text, *buf;
static long limit;

/* One job, text to text; the arithmetic alone is timed into *arith. */
static char* job(const char* op, double* arith) {
  mpz_t a, b, r, t;
  mpz_inits(a, b, r, t, NULL);
  long sa = parse(a, a_text, buf), sb = parse(b, b_text, buf), scale;
  double t0 = 0;
  if (op[0] == 'a' || op[0] == 's') {
    /* Aligning the scales is part of decimal addition, so it is timed. */
    scale = sa > sb ? sa : sb;
    t0 = now();
    times_ten_to(a, scale - sa, t);
    times_ten_to(b, scale - sb, t);
    if (op[0] == 'a') mpz_add(r, a, b); else mpz_sub(r, a, b);
    *arith = now() - t0;
  } else if (op[0] == 'm') {
    scale = sa + sb;
    t0 = now();
    mpz_mul(r, a, b);
    *arith = now() - t0;
  } else {
    /* (a / 10^sa) / (b / 10^sb) cut off after `limit` fraction digits. */
    scale = limit;
    long e = limit + sb - sa;
    if (e >= 0) times_ten_to(a, e, t); else times_ten_to(b, -e, t);
    mpz_tdiv_q(r, a, b);
    *arith = 0;
  }
  char* text = format(r, scale);
  mpz_clears(a, b, r, t, NULL);
  return text;
}

int main(int argc, char** argv) {
  const char* op = argv[1];
  double min_time = atof(argv[4]);
  limit = atol(argv[5]);
  FILE* f = fopen(argv[2], "rb");
  fseek(f, 0, SEEK_END);
  long size = ftell(f);
  fseek(f, 0, SEEK_SET);
  char* all = malloc(size + 1);
  if (fread(all, 1, size, f) != (size_t)size) return 1;
  all[size] = 0;
  fclose(f);
  a_text = all;
  char* nl = strchr(all, '\n');
  *nl = 0;
  b_text = nl + 1;
  nl = strchr(b_text, '\n');
  if (nl) *nl = 0;
  buf = malloc(size + 2);
  double* jobs = malloc(sizeof(double) * 10000000);
  double* ariths = malloc(sizeof(double) * 10000000);
  long count = 0;
  double start = now();
  char* text = NULL;
  while (count < 3 || (now() - start < min_time && count < 10000000)) {
    double t0 = now();
    char* s = job(op, &ariths[count]);
    jobs[count++] = now() - t0;
    if (text) free(s); else text = s;
  }
  FILE* out = fopen(argv[3], "w");
  fputs(text, out);
  fclose(out);
  qsort(jobs, count, sizeof(double), cmp);
  qsort(ariths, count, sizeof(double), cmp);
  printf("%.9g\n%.9g\n", ariths[count / 2], jobs[count / 2]);
  return 0;
}
"""


def build_gmp(tmp):
    compiler = shutil.which("cc") or shutil.which("gcc")
    if not compiler:
        return None, "no C compiler"
    src = os.path.join(tmp, "gmp_job.c")
    exe = os.path.join(tmp, "gmp_job")
    with open(src, "w") as f:
        f.write(GMP_JOB)
    result = subprocess.run([compiler, "-O2", "-o", exe, src, "-lgmp"], capture_output=True,
                            text=True)
    if result.returncode != 0:
        return None, "libgmp-dev not installed"
    return exe, None


def time_gmp(exe, op, path, out_path, min_time):
    _, text, _, _ = run_child([exe, op, path, out_path, str(min_time), str(FRACTION_LIMIT)])
    arith, whole = (float(x) for x in text.split())
    with open(out_path) as f:
        return whole, (arith if op != "div" else None), f.read()


# ---------------------------------------------------------------------------
# Peak memory of one job.

def peak_memory(bench, op, path, tmp):
    """Peak resident memory in KiB of a Corvelanth and a Python decimal
    process doing the job. Under /usr/bin/time when present (a child forked
    from this process would count this process's memory as its own);
    otherwise from the rusage of the timing runs, marked as such."""
    out = os.path.join(tmp, "memory.txt")
    jobs = [[bench, "--result", out, "--min-time", "0", op, path],
            [sys.executable, "-c", DECIMAL_JOB, op, path, out, "0", str(FRACTION_LIMIT)]]
    if not os.access("/usr/bin/time", os.X_OK):
        return tuple(run_child(j)[2] for j in jobs) + (False,)
    peaks = []
    for argv in jobs:
        report = os.path.join(tmp, "time.txt")
        run_child(["/usr/bin/time", "-f", "%M", "-o", report] + argv)
        with open(report) as f:
            peaks.append(int(f.read().split()[-1]))
    return peaks[0], peaks[1], True


# ---------------------------------------------------------------------------
# The table.

def show(seconds):
    if seconds is None:
        return "-"
    if isinstance(seconds, str):
        return seconds
    if seconds < 1e-6:
        return f"{seconds * 1e9:.0f} ns"
    if seconds < 1e-3:
        return f"{seconds * 1e6:.1f} us"
    if seconds < 1:
        return f"{seconds * 1e3:.2f} ms"
    return f"{seconds:.2f} s"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--quick", action="store_true",
                        help="up to 100,000 digits, shorter timing, bc capped at 5 s")
    parser.add_argument("--bench", help="the corvelanth-bench program (default: build it)")
    parser.add_argument("--min-time", type=float, default=None,
                        help="seconds of repetitions per measurement (default 0.2)")
    parser.add_argument("--bc-cap", type=float, default=None,
                        help="seconds after which a bc run is cut off (default 20)")
    parser.add_argument("--max-digits", type=int, default=None,
                        help="skip cases with longer operands")
    parser.add_argument("--skip-bc", action="store_true")
    parser.add_argument("--skip-gmp", action="store_true")
    parser.add_argument("--seed", default="20260101")
    args = parser.parse_args()
    min_time = args.min_time if args.min_time is not None else (0.05 if args.quick else 0.2)
    bc_cap = args.bc_cap if args.bc_cap is not None else (5.0 if args.quick else 20.0)
    max_digits = args.max_digits or (100_000 if args.quick else 10 ** 9)

    bench = args.bench or build_bench()
    bc = None if args.skip_bc else shutil.which("bc")
    tmp = tempfile.mkdtemp(prefix="corvelanth-side-")
    gmp, gmp_missing = (None, "skipped") if args.skip_gmp else build_gmp(tmp)
    empty = os.path.join(tmp, "empty.bc")
    with open(empty, "w") as f:
        f.write("quit\n")
    startup = bc_startup(bc, empty) if bc else 0.0

    print(f"Corvelanth side by side; {os.cpu_count()} processors (nproc), "
          f"median seconds per whole job")
    if bc:
        print(f"bc start-up {show(startup)} subtracted; runs over {bc_cap:g} s skipped")
    if not gmp:
        print(f"GMP: {gmp_missing}")
    rows = []
    memory = []
    mismatches = 0
    misses = 0
    try:
        # One untimed round of the first case for each program, so that the
        # first row is not measured on a cold machine (clock speed, caches).
        op, _, a, b = cases(args.seed, max_digits)[0]
        path = os.path.join(tmp, "operands.txt")
        with open(path, "w") as f:
            f.write(a + "\n" + b + "\n")
        time_corvelanth(bench, op, path, os.path.join(tmp, "ours.txt"), min_time)
        time_decimal(op, path, os.path.join(tmp, "dec.txt"), min_time)
        if gmp:
            time_gmp(gmp, op, path, os.path.join(tmp, "gmp.txt"), min_time)
        for op, label, a, b in cases(args.seed, max_digits):
            path = os.path.join(tmp, "operands.txt")
            with open(path, "w") as f:
                f.write(a + "\n" + b + "\n")
            ours, our_text, _ = time_corvelanth(bench, op, path, os.path.join(tmp, "ours.txt"),
                                                min_time)
            expected = canonical(our_text)
            results = {}
            peers = {}
            if bc:
                script = os.path.join(tmp, "job.bc")
                with open(script, "w") as f:
                    f.write(bc_script(op, a, b))
                seconds, text = time_bc(bc, script, empty, min_time, bc_cap, startup)
                peers["bc"] = seconds if seconds is not None else f"skipped (>{bc_cap:g}s)"
                if text is not None:
                    results["bc"] = text
            dec, dec_text, _ = time_decimal(op, path, os.path.join(tmp, "dec.txt"), min_time)
            peers["decimal"] = dec
            results["decimal"] = dec_text
            arith = None
            if gmp:
                whole, arith, gmp_text = time_gmp(gmp, op, path, os.path.join(tmp, "gmp.txt"),
                                                  min_time)
                peers["GMP text"] = whole
                results["GMP text"] = gmp_text
            agree = []
            for name, text in results.items():
                if canonical(text) != expected:
                    mismatches += 1
                    agree.append(name)
            timed = [s for s in peers.values() if isinstance(s, float)]
            best = min(timed) if timed else None
            ratio = f"{ours / best:.2f}" if best else "-"
            target = target_of(label)
            met = "-" if not best else ("yes" if ours / best <= target else "no")
            misses += met == "no"
            rows.append([op, label, show(ours), show(peers.get("bc")), show(peers.get("decimal")),
                         show(peers.get("GMP text")), show(arith), ratio, f"<= {target:g}", met,
                         "ok" if not agree else "DIFFERS: " + ", ".join(agree)])
            if "1,000,000" in label:
                memory.append((op, label) + peak_memory(bench, op, path, tmp))
            print(".", end="", flush=True, file=sys.stderr)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    print(file=sys.stderr)
    header = ["op", "digits", "Corvelanth", "bc", "decimal", "GMP text", "GMP arith",
              "ratio", "target", "met", "answers"]
    widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(len(header))]
    line = lambda r: "  ".join(str(c).ljust(w) for c, w in zip(r, widths)).rstrip()
    print(line(header))
    print(line(["-" * w for w in widths]))
    for r in rows:
        print(line(r))
    print("ratio: Corvelanth over the fastest text-to-text peer (bc, decimal, GMP text); "
          "GMP arith is its arithmetic without the text conversions.")
    print(f"target: the ratio at most 0.5, at most 1.0 up to 100 digits; {misses} case(s) miss it.")
    if memory:
        print()
        print("Peak resident memory of a process doing the job (max RSS):")
        for op, label, ours, dec, exact in memory:
            note = "" if exact else " (from the timing runs: includes this runner's memory)"
            print(f"  {op} {label}: Corvelanth {ours / 1024:.1f} MiB, "
                  f"Python decimal {dec / 1024:.1f} MiB{note}")
    if mismatches:
        print(f"{mismatches} answers differ from Corvelanth's", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
