// Addition and subtraction: the whole cycle (both operands set, the
// operation, Result) and the operation alone, from 10 to 1,000,000 digits.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "corvelanth/math_operator.h"

namespace {

// A random operand of `count` digits, none of them zero, half of them
// behind the point; `sign` is put in front.
std::string Operand(std::size_t count, unsigned seed, const char* sign) {
  std::mt19937 rng(seed);
  std::string text = sign;
  for (std::size_t i = 0; i < count; ++i) {
    if (i == count / 2) text += '.';
    text += static_cast<char>('1' + rng() % 9);
  }
  return text;
}

// The two operands of N digits each; the second has one integer digit more
// and one fraction digit less, so every operation on fresh operands widens
// both pairs.
struct Operands {
  explicit Operands(std::size_t n) : first(Operand(n, 1, "")), second(Operand(n, 2, "-")) {
    std::size_t point = second.find('.');
    if (point != std::string::npos && point + 2 < second.size()) {
      second.erase(point, 1);
      second.insert(point + 1, 1, '.');
    }
  }
  std::string first, second;
};

template <bool kSubtract>
void BM_Cycle(benchmark::State& state) {
  std::size_t n = static_cast<std::size_t>(state.range(0));
  Operands operands(n);
  corvelanth::MathOperator calc;
  for (auto _ : state) {
    calc.FirstNum(operands.first);
    calc.SecondNum(operands.second);
    bool ok = kSubtract ? calc.Subtraction() : calc.Addtion();
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(calc.Result());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}

// The operation alone on operands set (and aligned) once.
template <bool kSubtract>
void BM_Operation(benchmark::State& state) {
  std::size_t n = static_cast<std::size_t>(state.range(0));
  Operands operands(n);
  corvelanth::MathOperator calc;
  calc.FirstNum(operands.first);
  calc.SecondNum(operands.second);
  for (auto _ : state) {
    bool ok = kSubtract ? calc.Subtraction() : calc.Addtion();
    benchmark::DoNotOptimize(ok);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}

void BM_AddtionCycle(benchmark::State& state) { BM_Cycle<false>(state); }
void BM_SubtractionCycle(benchmark::State& state) { BM_Cycle<true>(state); }
void BM_Addtion(benchmark::State& state) { BM_Operation<false>(state); }
void BM_Subtraction(benchmark::State& state) { BM_Operation<true>(state); }

BENCHMARK(BM_AddtionCycle)->Arg(10)->Arg(1'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SubtractionCycle)->Arg(10)->Arg(1'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Addtion)->Arg(10)->Arg(1'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Subtraction)->Arg(10)->Arg(1'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

}  // namespace
