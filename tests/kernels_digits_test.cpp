// The conversions between digit runs and words, and between words of
// eighteen and of sixteen digits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kernels/digits.h"
#include "kernels/quotient.h"
#include "kernels/words.h"
#include "support/kernel_cases.h"
#include "support/reference.h"

namespace corvelanth::internal {
namespace {

// Words of eighteen digits to words of sixteen and back: the same digits
// (through the digit routines of each kind), every phase of the eight words
// of eighteen that make nine of sixteen, and a longer output padded with
// zero words.
TEST(WordProductTest, SixteenDigitWordsKeepTheDigits) {
  std::mt19937_64 rng(71);
  for (std::size_t n : {1, 2, 7, 8, 9, 15, 16, 17, 100, 1389}) {
    for (bool all_top : {false, true}) {
      SCOPED_TRACE(std::to_string(n) + " words" + (all_top ? ", all 10^18 - 1" : ""));
      const WordVector w = RandomWords(rng, n, all_top);
      const std::size_t n16 = Words16ForDigits(kWordDigits * n);
      WordVector w16(n16);
      Words16FromWords(w.data(), n, w16.data());
      std::string digits(kWordDigits * n, '?'), digits16(kWordDigits * n, '?');
      DigitsFromWords(w.data(), n, digits.data(), digits.size());
      DigitsFromWords16(w16.data(), n16, digits16.data(), digits16.size());
      EXPECT_EQ(digits16, digits);
      WordVector back(n + 3, 7);
      WordsFromWords16(w16.data(), n16, back.data(), back.size());
      WordVector expected = w;
      expected.resize(n + 3, 0);
      EXPECT_EQ(back, expected);
    }
  }
}

// Words of sixteen digits back to words of eighteen into exactly as many
// words as the digits need, from runs with zero words above them (as a
// product of MulNtt16 has): whole groups of nine stop where the output
// ends, and the rest goes one word at a time.
TEST(TransformProductTest, SixteenDigitWordsBackIntoExactLength) {
  std::mt19937_64 rng(97);
  for (std::size_t n : {1, 7, 8, 9, 16, 17, 23, 24, 25, 100}) {
    for (std::size_t zeros : {0, 1, 2, 3}) {
      for (bool all_top : {false, true}) {
        SCOPED_TRACE(std::to_string(n) + " words, " + std::to_string(zeros) + " zero words" +
                     (all_top ? ", all 10^18 - 1" : ""));
        const WordVector w = RandomWords(rng, n, all_top);
        WordVector w16(Words16ForDigits(kWordDigits * n) + zeros, 0);
        Words16FromWords(w.data(), n, w16.data());
        WordVector back(n, 7);
        WordsFromWords16(w16.data(), w16.size(), back.data(), n);
        EXPECT_EQ(back, w);
      }
    }
  }
}

// Two digit runs and zeros read without joining them give the words of the
// joined text: seams at every phase of the words of eighteen and of sixteen
// digits, the seam word short of digits from the high run, zeros that fill
// the seam word or whole words below it, and either run empty.
TEST(WordsFromRunsTest, SameWordsAsTheJoinedRun) {
  std::mt19937_64 rng(29);
  auto digits = [&](std::size_t n) {
    std::string run(n, '0');
    for (char& c : run) c = static_cast<char>('0' + rng() % 10);
    return run;
  };
  for (std::size_t nh : {0, 1, 2, 17, 18, 19, 40}) {
    for (std::size_t nl : {0, 1, 2, 15, 16, 17, 18, 19, 37}) {
      if (nh + nl == 0) continue;
      const std::string high = digits(nh), low = digits(nl), joined = high + low;
      for (std::size_t zeros : {0, 1, 16, 17, 18, 19, 40}) {
        SCOPED_TRACE(std::to_string(nh) + " + " + std::to_string(nl) + " digits, " +
                     std::to_string(zeros) + " zeros");
        WordVector words(WordsForDigits(joined.size() + zeros), 7);
        WordsFromRuns(high, low, zeros, words.data());
        WordVector expected(words.size());
        WordsFromDigits(joined.data(), joined.size(), zeros, expected.data());
        EXPECT_EQ(words, expected);
      }
      WordVector words16(Words16ForDigits(joined.size()), 7);
      WordsFromRuns16(high, low, words16.data());
      WordVector expected16(words16.size());
      WordsFromDigits16(joined.data(), joined.size(), expected16.data());
      EXPECT_EQ(words16, expected16);
    }
  }
}

// The quotient's words are written as digits in groups (two, then four
// times four per word): a dividend divided by 1 comes back digit for digit,
// for words whose groups hold 0, 9999 and the values in between.
TEST(QuotientRunTest, WordsComeBackDigitForDigit) {
  std::vector<std::string> runs = {"1", std::string(18, '9'), std::string(36, '9'),
                                   "1" + std::string(17, '0'), "1" + std::string(35, '0')};
  for (std::size_t group = 0; group < 5; ++group) {
    // One group of a word all nines, the others zeros, and the reverse.
    std::string nines(18, '0'), zeros(18, '9');
    const std::size_t from = group == 0 ? 0 : 2 + 4 * (group - 1);
    const std::size_t to = group == 0 ? 2 : from + 4;
    for (std::size_t i = from; i < to; ++i) nines[i] = '9', zeros[i] = '0';
    runs.push_back("1" + nines + nines);
    runs.push_back("1" + zeros + zeros);
  }
  std::mt19937_64 rng(5);
  for (int i = 0; i < 20; ++i) runs.push_back(RandomRun(rng, 1 + rng() % 100, Kind::kRandom));
  for (const std::string& a : runs) {
    // 36 fraction digits: the quotient's words are the dividend's, shifted by two.
    QuotientDigits q = QuotientRun(a, "1", 36);
    EXPECT_EQ(q.integer, a);
    EXPECT_EQ(q.fraction, "");
  }
}

}  // namespace
}  // namespace corvelanth::internal
