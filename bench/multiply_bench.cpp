// Multiplication: Multiply plus Result from 10 to 1,000,000 digits per
// operand, and the product of digit runs alone.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "corvelanth/math_operator.h"
#include "multiply/product.h"
#include "support/reference.h"

namespace {

// A random run of `count` digits, none of them zero.
std::string Digits(std::size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  std::string text;
  text.reserve(count);
  for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('1' + rng() % 9);
  return text;
}

// An operand of `count` digits, half of them behind the point.
std::string Operand(std::size_t count, unsigned seed, const char* sign) {
  std::string text = sign + Digits(count, seed);
  text.insert(text.size() - count / 2, 1, '.');
  return text;
}

// Multiply and Result on operands of N digits each, set once.
void BM_Multiply(benchmark::State& state) {
  std::size_t n = static_cast<std::size_t>(state.range(0));
  corvelanth::MathOperator calc;
  calc.FirstNum(Operand(n, 1, ""));
  calc.SecondNum(Operand(n, 2, "-"));
  for (auto _ : state) {
    calc.Multiply();
    benchmark::DoNotOptimize(calc.Result());
  }
  state.SetComplexityN(state.range(0));
  state.counters["digit_steps_per_second"] =
      benchmark::Counter(static_cast<double>(n) * static_cast<double>(n),
                         benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Multiply)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oNSquared);

// The total alone: the product of two digit runs of N digits.
void BM_ProductDigits(benchmark::State& state) {
  std::size_t n = static_cast<std::size_t>(state.range(0));
  std::string first = Digits(n, 3), second = Digits(n, 4);
  for (auto _ : state) benchmark::DoNotOptimize(corvelanth::internal::ProductDigits(first, second));
}
BENCHMARK(BM_ProductDigits)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMicrosecond);

// Multiply and Result on the transform's sizes, to set against
// BM_ProductDigits: the difference is flattening, the digit check, placing
// the product and Result.
void BM_MultiplyLong(benchmark::State& state) { BM_Multiply(state); }
BENCHMARK(BM_MultiplyLong)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

}  // namespace
