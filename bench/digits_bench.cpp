// The digit conversions and the digit-run scan of kernels/digits.h on 1, 2
// and 4 threads: text to words, words to text and the scan of a run of
// digits, at the split's threshold (kDigitsThreadsMinWords in
// kernels/thresholds.h) and around it, and at 10^7 digits.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "corvelanth/threads.h"
#include "kernels/digits.h"
#include "kernels/words.h"

namespace {

using namespace corvelanth::internal;

std::string DigitText(std::size_t n) {
  std::mt19937_64 rng(n);
  std::uniform_int_distribution<int> digit(0, 9);
  std::string text(n, '0');
  for (char& c : text) c = static_cast<char>('0' + digit(rng));
  text[0] = '9';
  return text;
}

// Words of eighteen digits, and the thread count of the case.
void ConversionSizes(benchmark::internal::Benchmark* b) {
  for (int words : {2'048, 4'096, 8'192, 16'384, 32'768, 555'556}) {
    for (int threads : {1, 2, 4}) b->Args({words, threads});
  }
  b->Unit(benchmark::kMicrosecond)->UseRealTime();
}

// One conversion (0: text to words, 1: words to text, 2: the digit-run
// scan) of range(0) words on range(1) threads.
void DigitConversion(benchmark::State& state, int which) {
  const std::size_t words = static_cast<std::size_t>(state.range(0));
  const std::size_t length = words * kWordDigits;
  std::string text = DigitText(length);
  std::vector<Word> w(words);
  WordsFromDigits(text.data(), length, 0, w.data());
  corvelanth::SetThreadCount(static_cast<unsigned>(state.range(1)));
  for (auto _ : state) {
    if (which == 0) {
      WordsFromDigits(text.data(), length, 0, w.data());
      benchmark::DoNotOptimize(w.data());
    } else if (which == 1) {
      DigitsFromWords(w.data(), words, text.data(), length);
      benchmark::DoNotOptimize(text.data());
    } else {
      benchmark::DoNotOptimize(DigitRunLength(text.data(), length));
    }
  }
  corvelanth::SetThreadCount(1);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * length));
}
void BM_ThreadedWordsFromDigits(benchmark::State& state) { DigitConversion(state, 0); }
void BM_ThreadedDigitsFromWords(benchmark::State& state) { DigitConversion(state, 1); }
void BM_ThreadedDigitRun(benchmark::State& state) { DigitConversion(state, 2); }
BENCHMARK(BM_ThreadedWordsFromDigits)->Apply(ConversionSizes);
BENCHMARK(BM_ThreadedDigitsFromWords)->Apply(ConversionSizes);
BENCHMARK(BM_ThreadedDigitRun)->Apply(ConversionSizes);

}  // namespace
