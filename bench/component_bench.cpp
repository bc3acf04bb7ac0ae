// Intake, Result, the clock and whole short jobs.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "base/clock.h"
#include "base/fields.h"
#include "corvelanth/math_operator.h"

namespace {

std::string Digits(std::size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  std::string text;
  text.reserve(count + 2);
  for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('1' + rng() % 9);
  return text;
}

void BM_ClockReading(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(corvelanth::internal::ClockReading());
}
BENCHMARK(BM_ClockReading);

// FirstNum of a text of N digits (half before the point, half after).
void BM_FirstNum(benchmark::State& state) {
  std::size_t n = static_cast<std::size_t>(state.range(0));
  std::string text = Digits(n, 1);
  text.insert(n / 2, ".");
  corvelanth::MathOperator calc;
  for (auto _ : state) calc.FirstNum(text);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
  const auto& f = corvelanth::internal::FieldsAccess::Of(calc);
  state.counters["operand_bytes_per_digit"] =
      static_cast<double>(f.FirstInt.Cells().capacity() + f.FirstFrac.Cells().capacity()) /
      static_cast<double>(n);
}
BENCHMARK(BM_FirstNum)->Arg(10)->Arg(1'000'000);

// Result of an integer and a fraction of N/2 digits each.
void BM_Result(benchmark::State& state) {
  std::size_t n = static_cast<std::size_t>(state.range(0));
  corvelanth::MathOperator calc;
  auto& f = corvelanth::internal::FieldsAccess::Of(calc);
  f.ResultSign = "+";
  f.ResultInt = corvelanth::internal::DigitArray::FromDigits(Digits(n / 2, 2));
  f.ResultFrac = corvelanth::internal::DigitArray::FromDigits(Digits(n - n / 2, 3));
  for (auto _ : state) benchmark::DoNotOptimize(calc.Result());
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}
BENCHMARK(BM_Result)->Arg(10)->Arg(1'000'000);

// Linear cost in the length of the text: FirstNum of N digits with one point
// in the middle, FirstNum of N bytes of junk with a digit in every 16, and
// Result of N digits. The fitted complexity and its RMS show whether the time
// per character stays the same from 10^5 to 10^7.
void LengthArgs(benchmark::internal::Benchmark* b) {
  for (std::int64_t n : {100'000, 300'000, 1'000'000, 3'000'000, 10'000'000}) b->Arg(n);
  b->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
}

void BM_FirstNumLength(benchmark::State& state) {
  std::size_t n = static_cast<std::size_t>(state.range(0));
  std::string text = Digits(n, 4);
  text[n / 2] = '.';
  corvelanth::MathOperator calc;
  for (auto _ : state) calc.FirstNum(text);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FirstNumLength)->Apply(LengthArgs);

void BM_FirstNumJunkLength(benchmark::State& state) {
  std::size_t n = static_cast<std::size_t>(state.range(0));
  std::string text(n, '\0');
  for (std::size_t i = 0; i < n; ++i) {
    text[i] = i % 16 == 15 ? static_cast<char>('1' + i % 9) : static_cast<char>(0x80 + i % 64);
  }
  corvelanth::MathOperator calc;
  for (auto _ : state) calc.FirstNum(text);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FirstNumJunkLength)->Apply(LengthArgs);

void BM_ResultLength(benchmark::State& state) {
  std::size_t n = static_cast<std::size_t>(state.range(0));
  corvelanth::MathOperator calc;
  auto& f = corvelanth::internal::FieldsAccess::Of(calc);
  f.ResultSign = "-";
  f.ResultInt = corvelanth::internal::DigitArray::FromDigits(Digits(n / 2, 5));
  f.ResultFrac = corvelanth::internal::DigitArray::FromDigits(Digits(n - n / 2, 6));
  for (auto _ : state) benchmark::DoNotOptimize(calc.Result());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ResultLength)->Apply(LengthArgs);

// A whole short job on one object, as corvelanth-bench times it: FirstNum,
// SecondNum, the operation (0 Addtion, 1 Subtraction, 2 Multiply) and Result,
// for operands of N digits, a third of the first and a fifth of the second
// behind the point, the second negative.
void BM_Job(benchmark::State& state) {
  const int operation = static_cast<int>(state.range(0));
  const std::size_t n = static_cast<std::size_t>(state.range(1));
  std::string first = Digits(n, 4), second = Digits(n, 5);
  first.insert(n - n / 3, ".");
  second.insert(n - n / 5, ".");
  second.insert(0, "-");
  corvelanth::MathOperator calc;
  for (auto _ : state) {
    calc.FirstNum(first);
    calc.SecondNum(second);
    if (operation == 0) {
      calc.Addtion();
    } else if (operation == 1) {
      calc.Subtraction();
    } else {
      calc.Multiply();
    }
    benchmark::DoNotOptimize(calc.Result());
  }
  state.SetLabel(operation == 0 ? "add" : operation == 1 ? "sub" : "mul");
}
BENCHMARK(BM_Job)->ArgsProduct({{0, 1, 2}, {10, 100}});

}  // namespace
