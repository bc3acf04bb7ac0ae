// corvelanth-decimal-bench ENGINE OP A_FILE B_FILE: the median time of one
// operation of the decimal type (or of GMP or MPFR on the same values, when
// built with them) on operands read from two files, for
// bench/decimal_side_by_side.py. Prints the seconds, one number.
//
// OP is add, sub, mul, divide (at scale n, the first operand's digit count),
// quotient (the integer part of a / b: Divide at scale 0), sqrt (of the
// first operand, at scale n), pow (the first operand to the power in
// B_FILE), tostring or parse (of the first operand). ENGINE is corvelanth,
// gmp (integers: the operands' coefficients, the quotient floor(a 10^(n +
// sb - sa) / b) and the root floor(sqrt(a 10^(2n - sa)))), mpfr (binary
// floating point with as many bits as the result's digits need), flint
// (fmpz on the coefficients; for mul the faster of fmpz_mul and FLINT's FFT
// on the limbs) or memory (add and sub only: a plain pass over words of
// eighteen digits, as many as the operands', reading both and writing one
// run the length of the longer, into a run written before: the speed of
// memory that a sum cannot beat). The operation is repeated until a quarter
// second has passed (at least three times) and the median is printed.
#include <corvelanth/decimal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#if defined(CORVELANTH_BENCH_GMP)
#include <gmp.h>
#include <mpfr.h>
#endif
#if defined(CORVELANTH_BENCH_FLINT)
#include <flint/fft.h>
#include <flint/fmpz.h>
#endif

namespace {

using corvelanth::Decimal;

std::string ReadFile(const char* path) {
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// The median time of one run: short runs are timed in batches of at least
// a few microseconds, so that the clock's own cost (tens of nanoseconds)
// does not count. The batch is sized after a first run (which pays for
// cold caches, page faults and set-up done once, and alone took more than
// 5 us, leaving 40 ns operations timed one at a time with the clock's cost
// inside), and only when two batches in a row take the 5 us, so that one
// interruption does not end the doubling early.
double Median(const std::function<void()>& run) {
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
  };
  auto batch_seconds = [&](std::size_t batch) {
    auto start = Clock::now();
    for (std::size_t i = 0; i < batch; ++i) run();
    return seconds(start);
  };
  // Runs of a millisecond or more are timed one at a time from the first.
  std::size_t batch = 1;
  if (batch_seconds(1) < 1e-3) {
    while (batch < (std::size_t{1} << 20) &&
           !(batch_seconds(batch) >= 5e-6 && batch_seconds(batch) >= 5e-6)) {
      batch *= 2;
    }
  }
  std::vector<double> times;
  auto start_all = Clock::now();
  do {
    times.push_back(batch_seconds(batch) / static_cast<double>(batch));
  } while (times.size() < 3 || seconds(start_all) < 0.25);
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Keeps a result alive so that the work is not optimised away.
volatile std::size_t sink;

double TimeCorvelanth(const std::string& op, const std::string& at, const std::string& bt) {
  Decimal a = Decimal::Parse(at);
  std::int64_t n = a.Digits();
  if (op == "tostring") return Median([&] { sink = a.ToString().size(); });
  if (op == "parse") return Median([&] { sink = Decimal::Parse(at).Scale(); });
  if (op == "pow") {
    std::int64_t power = std::stoll(bt);
    return Median([&] { sink = corvelanth::Pow(a, power).Scale(); });
  }
  if (op == "sqrt") return Median([&] { sink = corvelanth::Sqrt(a, n).Scale(); });
  Decimal b = Decimal::Parse(bt);
  if (op == "add") return Median([&] { sink = (a + b).Scale(); });
  if (op == "sub") return Median([&] { sink = (a - b).Scale(); });
  if (op == "mul") return Median([&] { sink = (a * b).Scale(); });
  if (op == "divide") return Median([&] { sink = corvelanth::Divide(a, b, n).Scale(); });
  if (op == "quotient") return Median([&] { sink = corvelanth::Divide(a, b, 0).Scale(); });
  return -1;
}

// The words of eighteen digits that hold the coefficient of a decimal text.
std::size_t WordsOf(const std::string& text) {
  std::size_t digits = 0;
  for (char c : text) digits += c >= '0' && c <= '9';
  return (digits + 17) / 18;
}

// r[i] = a[i] + b[i] over the longer operand's words (the shorter one read
// as far as it goes), without carries: every byte of a sum read and written
// once. The result run exists before the timing, so that neither its
// allocation nor its first touch is counted.
double TimeMemoryPass(const std::string& op, const std::string& at, const std::string& bt) {
  if (op != "add" && op != "sub") return -1;
  std::vector<std::uint64_t> a(WordsOf(at), 123456789012345678u);
  std::vector<std::uint64_t> b(WordsOf(bt), 876543210987654321u);
  if (a.size() < b.size()) a.swap(b);
  std::vector<std::uint64_t> r(a.size(), 1);
  return Median([&] {
    std::size_t i = 0;
    for (; i < b.size(); ++i) r[i] = a[i] + b[i];
    for (; i < a.size(); ++i) r[i] = a[i];
    // The stores are kept: the compiler cannot see that r is unused.
    asm volatile("" : : "r"(r.data()) : "memory");
    sink = r.back();
  });
}

#if defined(CORVELANTH_BENCH_GMP)

// The coefficient's digits and the scale of a plain decimal text.
std::string Coefficient(const std::string& text, long* scale) {
  std::string digits;
  *scale = 0;
  bool fraction = false;
  for (char c : text) {
    if (c == '.') {
      fraction = true;
    } else {
      digits += c;
      if (fraction) ++*scale;
    }
  }
  return digits;
}

double TimeGmp(const std::string& op, const std::string& at, const std::string& bt) {
  long sa = 0;
  long sb = 0;
  std::string ca = Coefficient(at, &sa);
  mpz_t a, b, r, t;
  mpz_inits(a, b, r, t, nullptr);
  mpz_set_str(a, ca.c_str(), 10);
  long n = static_cast<long>(ca.size() - (ca[0] == '-'));
  double time = -1;
  if (op == "quotient") {
    std::string cb = Coefficient(bt, &sb);
    mpz_set_str(b, cb.c_str(), 10);
    time = Median([&] { mpz_tdiv_q(r, a, b); });
  } else if (op == "tostring") {
    std::vector<char> buffer(ca.size() + 2);
    time = Median([&] { mpz_get_str(buffer.data(), 10, a); });
  } else if (op == "parse") {
    time = Median([&] { mpz_set_str(t, ca.c_str(), 10); });
  } else if (op == "pow") {
    unsigned long power = std::stoul(bt);
    time = Median([&] { mpz_pow_ui(r, a, power); });
  } else if (op == "sqrt") {
    time = Median([&] {
      mpz_ui_pow_ui(t, 10, static_cast<unsigned long>(2 * n - sa));
      mpz_mul(t, t, a);
      mpz_sqrt(r, t);
    });
  } else {
    std::string cb = Coefficient(bt, &sb);
    mpz_set_str(b, cb.c_str(), 10);
    // The operands at a common scale for + and -, as the decimal type
    // aligns them.
    if (op == "add" || op == "sub") {
      mpz_ui_pow_ui(t, 10, static_cast<unsigned long>(std::max(sa, sb) - std::min(sa, sb)));
      if (sa < sb) {
        mpz_mul(a, a, t);
      } else {
        mpz_mul(b, b, t);
      }
    }
    if (op == "add") time = Median([&] { mpz_add(r, a, b); });
    if (op == "sub") time = Median([&] { mpz_sub(r, a, b); });
    if (op == "mul") time = Median([&] { mpz_mul(r, a, b); });
    if (op == "divide") {
      time = Median([&] {
        mpz_ui_pow_ui(t, 10, static_cast<unsigned long>(n + sb - sa));
        mpz_mul(t, t, a);
        mpz_tdiv_q(r, t, b);
      });
    }
  }
  mpz_clears(a, b, r, t, nullptr);
  return time;
}

double TimeMpfr(const std::string& op, const std::string& at, const std::string& bt) {
  // Bits for the digits of the result: 3.33 a digit, and a few more.
  Decimal a_value = Decimal::Parse(at);
  long n = static_cast<long>(a_value.Digits());
  auto bits = [](long digits) { return static_cast<mpfr_prec_t>(digits * 3.33) + 64; };
  mpfr_t a, b, r;
  mpfr_inits2(bits(2 * n), a, b, r, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_str(a, at.c_str(), 10, MPFR_RNDN);
  double time = -1;
  if (op == "tostring") {
    time = Median([&] {
      mpfr_exp_t exponent;
      char* s = mpfr_get_str(nullptr, &exponent, 10, static_cast<std::size_t>(n), a, MPFR_RNDN);
      mpfr_free_str(s);
    });
  } else if (op == "parse") {
    time = Median([&] { mpfr_set_str(r, at.c_str(), 10, MPFR_RNDN); });
  } else if (op == "pow") {
    unsigned long power = std::stoul(bt);
    mpfr_set_prec(r, bits(static_cast<long>(power) * n));
    time = Median([&] { mpfr_pow_ui(r, a, power, MPFR_RNDN); });
  } else if (op == "sqrt") {
    mpfr_set_prec(r, bits(n + n / 2));
    time = Median([&] { mpfr_sqrt(r, a, MPFR_RNDZ); });
  } else {
    mpfr_set_str(b, bt.c_str(), 10, MPFR_RNDN);
    if (op == "add") time = Median([&] { mpfr_add(r, a, b, MPFR_RNDN); });
    if (op == "sub") time = Median([&] { mpfr_sub(r, a, b, MPFR_RNDN); });
    if (op == "mul") time = Median([&] { mpfr_mul(r, a, b, MPFR_RNDN); });
    if (op == "divide") {
      mpfr_set_prec(r, bits(n + n / 2));
      time = Median([&] { mpfr_div(r, a, b, MPFR_RNDZ); });
    }
    if (op == "quotient") {
      // As many bits as the integer quotient's digits.
      long nb = static_cast<long>(Decimal::Parse(bt).Digits());
      mpfr_set_prec(r, bits(n - nb + 1));
      time = Median([&] { mpfr_div(r, a, b, MPFR_RNDZ); });
    }
  }
  mpfr_clears(a, b, r, static_cast<mpfr_ptr>(nullptr));
  return time;
}

#endif

#if defined(CORVELANTH_BENCH_FLINT)

double TimeFlint(const std::string& op, const std::string& at, const std::string& bt) {
  long sa = 0;
  long sb = 0;
  std::string ca = Coefficient(at, &sa);
  std::string cb = Coefficient(bt, &sb);
  fmpz_t a, b, r;
  fmpz_init(a);
  fmpz_init(b);
  fmpz_init(r);
  fmpz_set_str(a, ca.c_str(), 10);
  fmpz_set_str(b, cb.c_str(), 10);
  // The operands at a common scale, outside the timing, as for GMP.
  if (op == "add" || op == "sub") {
    fmpz_t t;
    fmpz_init(t);
    fmpz_set_ui(t, 10);
    fmpz_pow_ui(t, t, static_cast<unsigned long>(std::max(sa, sb) - std::min(sa, sb)));
    fmpz_mul(sa < sb ? a : b, sa < sb ? a : b, t);
    fmpz_clear(t);
  }
  double time = -1;
  if (op == "add") time = Median([&] { fmpz_add(r, a, b); });
  if (op == "sub") time = Median([&] { fmpz_sub(r, a, b); });
  if (op == "quotient") time = Median([&] { fmpz_tdiv_q(r, a, b); });
  if (op == "mul") {
    time = Median([&] { fmpz_mul(r, a, b); });
    // FLINT's FFT on the limbs, when the operands are long enough for it
    // to be a multiplication of its own (fmpz keeps small values inline).
    mpz_t ga, gb;
    mpz_init(ga);
    mpz_init(gb);
    fmpz_get_mpz(ga, a);
    fmpz_get_mpz(gb, b);
    const mp_size_t la = static_cast<mp_size_t>(mpz_size(ga));
    const mp_size_t lb = static_cast<mp_size_t>(mpz_size(gb));
    if (la >= lb && lb >= 64) {
      std::vector<mp_limb_t> product(static_cast<std::size_t>(la + lb));
      time = std::min(time, Median([&] {
                        flint_mpn_mul_fft_main(product.data(), mpz_limbs_read(ga), la,
                                               mpz_limbs_read(gb), lb);
                      }));
    }
    mpz_clear(ga);
    mpz_clear(gb);
  }
  fmpz_clear(a);
  fmpz_clear(b);
  fmpz_clear(r);
  return time;
}

#endif

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: corvelanth-decimal-bench ENGINE OP A_FILE B_FILE\n");
    return 2;
  }
  std::string engine = argv[1];
  std::string op = argv[2];
  std::string a = ReadFile(argv[3]);
  std::string b = ReadFile(argv[4]);
  double time = -1;
  if (engine == "corvelanth") time = TimeCorvelanth(op, a, b);
  if (engine == "memory") time = TimeMemoryPass(op, a, b);
#if defined(CORVELANTH_BENCH_GMP)
  if (engine == "gmp") time = TimeGmp(op, a, b);
  if (engine == "mpfr") time = TimeMpfr(op, a, b);
#endif
#if defined(CORVELANTH_BENCH_FLINT)
  if (engine == "flint") time = TimeFlint(op, a, b);
#endif
  if (time < 0) {
    std::fprintf(stderr, "corvelanth-decimal-bench: no %s %s here\n", engine.c_str(), op.c_str());
    return 2;
  }
  std::printf("%.6g\n", time);
  return 0;
}
