// The decimal type's operations at 10 to 1,000,000 digits: operands of n
// random digits with n/2 after the point; Divide and Sqrt at scale n; the
// power a 10-digit value to the power 100,000.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "corvelanth/decimal.h"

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
