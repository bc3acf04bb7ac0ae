// The decimal type's operations at 10 to 1,000,000 digits: operands of n
// random digits with n/2 after the point; Divide and Sqrt at scale n; the
// power a 10-digit value to the power 100,000. Then the sums of word runs
// that the decimal type and the kernels use.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "corvelanth/decimal.h"
#include "decimal/access.h"
#include "decimal/natural.h"
#include "decimal/word_add_avx2.h"
#include "decimal/word_add_avx512.h"

namespace {

using corvelanth::Decimal;

std::string DecimalText(std::int64_t n, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::string digits(1, static_cast<char>('1' + rng() % 9));
  while (static_cast<std::int64_t>(digits.size()) < n)
    digits += static_cast<char>('0' + rng() % 10);
  if (n / 2 > 0) digits.insert(digits.size() - static_cast<std::size_t>(n / 2), ".");
  return digits;
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (std::int64_t n : {10, 1'000, 100'000, 1'000'000}) b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
}

void BM_DecimalAdd(benchmark::State& state) {
  Decimal a = Decimal::Parse(DecimalText(state.range(0), 1));
  Decimal b = Decimal::Parse(DecimalText(state.range(0), 2));
  for (auto _ : state) benchmark::DoNotOptimize(a + b);
}
BENCHMARK(BM_DecimalAdd)->Apply(Sizes);

void BM_DecimalSubtract(benchmark::State& state) {
  Decimal a = Decimal::Parse(DecimalText(state.range(0), 1));
  Decimal b = Decimal::Parse(DecimalText(state.range(0), 2));
  for (auto _ : state) benchmark::DoNotOptimize(a - b);
}
BENCHMARK(BM_DecimalSubtract)->Apply(Sizes);

void BM_DecimalMultiply(benchmark::State& state) {
  Decimal a = Decimal::Parse(DecimalText(state.range(0), 1));
  Decimal b = Decimal::Parse(DecimalText(state.range(0), 2));
  for (auto _ : state) benchmark::DoNotOptimize(a * b);
}
BENCHMARK(BM_DecimalMultiply)->Apply(Sizes);

void BM_DecimalDivide(benchmark::State& state) {
  Decimal a = Decimal::Parse(DecimalText(state.range(0), 1));
  Decimal b = Decimal::Parse(DecimalText(state.range(0), 2));
  for (auto _ : state) benchmark::DoNotOptimize(corvelanth::Divide(a, b, state.range(0)));
}
BENCHMARK(BM_DecimalDivide)->Apply(Sizes);

void BM_DecimalSqrt(benchmark::State& state) {
  Decimal a = Decimal::Parse(DecimalText(state.range(0), 1));
  for (auto _ : state) benchmark::DoNotOptimize(corvelanth::Sqrt(a, state.range(0)));
}
BENCHMARK(BM_DecimalSqrt)->Apply(Sizes);

void BM_DecimalPow(benchmark::State& state) {
  Decimal a = Decimal::Parse("1234567891");
  for (auto _ : state) benchmark::DoNotOptimize(corvelanth::Pow(a, 100'000));
}
BENCHMARK(BM_DecimalPow)->Unit(benchmark::kMillisecond);

void BM_DecimalToString(benchmark::State& state) {
  Decimal a = Decimal::Parse(DecimalText(state.range(0), 1));
  for (auto _ : state) benchmark::DoNotOptimize(a.ToString());
}
BENCHMARK(BM_DecimalToString)->Apply(Sizes);

void BM_DecimalParse(benchmark::State& state) {
  std::string text = DecimalText(state.range(0), 1);
  for (auto _ : state) benchmark::DoNotOptimize(Decimal::Parse(text));
}
BENCHMARK(BM_DecimalParse)->Apply(Sizes);

}  // namespace

namespace {

using corvelanth::internal::Word;

// A sum of operands at scales one digit apart: one coefficient brought up by
// ten inside the sum (AddShiftedNatural).
void BM_DecimalAddScalesApart(benchmark::State& state) {
  Decimal a = Decimal::Parse(DecimalText(state.range(0), 1));
  Decimal b = Decimal::Parse(DecimalText(state.range(0), 2) + "1");
  for (auto _ : state) benchmark::DoNotOptimize(a + b);
}
BENCHMARK(BM_DecimalAddScalesApart)->Apply(Sizes);

// The difference of the same operands (SubShiftedNatural).
void BM_DecimalSubtractScalesApart(benchmark::State& state) {
  Decimal a = Decimal::Parse(DecimalText(state.range(0), 1));
  Decimal b = Decimal::Parse(DecimalText(state.range(0), 2) + "1");
  for (auto _ : state) benchmark::DoNotOptimize(a - b);
}
BENCHMARK(BM_DecimalSubtractScalesApart)->Apply(Sizes);

// Sums of two runs of N words: the kernels' one chain (AddWords, which the
// products and divisions use), the decimal type's four chains, and its
// choice by the processor (AVX2 where it has it), into a run written before.
template <Word (*Sum)(Word*, const Word*, const Word*, std::size_t)>
void BM_WordSum(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::mt19937_64 rng(5);
  std::vector<Word> a(n), b(n), r(n);
  for (Word& x : a) x = rng() % corvelanth::internal::kWordBase;
  for (Word& x : b) x = rng() % corvelanth::internal::kWordBase;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Sum(r.data(), a.data(), b.data(), n));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * n * 3 * sizeof(Word)));
}
Word OneChain(Word* r, const Word* a, const Word* b, std::size_t n) {
  return corvelanth::internal::AddWords(r, a, n, b, n);
}
void WordSumSizes(benchmark::internal::Benchmark* b) {
  for (std::int64_t n : {8, 16, 32, 56, 556, 5'556, 55'556, 555'556}) b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_WordSum<OneChain>)->Apply(WordSumSizes);
BENCHMARK(BM_WordSum<corvelanth::internal::AddWordsFourChains>)->Apply(WordSumSizes);
BENCHMARK(BM_WordSum<corvelanth::internal::AddWordsChained>)->Apply(WordSumSizes);
#if defined(CORVELANTH_DECIMAL_AVX512)
BENCHMARK(BM_WordSum<corvelanth::internal::AddWordsAvx512>)->Apply(WordSumSizes);
BENCHMARK(BM_WordSum<corvelanth::internal::SubWordsAvx2>)->Apply(WordSumSizes);
BENCHMARK(BM_WordSum<corvelanth::internal::SubWordsAvx512>)->Apply(WordSumSizes);
#endif

}  // namespace

namespace {

using corvelanth::internal::Word;

// The words of a run of N words brought up by one digit (10^1), the split
// inside a sum at scales one digit apart: one word at a time and, where the
// processor has it, eight at a time with AVX-512.
template <Word (*Split)(Word*, const Word*, std::size_t, std::size_t, Word)>
void BM_WordShift(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::mt19937_64 rng(9);
  std::vector<Word> y(n), out(n);
  for (Word& x : y) x = rng() % corvelanth::internal::kWordBase;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Split(out.data(), y.data(), n, 1, 0));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * n * 2 * sizeof(Word)));
}
void WordShiftSizes(benchmark::internal::Benchmark* b) {
  for (std::int64_t n : {56, 512, 5'556, 55'556}) b->Arg(n);
  b->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_WordShift<corvelanth::internal::ShiftWordsPortable>)->Apply(WordShiftSizes);
#if defined(CORVELANTH_DECIMAL_AVX512)
void BM_WordShiftAvx512(benchmark::State& state) {
  if (!corvelanth::internal::HasAvx512()) {
    state.SkipWithError("no AVX-512 here");
    return;
  }
  BM_WordShift<corvelanth::internal::ShiftWordsAvx512>(state);
}
BENCHMARK(BM_WordShiftAvx512)->Apply(WordShiftSizes);

// x + y 10 over N words, the sum at scales one digit apart: y's words split
// into a block and then added (`Fused` false), or split and added in one
// pass (AddShiftedWordsAvx512).
template <bool Fused>
void BM_WordShiftedSum(benchmark::State& state) {
  if (!corvelanth::internal::HasAvx512()) {
    state.SkipWithError("no AVX-512 here");
    return;
  }
  const auto n = static_cast<std::size_t>(state.range(0));
  std::mt19937_64 rng(9);
  std::vector<Word> x(n), y(n), block(n), r(n);
  for (Word& v : x) v = rng() % corvelanth::internal::kWordBase;
  for (Word& v : y) v = rng() % corvelanth::internal::kWordBase;
  for (auto _ : state) {
    Word top = 0;
    Word carry = 0;
    if constexpr (Fused) {
      top = y[n - 1] / corvelanth::internal::Pow10Word(17);
      carry = corvelanth::internal::AddShiftedWordsAvx512(r.data(), x.data(), y.data(), n, 1, 0);
    } else {
      top = corvelanth::internal::ShiftWordsAvx512(block.data(), y.data(), n, 1, 0);
      carry = corvelanth::internal::AddWordsAvx512(r.data(), x.data(), block.data(), n);
    }
    benchmark::DoNotOptimize(top + carry);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * n * 3 * sizeof(Word)));
}
void WordShiftedSumSizes(benchmark::internal::Benchmark* b) {
  for (std::int64_t n : {8, 16, 56, 512}) b->Arg(n);
  b->Unit(benchmark::kNanosecond);
}
BENCHMARK(BM_WordShiftedSum<false>)->Apply(WordShiftedSumSizes);
BENCHMARK(BM_WordShiftedSum<true>)->Apply(WordShiftedSumSizes);
#endif

}  // namespace

namespace {

using corvelanth::internal::Word;

// An integer of n random digits (the held values of the targets' table).
Decimal IntegerOf(std::int64_t n, unsigned seed) {
  std::string text = DecimalText(n, seed);
  std::erase(text, '.');
  return Decimal::Parse(text);
}

void FixedCostSizes(benchmark::internal::Benchmark* b) {
  for (std::int64_t n : {1'000, 10'000}) b->Arg(n);
  b->Unit(benchmark::kNanosecond);
}

// a + b for integers of n digits, the result a new value.
void BM_DecimalAddIntegers(benchmark::State& state) {
  Decimal a = IntegerOf(state.range(0), 1);
  Decimal b = IntegerOf(state.range(0), 2);
  for (auto _ : state) benchmark::DoNotOptimize(a + b);
}
BENCHMARK(BM_DecimalAddIntegers)->Apply(FixedCostSizes);

// a += b then a -= b on integers of n digits (a's size stays put): the two
// compound assignments on the left operand's storage.
void BM_DecimalAddSubInPlace(benchmark::State& state) {
  Decimal a = IntegerOf(state.range(0), 1);
  Decimal b = IntegerOf(state.range(0), 2);
  for (auto _ : state) {
    a += b;
    a -= b;
    benchmark::DoNotOptimize(a);
  }
}
BENCHMARK(BM_DecimalAddSubInPlace)->Apply(FixedCostSizes);

// The integer quotient Divide(a, b, 0) of n digits by n / 2 digits and by 10
// digits, and the word kernels alone on the same words (DivideWords,
// DivWord): the difference is what the decimal layer adds.
void BM_DecimalQuotientBalanced(benchmark::State& state) {
  Decimal a = IntegerOf(state.range(0), 1);
  Decimal b = IntegerOf(state.range(0) / 2, 2);
  for (auto _ : state) benchmark::DoNotOptimize(corvelanth::Divide(a, b, 0));
}
BENCHMARK(BM_DecimalQuotientBalanced)->Apply(FixedCostSizes);

void BM_DecimalQuotientTenDigits(benchmark::State& state) {
  Decimal a = IntegerOf(state.range(0), 1);
  Decimal b = IntegerOf(10, 2);
  for (auto _ : state) benchmark::DoNotOptimize(corvelanth::Divide(a, b, 0));
}
BENCHMARK(BM_DecimalQuotientTenDigits)->Apply(FixedCostSizes);

void BM_DecimalRemainderBalanced(benchmark::State& state) {
  Decimal a = IntegerOf(state.range(0), 1);
  Decimal b = IntegerOf(state.range(0) / 2, 2);
  for (auto _ : state) benchmark::DoNotOptimize(a % b);
}
BENCHMARK(BM_DecimalRemainderBalanced)->Apply(FixedCostSizes);

void BM_KernelDivideWordsBalanced(benchmark::State& state) {
  Decimal a = IntegerOf(state.range(0), 1);
  Decimal b = IntegerOf(state.range(0) / 2, 2);
  const auto& wa = corvelanth::internal::DecimalAccess::Coefficient(a);
  const auto& wb = corvelanth::internal::DecimalAccess::Coefficient(b);
  std::vector<Word> q(wa.size() - wb.size() + 1), r(wb.size());
  for (auto _ : state) {
    corvelanth::internal::DivideWords(q.data(), r.data(), wa.data(), wa.size(), wb.data(),
                                      wb.size());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_KernelDivideWordsBalanced)->Apply(FixedCostSizes);

void BM_KernelDivWordTenDigits(benchmark::State& state) {
  Decimal a = IntegerOf(state.range(0), 1);
  const auto& wa = corvelanth::internal::DecimalAccess::Coefficient(a);
  std::vector<Word> q(wa.size());
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        corvelanth::internal::DivWord(q.data(), wa.data(), wa.size(), Word{7'382'917'465}));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_KernelDivWordTenDigits)->Apply(FixedCostSizes);

}  // namespace

namespace {

using corvelanth::internal::Word;

// The product of integers of n digits and MulWordsFast alone on the same
// words into a run made before: the difference is what the decimal layer
// adds (the result's allocation, the trim, the scale and the sign).
void BM_DecimalMulIntegers(benchmark::State& state) {
  Decimal a = IntegerOf(state.range(0), 1);
  Decimal b = IntegerOf(state.range(0), 2);
  for (auto _ : state) benchmark::DoNotOptimize(a * b);
}
BENCHMARK(BM_DecimalMulIntegers)->Apply(FixedCostSizes);

void BM_KernelMulWordsFast(benchmark::State& state) {
  Decimal a = IntegerOf(state.range(0), 1);
  Decimal b = IntegerOf(state.range(0), 2);
  const auto& wa = corvelanth::internal::DecimalAccess::Coefficient(a);
  const auto& wb = corvelanth::internal::DecimalAccess::Coefficient(b);
  std::vector<Word> r(wa.size() + wb.size());
  for (auto _ : state) {
    corvelanth::internal::MulWordsFast(r.data(), wa.data(), wa.size(), wb.data(), wb.size());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_KernelMulWordsFast)->Apply(FixedCostSizes);

}  // namespace
