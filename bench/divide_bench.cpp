// Division and the rendering of its quotient.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "base/fields.h"
#include "corvelanth/math_operator.h"

namespace {

// `count` random digits, the first one not zero.
std::string Digits(std::size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  std::string text;
  text.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    text += static_cast<char>((i == 0 ? '1' : '0') + rng() % (i == 0 ? 9 : 10));
  }
  return text;
}

// Division then Result, for a dividend and a divisor of the given numbers of
// digits (whole numbers). Random operands give a quotient that does not end,
// so every division runs the full 9999 fraction steps.
void BM_Division(benchmark::State& state) {
  std::size_t dividend_digits = static_cast<std::size_t>(state.range(0));
  std::size_t divisor_digits = static_cast<std::size_t>(state.range(1));
  corvelanth::MathOperator calc;
  calc.FirstNum(Digits(dividend_digits, 1));
  calc.SecondNum(Digits(divisor_digits, 2));
  std::size_t length = 0;
  for (auto _ : state) {
    calc.Division();
    length = calc.Result().size();
    benchmark::DoNotOptimize(length);
  }
  const auto& f = corvelanth::internal::FieldsAccess::Of(calc);
  state.counters["int_digits"] = static_cast<double>(f.ResultInt.size());
  state.counters["frac_digits"] = static_cast<double>(f.ResultFrac.size() - 1);
  state.counters["err"] = f.LastErrNum;
}
BENCHMARK(BM_Division)
    ->Args({10, 5})
    ->Args({1'000, 500})
    ->Args({10'000, 5'000})
    ->Args({100'000, 10})
    ->Args({20, 10'000})
    ->Unit(benchmark::kMillisecond);

// The parts of one whole job, for the division cases: 0 the intake
// (FirstNum and SecondNum), 1 Division, 2 Result of the quotient.
void BM_DivisionPart(benchmark::State& state) {
  const std::string first = Digits(static_cast<std::size_t>(state.range(0)), 1);
  const std::string second = Digits(static_cast<std::size_t>(state.range(1)), 2);
  const int part = static_cast<int>(state.range(2));
  corvelanth::MathOperator calc;
  calc.FirstNum(first);
  calc.SecondNum(second);
  calc.Division();
  for (auto _ : state) {
    if (part == 0) {
      calc.FirstNum(first);
      calc.SecondNum(second);
    } else if (part == 1) {
      calc.Division();
    } else {
      benchmark::DoNotOptimize(calc.Result().size());
    }
  }
  state.SetLabel(part == 0 ? "intake" : part == 1 ? "Division" : "Result");
}
BENCHMARK(BM_DivisionPart)
    ->ArgsProduct({{10}, {5}, {0, 1, 2}})
    ->ArgsProduct({{100}, {50}, {0, 1, 2}})
    ->ArgsProduct({{1'000}, {500}, {0, 1, 2}})
    ->ArgsProduct({{20}, {10'000}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
