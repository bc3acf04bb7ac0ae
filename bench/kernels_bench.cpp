// The fast kernels at and around the sizes where they change method: the word
// products (schoolbook, Karatsuba, transform), the word divisions (schoolbook,
// recursive), ProductRun and QuotientRun, and the two switches of the
// operations: long multiplication against ProductRun for short factors, and
// the digit steps of Division against QuotientRun.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "base/fields.h"
#include "corvelanth/threads.h"
#include "divide/divide.h"
#include "kernels/digits.h"
#include "kernels/div.h"
#include "kernels/div_steps.h"
#include "kernels/mul.h"
#include "kernels/mul_avx512.h"
#include "kernels/ntt.h"
#include "kernels/quotient.h"
#include "kernels/scratch.h"
#include "kernels/words.h"
#include "multiply/product.h"
#include "support/reference.h"

namespace {

using namespace corvelanth::internal;

WordVector Words(std::size_t n, unsigned seed) {
  std::mt19937_64 rng(seed);
  WordVector w(n);
  for (Word& x : w) x = rng() % kWordBase;
  w[n - 1] |= 1;
  return w;
}

// A random digit run with a non-zero first digit.
std::string Digits(std::size_t n, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::string s(n, '0');
  for (char& c : s) c = static_cast<char>('0' + rng() % 10);
  s[0] = static_cast<char>('1' + rng() % 9);
  return s;
}

// Word products of N x N words by each method.
template <void (*Mul)(Word*, const Word*, std::size_t, const Word*, std::size_t)>
void BM_WordProduct(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  WordVector a = Words(n, 1), b = Words(n, 2), r(2 * n);
  for (auto _ : state) {
    Mul(r.data(), a.data(), n, b.data(), n);
    benchmark::DoNotOptimize(r.data());
  }
}
// Around kKaratsubaWords.
BENCHMARK(BM_WordProduct<MulSchoolbook>)
    ->Arg(16)
    ->Arg(24)
    ->Arg(32)
    ->Arg(40)
    ->Arg(48)
    ->Arg(64)
    ->Arg(128)
    ->Unit(benchmark::kMicrosecond);
// Toom-3 one level over MulKaratsuba against MulKaratsuba (which takes it
// from kToom3Words on, kToom3SquareWords for squares), around the two.
void ToomSizes(benchmark::internal::Benchmark* b) {
  for (int n : {64,  96,  128, 139, 160,  192,  224,  256,  320,  400,
                556, 694, 800, 927, 1000, 1200, 1389, 2000, 2800, 5556})
    b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_WordProduct<MulKaratsuba>)
    ->Arg(16)
    ->Arg(24)
    ->Arg(32)
    ->Arg(40)
    ->Arg(48)
    ->Arg(347)
    ->Arg(694)
    ->Arg(1400)
    ->Apply(ToomSizes);
BENCHMARK(BM_WordProduct<MulToom3>)->Apply(ToomSizes);

// The transform, chosen by estimated time from kNttMinWords on (NttPreferred);
// 556 words are 10,000 digits, 55,556 words 1,000,000.
BENCHMARK(BM_WordProduct<MulNtt>)
    ->Arg(400)
    ->Arg(556)
    ->Arg(694)
    ->Arg(1000)
    ->Arg(1400)
    ->Arg(2000)
    ->Arg(2800)
    ->Arg(5556)
    ->Arg(55556)
    ->Unit(benchmark::kMicrosecond);

// MulNtt's two ways around kNttChunkedMinWords and past the two-prime
// transform's limit (69,334 words, 1,248,000 digits): the words as the
// coefficients, or chunks of 24 digits; MulWordsFast (the two-prime
// transform on 16-digit words up to its limit) beside them.
void ChunkSizes(benchmark::internal::Benchmark* b) {
  for (int n : {1400, 2000, 2800, 5556, 58334, 61112, 66667, 72223}) b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_WordProduct<ntt::MulWordValues>)->Apply(ChunkSizes);
BENCHMARK(BM_WordProduct<ntt::MulChunks>)->Apply(ChunkSizes);
BENCHMARK(BM_WordProduct<MulWordsFast>)->Apply(ChunkSizes);

// A forward and an inverse transform of length N modulo the first prime,
// with the vector levels (Arg 1) or the scalar ones (Arg 0), one thread:
// the lengths 2^k and 3 2^k of the division's blocks and of the long
// products.
void BM_Transform(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  const std::size_t m = n % 3 == 0 ? n / 3 : n;
  const ntt::Modulus& mod = ntt::kModuli[0];
  std::vector<ntt::U64> roots(ntt::RootTableWords(m)), roots3(n != m ? 4 * m : 0);
  ntt::Radix3Roots r3;
  if (n != m) ntt::BuildRadix3Roots(r3, m, mod, roots3.data(), 1);
  ntt::BuildRoots(roots.data(), m, mod, n != m ? &r3 : nullptr, 1);
  std::vector<ntt::U64> x(n);
  std::mt19937_64 rng(5);
  for (ntt::U64& v : x) v = rng() % mod.p;
  ntt::SetVectorTransforms(state.range(1) != 0);
  const ntt::RootConstants c(mod);
  for (auto _ : state) {
    ntt::Forward(x.data(), n, m, roots.data(), r3, c, 1);
    for (ntt::U64& v : x) v = ntt::Reduce(v, mod.p2);
    ntt::Inverse(x.data(), n, m, roots.data(), r3, c, 1);
    for (ntt::U64& v : x) v = ntt::Reduce(ntt::Reduce(v, mod.p2), mod.p);
    benchmark::DoNotOptimize(x.data());
  }
  ntt::SetVectorTransforms(true);
}
BENCHMARK(BM_Transform)
    ->ArgsProduct({{3072, 4096, 1 << 16, 3 << 15, 1 << 20, 3 << 19}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// Squares of N words by each method (the same words as both operands),
// against BM_WordProduct of the same N in the same run.
template <void (*Mul)(Word*, const Word*, std::size_t, const Word*, std::size_t)>
void BM_WordSquare(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  WordVector a = Words(n, 1), r(2 * n);
  for (auto _ : state) {
    Mul(r.data(), a.data(), n, a.data(), n);
    benchmark::DoNotOptimize(r.data());
  }
}
BENCHMARK(BM_WordSquare<MulSchoolbook>)
    ->Arg(16)
    ->Arg(32)
    ->Arg(48)
    ->Arg(64)
    ->Arg(128)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WordSquare<MulKaratsuba>)->Arg(32)->Arg(48)->Arg(56)->Arg(347)->Apply(ToomSizes);
BENCHMARK(BM_WordSquare<MulToom3>)->Apply(ToomSizes);
BENCHMARK(BM_WordSquare<MulWords>)
    ->Arg(28)
    ->Arg(56)
    ->Arg(96)
    ->Arg(139)
    ->Arg(278)
    ->Arg(556)
    ->Arg(1389)
    ->Arg(5556)
    ->Arg(55556)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WordProduct<MulWords>)
    ->Arg(4)
    ->Arg(20)
    ->Arg(28)
    ->Arg(56)
    ->Arg(96)
    ->Arg(139)
    ->Arg(278)
    ->Arg(556)
    ->Arg(694)
    ->Arg(1000)
    ->Arg(1389)
    ->Arg(1400)
    ->Arg(2000)
    ->Arg(2800)
    ->Arg(4000)
    ->Arg(5556)
    ->Arg(8000)
    ->Arg(55556)
    ->Unit(benchmark::kMicrosecond);

// The column sums of N x N words (ConvolveWords) and their split into words
// (CarryColumns) apart, with the vector forms (second argument 1, where the
// processor has them) or the scalar ones (0).
void BM_ColumnSums(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  const bool was_on = SetVectorColumnSums(state.range(1) != 0);
  WordVector a = Words(n, 1), b = Words(n, 2);
  std::vector<U128> c(2 * n - 1);
  for (auto _ : state) {
    ConvolveWords(c.data(), a.data(), n, b.data(), n);
    benchmark::DoNotOptimize(c.data());
  }
  SetVectorColumnSums(was_on);
}
void BM_ColumnSplit(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  const bool was_on = SetVectorColumnSums(state.range(1) != 0);
  WordVector a = Words(n, 1), b = Words(n, 2), r(2 * n);
  std::vector<U128> c(2 * n - 1);
  ConvolveWords(c.data(), a.data(), n, b.data(), n);
  for (auto _ : state) {
    CarryColumns(r.data(), c.data(), n, n);
    benchmark::DoNotOptimize(r.data());
  }
  SetVectorColumnSums(was_on);
}
BENCHMARK(BM_ColumnSums)->ArgsProduct({{16, 56, 128, 320}, {0, 1}});
BENCHMARK(BM_ColumnSplit)->ArgsProduct({{16, 56, 128, 320}, {0, 1}});

// Karatsuba against the transform where NttPreferred switches (with the
// scalar levels and with the vector ones), balanced
// and with the longer operand twice and four times the shorter (NA x NB).
void ProductCrossoverShapes(benchmark::internal::Benchmark* b) {
  for (int nb : {400, 500, 550, 600, 650, 700, 850, 1000, 1150, 1300, 1500, 1700}) {
    for (int ratio : {1, 2, 4}) b->Args({ratio * nb, nb});
  }
}

// Word products of NA x NB words by each method, and by MulWords' choice:
// the small and unbalanced shapes of the recursive division's products.
template <void (*Mul)(Word*, const Word*, std::size_t, const Word*, std::size_t)>
void BM_WordProductBy(benchmark::State& state) {
  const std::size_t na = static_cast<std::size_t>(state.range(0));
  const std::size_t nb = static_cast<std::size_t>(state.range(1));
  WordVector a = Words(na, 11), b = Words(nb, 12), r(na + nb);
  for (auto _ : state) {
    Mul(r.data(), a.data(), na, b.data(), nb);
    benchmark::DoNotOptimize(r.data());
  }
}
void WordProductShapes(benchmark::internal::Benchmark* b) {
  static const int kShapes[][2] = {{1, 1},   {2, 2},    {4, 4},     {10, 10},   {20, 20},
                                   {35, 70}, {70, 140}, {140, 140}, {139, 280}, {280, 280},
                                   {2, 280}, {10, 280}, {64, 600},  {556, 556}, {1000, 3000}};
  for (const auto& shape : kShapes) b->Args({shape[0], shape[1]});
}
BENCHMARK(BM_WordProductBy<MulSchoolbook>)->Apply(WordProductShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WordProductBy<MulKaratsuba>)->Apply(WordProductShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WordProductBy<MulWords>)->Apply(WordProductShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WordProductBy<MulKaratsuba>)
    ->Apply(ProductCrossoverShapes)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WordProductBy<MulNtt>)->Apply(ProductCrossoverShapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WordProductBy<MulWords>)->Apply(ProductCrossoverShapes)->Unit(benchmark::kMicrosecond);

// The transform with two primes on N x N words of sixteen digits: 625 words
// are 10,000 digits, 6,250 words 100,000, 62,500 words 1,000,000.
void BM_WordProduct16(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  WordVector a = Words(n, 1), b = Words(n, 2), r(2 * n);
  for (Word& x : a) x %= kWord16Base;
  for (Word& x : b) x %= kWord16Base;
  for (auto _ : state) {
    MulNtt16(r.data(), a.data(), n, b.data(), n);
    benchmark::DoNotOptimize(r.data());
  }
}
BENCHMARK(BM_WordProduct16)
    ->Arg(391)
    ->Arg(450)
    ->Arg(781)
    ->Arg(625)
    ->Arg(1125)
    ->Arg(1575)
    ->Arg(2250)
    ->Arg(6250)
    ->Arg(62500)
    ->Unit(benchmark::kMicrosecond);

// ProductRun of N x N digits, the Multiply kernel.
void BM_ProductRun(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  std::string a = Digits(n, 3), b = Digits(n, 4);
  for (auto _ : state) benchmark::DoNotOptimize(ProductRun(a.data(), n, b.data(), n));
}
BENCHMARK(BM_ProductRun)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1'000)
    ->Arg(7'200)
    ->Arg(10'000)
    ->Arg(18'000)
    ->Arg(23'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMicrosecond);

// Long multiplication (SchoolbookProductDigits) against ProductRun for
// factors of M and N digits.
void BM_ProductDigitsBy(benchmark::State& state) {
  const std::size_t m = static_cast<std::size_t>(state.range(0));
  const std::size_t n = static_cast<std::size_t>(state.range(1));
  const bool fast = state.range(2) != 0;
  std::string a = Digits(m, 5), b = Digits(n, 6);
  for (auto _ : state) {
    benchmark::DoNotOptimize(fast ? ProductRun(a.data(), m, b.data(), n)
                                  : SchoolbookProductDigits(a, b));
  }
  state.SetLabel(fast ? "ProductRun" : "long multiplication");
}
BENCHMARK(BM_ProductDigitsBy)
    ->ArgsProduct({{1, 2, 4, 6, 8, 12, 32}, {1, 4, 6, 8, 10, 20, 40, 1000}, {0, 1}});

// Word divisions of 2N by N words by each route (kRecursiveDivisionWords).
template <void (*Divide)(Word*, Word*, const Word*, std::size_t, const Word*, std::size_t)>
void BM_WordDivision(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  WordVector a = Words(2 * n, 7), b = Words(n, 8), q(n + 1), r(n);
  for (auto _ : state) {
    Divide(q.data(), r.data(), a.data(), 2 * n, b.data(), n);
    benchmark::DoNotOptimize(q.data());
  }
}
BENCHMARK(BM_WordDivision<DivideWordsSchoolbook>)
    ->Arg(4)
    ->Arg(8)
    ->Arg(12)
    ->Arg(16)
    ->Arg(24)
    ->Arg(28)
    ->Arg(32)
    ->Arg(48)
    ->Arg(64)
    ->Arg(128)
    ->Arg(278)
    ->Unit(benchmark::kMicrosecond);
// The blocks of BlockDivide, by block length (second argument).
void BM_WordDivisionBlock(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  const std::size_t block = static_cast<std::size_t>(state.range(1));
  WordVector a = Words(2 * n, 7), b = Words(n, 8), q(n + 1), r(n);
  for (auto _ : state) {
    DivideWordsBlock(q.data(), r.data(), a.data(), 2 * n, b.data(), n, block);
    benchmark::DoNotOptimize(q.data());
  }
}
BENCHMARK(BM_WordDivisionBlock)
    ->ArgsProduct({{12, 16, 24, 28, 48, 128, 278}, {4, 6, 8, 12, 16}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WordDivision<DivideWords>)
    ->Arg(4)
    ->Arg(8)
    ->Arg(12)
    ->Arg(16)
    ->Arg(24)
    ->Arg(28)
    ->Arg(32)
    ->Arg(48)
    ->Arg(64)
    ->Arg(128)
    ->Arg(278)
    ->Arg(1389)
    ->Arg(1482)
    ->Arg(2778)
    ->Unit(benchmark::kMicrosecond);

// Word divisions of NA words by a divisor of NB = 1 or 2 words (the short
// divisors of ShortDivision, kernels/div.h), random words throughout: NA of
// 55,556 words is a dividend of 1,000,000 digits.
void BM_ShortDivision(benchmark::State& state) {
  const std::size_t nb = static_cast<std::size_t>(state.range(0));
  const std::size_t na = static_cast<std::size_t>(state.range(1));
  WordVector a = Words(na, 15), b = Words(nb, 16), q(na - nb + 1), r(nb);
  for (auto _ : state) {
    DivideWords(q.data(), r.data(), a.data(), na, b.data(), nb);
    benchmark::DoNotOptimize(q.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * na));
}
BENCHMARK(BM_ShortDivision)
    ->ArgsProduct({{1, 2}, {4, 8, 16, 32, 64, 128, 256, 512, 1024, 55'556}})
    ->Unit(benchmark::kMicrosecond);

// The remainder alone of the same dividends by one word (RemWord), against
// BM_ShortDivision/1 and BM_GmpShortRemainder (bench/peers_gmp.cpp).
void BM_ShortRemainder(benchmark::State& state) {
  const std::size_t na = static_cast<std::size_t>(state.range(0));
  WordVector a = Words(na, 15), b = Words(1, 16);
  for (auto _ : state) benchmark::DoNotOptimize(RemWord(a.data(), na, b[0]));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * na));
}
BENCHMARK(BM_ShortRemainder)->Arg(64)->Arg(1024)->Arg(55'556)->Unit(benchmark::kMicrosecond);

// The estimated quotient of the same shapes, against BM_WordDivision<DivideWords>.
void BM_WordDivisionEstimate(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  WordVector a = Words(2 * n, 7), b = Words(n, 8), q(n + 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(DivideWordsEstimate(q.data(), a.data(), 2 * n, b.data(), n));
  }
}
BENCHMARK(BM_WordDivisionEstimate)
    ->Arg(24)
    ->Arg(64)
    ->Arg(278)
    ->Arg(1389)
    ->Arg(2778)
    ->Unit(benchmark::kMicrosecond);

// Word divisions of a dividend of NB + 1 random words followed by Z zero
// words by NB words, the shape of a quotient's fraction: around the sizes of
// the blockwise division of the zeros (kShiftedMinWords, kShiftedMaxWords,
// kShiftedMinZeros).
void BM_ZeroTailDivision(benchmark::State& state) {
  const std::size_t nb = static_cast<std::size_t>(state.range(0));
  const std::size_t z = static_cast<std::size_t>(state.range(1));
  WordVector a = Words(nb + 1, 13), b = Words(nb, 14);
  a.insert(a.begin(), z, Word{0});
  WordVector q(a.size() - nb + 1), r(nb);
  for (auto _ : state) {
    DivideWords(q.data(), r.data(), a.data(), a.size(), b.data(), nb);
    benchmark::DoNotOptimize(q.data());
  }
}
BENCHMARK(BM_ZeroTailDivision)
    ->ArgsProduct({{1, 2, 4, 8, 28, 64, 128, 200, 278}, {64, 128, 256, 556}})
    ->Args({1, 8})
    ->Args({1, 16})
    ->Args({1, 32})
    ->Unit(benchmark::kMicrosecond);

// QuotientRun of an A-digit dividend by a B-digit divisor with 9999 fraction
// digits, the Division kernel.
void BM_QuotientRun(benchmark::State& state) {
  std::string a = Digits(static_cast<std::size_t>(state.range(0)), 9);
  std::string b = Digits(static_cast<std::size_t>(state.range(1)), 10);
  for (auto _ : state) benchmark::DoNotOptimize(QuotientRun(a, b, 9999));
}
BENCHMARK(BM_QuotientRun)
    ->Args({10, 5})
    ->Args({100, 50})
    ->Args({1'000, 500})
    ->Args({10'000, 5'000})
    ->Args({100'000, 50'000})
    ->Args({1'000'000, 10})
    ->Args({20, 10'000})
    ->Unit(benchmark::kMicrosecond);

// Division's switch: the digit steps (DivideStep once per digit, as the
// driver runs them) against QuotientRun, on quotients that end after a few
// digits and on ones that run to the limit.
void BM_DivisionBy(benchmark::State& state) {
  static const char* const kCases[][2] = {{"1", "8"}, {"100", "7"}, {"123456789", "3"},
                                          {"1", "3"}, {"2", "7"},   {"1234567890", "12345"}};
  const char* const* c = kCases[state.range(0)];
  const bool fast = state.range(1) != 0;
  Fields f;
  f.DigitTable = "0123456789";
  const DigitArray dividend = DigitArray::FromDigits(c[0]);
  f.DivisorDigits = DigitArray::FromDigits(c[1]);
  for (auto _ : state) {
    if (fast) {
      benchmark::DoNotOptimize(QuotientRun(c[0], c[1], kMaxDivisionSteps - 1));
      continue;
    }
    DigitArray remainder = dividend;
    StepBuffers buffers;
    std::string digits = DivideStep(f, f.DivisorDigits, remainder, buffers);
    for (int step = 1; step < kMaxDivisionSteps && !(remainder.size() == 1 && remainder[0] == '0');
         ++step) {
      remainder.Append('0');
      digits += DivideStep(f, f.DivisorDigits, remainder, buffers);
    }
    benchmark::DoNotOptimize(digits);
  }
  state.SetLabel(std::string(c[0]) + " / " + c[1] + (fast ? ": QuotientRun" : ": digit steps"));
}
BENCHMARK(BM_DivisionBy)->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Balanced word divisions of 2N by N words by DivideWords, random words: N
// of 278, 2,778, 27,778 and 277,778 words are 10,000 / 5,000 to 10,000,000
// / 5,000,000 digits, against BM_GmpBalancedDivision (bench/peers_gmp.cpp);
// the sizes around kNewtonDivisionWords.
void BM_BalancedDivision(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  WordVector a = Words(2 * n, 7), b = Words(n, 8), q(n + 1), r(n);
  for (auto _ : state) {
    DivideWords(q.data(), r.data(), a.data(), 2 * n, b.data(), n);
    benchmark::DoNotOptimize(q.data());
  }
}
// The normalised operands of a balanced division of 2N by N random words,
// the dividend copied back before each division (a pass over its words,
// small beside the division).
struct NewtonShape {
  WordVector u, v, work, q;
  ScratchArena arena;
  explicit NewtonShape(std::size_t n) : q(n + 1), arena(DivisionScratchWords(2 * n, n)) {
    WordVector a = Words(2 * n, 7), b = Words(n, 8);
    Normalised norm(a.data(), 2 * n, b.data(), n);
    u.assign(norm.u.data(), norm.u.data() + 2 * n + 1);
    v.assign(norm.v.data(), norm.v.data() + n);
    work.resize(u.size());
  }
  Word* Dividend() {
    std::copy(u.begin(), u.end(), work.begin());
    return work.data();
  }
};

// NewtonDivide on the normalised shapes of BM_BalancedDivision in 1, 2, 3
// or 4 blocks (kNewtonThreeBlockWords, kNewtonTwoBlockWords).
void BM_NewtonBlocks(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  const std::size_t blocks = static_cast<std::size_t>(state.range(1));
  NewtonShape shape(n);
  for (auto _ : state) {
    NewtonDivide(shape.q.data(), shape.Dividend(), 2 * n + 1, shape.v.data(), n,
                 kNewtonReciprocalWords, blocks);
    benchmark::DoNotOptimize(shape.q.data());
  }
}
BENCHMARK(BM_NewtonBlocks)
    ->ArgsProduct({{1000, 1389, 2000, 2778, 4000, 10000, 27778, 277778}, {1, 2, 3, 4}})
    ->Unit(benchmark::kMillisecond);
// Below kNewtonDivisionWords, beside BM_RecursiveBase's same shapes.
BENCHMARK(BM_NewtonBlocks)
    ->ArgsProduct({{278, 400, 556, 800, 1000}, {1, 2, 3}})
    ->Unit(benchmark::kMicrosecond);

// NewtonQuotient (the quotient alone, the last block's remainder left out)
// on the same shapes with a guard word below the dividend, as
// DivideWordsQuotient gives them, in 1, 2, 3 or 4 blocks (the second
// argument; kNewtonQuotientThreeBlockWords, kNewtonQuotientTwoBlockWords),
// the reciprocal by one division below `base` words (the third), and at
// the block division's lengths with Newton's steps from a few words.
void BM_NewtonQuotientBlocks(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  const std::size_t blocks = static_cast<std::size_t>(state.range(1));
  const std::size_t base = static_cast<std::size_t>(state.range(2));
  NewtonShape shape(n);
  shape.u.insert(shape.u.begin(), Word{0});
  shape.work.resize(shape.u.size());
  shape.q.resize(n + 2);
  for (auto _ : state) {
    NewtonQuotient(shape.q.data(), shape.Dividend(), 2 * n + 2, shape.v.data(), n, base, blocks);
    benchmark::DoNotOptimize(shape.q.data());
  }
}
BENCHMARK(BM_NewtonQuotientBlocks)
    ->ArgsProduct({{1200, 1389, 2000, 2778, 4000, 5556, 10000, 27778},
                   {1, 2, 3, 4},
                   {static_cast<std::int64_t>(kNewtonReciprocalWords)}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NewtonQuotientBlocks)
    ->ArgsProduct({{28, 48, 64, 96, 120}, {1, 2}, {3, 4, 6, 10, 16, 250}})
    ->Unit(benchmark::kMicrosecond);

// The balanced divisions by multiplying (DivideWordsQuotientByMultiplying,
// first argument 0, and DivideWordsByMultiplying, 1) of 2N by N random
// words in 1 to 3 blocks (the third argument), the reciprocal's steps from
// `base` words (the fourth), beside BM_BalancedQuotient and
// BM_BalancedDivision.
void BM_MultiplyDivision(benchmark::State& state) {
  const bool remainder = state.range(0) != 0;
  const std::size_t n = static_cast<std::size_t>(state.range(1));
  const std::size_t blocks = static_cast<std::size_t>(state.range(2));
  const std::size_t base = static_cast<std::size_t>(state.range(3));
  WordVector a = Words(2 * n, 7), b = Words(n, 8), q(n + 1), r(n);
  for (auto _ : state) {
    if (remainder) {
      DivideWordsByMultiplying(q.data(), r.data(), a.data(), 2 * n, b.data(), n, base, blocks);
    } else {
      DivideWordsQuotientByMultiplying(q.data(), a.data(), 2 * n, b.data(), n, base, blocks);
    }
    benchmark::DoNotOptimize(q.data());
  }
}
BENCHMARK(BM_MultiplyDivision)
    ->ArgsProduct({{0, 1},
                   {26, 28, 40, 48, 56, 64, 96, 120, 160, 200, 278, 400, 556, 800, 1000},
                   {1, 2, 3},
                   {3, 6, 10, 16}})
    ->Unit(benchmark::kMicrosecond);

// NewtonDivide with the reciprocal found by one division below the given
// words (kNewtonReciprocalWords), the second argument.
void BM_NewtonReciprocalBase(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  const std::size_t base = static_cast<std::size_t>(state.range(1));
  NewtonShape shape(n);
  for (auto _ : state) {
    NewtonDivide(shape.q.data(), shape.Dividend(), 2 * n + 1, shape.v.data(), n, base);
    benchmark::DoNotOptimize(shape.q.data());
  }
}
BENCHMARK(BM_NewtonReciprocalBase)
    ->ArgsProduct({{1389, 2778, 5556}, {60, 125, 250, 500, 1000}})
    ->Unit(benchmark::kMicrosecond);

// Newton's reciprocal alone of the divisor's top K words (the first
// argument), beside the divisions it serves: NewtonDivide's blocks of 2,778
// words take one of 928 words, of 5,556 words one of 1,853.
void BM_NewtonReciprocal(benchmark::State& state) {
  const std::size_t k = static_cast<std::size_t>(state.range(0));
  NewtonShape shape(k);
  WordVector y(k + 1);
  for (auto _ : state) {
    NewtonReciprocal(y.data(), shape.v.data(), k, true);
    benchmark::DoNotOptimize(y.data());
  }
}
BENCHMARK(BM_NewtonReciprocal)
    ->Arg(464)
    ->Arg(928)
    ->Arg(1389)
    ->Arg(1853)
    ->Unit(benchmark::kMicrosecond);

// The recursive division on the same normalised shapes with its halving
// stopped below the given base (kRecursiveDivisionWords), the second
// argument; the base's two sides for 2N / N words.
void BM_RecursiveBase(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  const std::size_t base = static_cast<std::size_t>(state.range(1));
  NewtonShape shape(n);
  for (auto _ : state) {
    RecursiveDivideFrom(shape.q.data(), shape.Dividend(), 2 * n + 1, shape.v.data(), n, false,
                        base);
    benchmark::DoNotOptimize(shape.q.data());
  }
}
BENCHMARK(BM_RecursiveBase)
    ->ArgsProduct({{128, 278, 556, 1000, 1389, 2778}, {28, 40, 56, 72, 96}})
    ->Unit(benchmark::kMicrosecond);

// The same divisions in the blocks NewtonDivide takes, with the products
// modulo 10^D - 1 (the blocks' remainders by the divisor's transforms made
// once, the reciprocal's steps) from kNewtonCyclicWords words on (1) or
// never (0): the threshold's two sides, at and around it and at 10^5 to
// 10^7 digits.
void BM_NewtonCyclic(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  const std::size_t cyclic = state.range(1) != 0 ? kNewtonCyclicWords : ~std::size_t{0};
  NewtonShape shape(n);
  for (auto _ : state) {
    NewtonDivideCyclic(shape.q.data(), shape.Dividend(), 2 * n + 1, shape.v.data(), n,
                       kNewtonReciprocalWords, 0, cyclic);
    benchmark::DoNotOptimize(shape.q.data());
  }
}
BENCHMARK(BM_NewtonCyclic)
    ->ArgsProduct({{1200, 2000, 2778, 10000, 27778, 277778}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The quotient alone (DivideWordsQuotient) of BM_BalancedDivision's shapes.
void BM_BalancedQuotient(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  WordVector a = Words(2 * n, 7), b = Words(n, 8), q(n + 1);
  for (auto _ : state) {
    DivideWordsQuotient(q.data(), a.data(), 2 * n, b.data(), n);
    benchmark::DoNotOptimize(q.data());
  }
}
// The divisors' lengths around the blocks (kBlockDivisionWords) and the
// divisions by multiplying (kMultiplyQuotientMinWords,
// kMultiplyDivisionMinWords, kMultiplyMaxWords).
void AroundMultiplyDivision(benchmark::internal::Benchmark* b) {
  for (int n : {26, 28, 40, 48, 56, 64, 96, 120, 160, 200, 278, 399, 400}) b->Arg(n);
}
BENCHMARK(BM_BalancedQuotient)
    ->Apply(AroundMultiplyDivision)
    ->Arg(1000)
    ->Arg(1389)
    ->Arg(2000)
    ->Arg(2778)
    ->Arg(4000)
    ->Arg(5556)
    ->Unit(benchmark::kMicrosecond);

// The quotient alone in blocks (DivideWordsBlockQuotient) of the same
// shapes, by block length (second argument), the vector column sums on (1)
// or off (0, third argument).
void BM_BlockQuotient(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  const std::size_t block = static_cast<std::size_t>(state.range(1));
  const bool was = SetVectorColumnSums(state.range(2) != 0);
  WordVector a = Words(2 * n, 7), b = Words(n, 8), q(n + 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        DivideWordsBlockQuotient(q.data(), a.data(), 2 * n, b.data(), n, block));
    benchmark::DoNotOptimize(q.data());
  }
  SetVectorColumnSums(was);
}
BENCHMARK(BM_BlockQuotient)
    ->ArgsProduct({{26, 28, 40, 55}, {6, 8, 10, 12, 16}, {1}})
    ->ArgsProduct({{28}, {12}, {0}})
    ->Unit(benchmark::kMicrosecond);

// The quotient alone by signed column rows (DivideWordsRowsQuotient, second
// argument 0) against what divided those shapes before them (1): the block
// division's quotient (DivideWordsBlockQuotient) and, where it defers or
// the divisor is too short for blocks, the schoolbook division.
void BM_RowsQuotient(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  const bool rows = state.range(1) == 0;
  WordVector a = Words(2 * n, 7), b = Words(n, 8), q(n + 1), r(n);
  for (auto _ : state) {
    if (rows) {
      benchmark::DoNotOptimize(DivideWordsRowsQuotient(q.data(), a.data(), 2 * n, b.data(), n));
    } else if (!DivideWordsBlockQuotient(q.data(), a.data(), 2 * n, b.data(), n)) {
      DivideWordsSchoolbook(q.data(), r.data(), a.data(), 2 * n, b.data(), n);
    }
    benchmark::DoNotOptimize(q.data());
  }
}
BENCHMARK(BM_RowsQuotient)
    ->ArgsProduct({{4, 8, 12, 16, 20, 24, 26, 28, 32, 36, 40, 44, 48, 52, 55}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_BalancedDivision)
    ->Arg(1000)
    ->Arg(1389)
    ->Arg(2778)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(27778)
    ->Arg(277778)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BalancedDivision)->Apply(AroundMultiplyDivision)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Products, squares and balanced divisions on several threads (SetThreadCount,
// the count put back to 1 after): N x N words on T threads, the T = 1 case
// of the same N the one to compare with in the same run. 55,556 and 555,556
// words are 10^6 and 10^7 digits; 3,000 to 16,000 words have transforms
// around kNttThreadsMinLength.
void ThreadCounts(benchmark::internal::Benchmark* b) {
  for (int n : {55'556, 555'556}) {
    for (int t : {1, 2, 4, 8}) b->Args({n, t});
  }
  for (int n : {3'000, 5'000, 8'000, 16'000}) {
    for (int t : {1, 2, 4}) b->Args({n, t});
  }
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

// N x N words on T threads, or the square of the first N words.
void ThreadedProduct(benchmark::State& state, bool square) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  WordVector a = Words(n, 1), b = square ? a : Words(n, 2), r(2 * n);
  const Word* second = square ? a.data() : b.data();
  corvelanth::SetThreadCount(static_cast<unsigned>(state.range(1)));
  for (auto _ : state) {
    MulWords(r.data(), a.data(), n, second, n);
    benchmark::DoNotOptimize(r.data());
  }
  corvelanth::SetThreadCount(1);
}
// The transform's product over the factors' words (ntt::MulNttOver, a
// transform less in its working space), N x N words on T threads, against
// BM_ThreadedProduct of the same N and T in the same run; the factors are
// copied in outside the timing.
void BM_ThreadedProductOver(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  WordVector a = Words(n, 1), b = Words(n, 2), words(2 * n);
  corvelanth::SetThreadCount(static_cast<unsigned>(state.range(1)));
  for (auto _ : state) {
    state.PauseTiming();
    std::copy(a.begin(), a.end(), words.begin());
    std::copy(b.begin(), b.end(), words.begin() + n);
    state.ResumeTiming();
    ntt::MulNttOver(words.data(), n, n);
    benchmark::DoNotOptimize(words.data());
  }
  corvelanth::SetThreadCount(1);
}
void BM_ThreadedProduct(benchmark::State& state) { ThreadedProduct(state, false); }
void BM_ThreadedSquare(benchmark::State& state) { ThreadedProduct(state, true); }
BENCHMARK(BM_ThreadedProduct)->Apply(ThreadCounts);
BENCHMARK(BM_ThreadedProductOver)
    ->Args({55'556, 1})
    ->Args({55'556, 4})
    ->Args({555'556, 1})
    ->Args({555'556, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ThreadedSquare)
    ->Args({555'556, 1})
    ->Args({555'556, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ThreadedDivision(benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  WordVector a = Words(2 * n, 7), b = Words(n, 8), q(n + 1), r(n);
  corvelanth::SetThreadCount(static_cast<unsigned>(state.range(1)));
  for (auto _ : state) {
    DivideWords(q.data(), r.data(), a.data(), 2 * n, b.data(), n);
    benchmark::DoNotOptimize(q.data());
  }
  corvelanth::SetThreadCount(1);
}
BENCHMARK(BM_ThreadedDivision)
    ->Args({277'778, 1})
    ->Args({277'778, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
