// The digit conversions and the digit-run scan on worker threads: the same
// words, the same text and the same first bad character for every thread
// count, at and around the length from which they split and far above it,
// and running out of memory while parsing on several threads as on one.
#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "corvelanth/decimal.h"
#include "corvelanth/threads.h"
#include "kernels/digits.h"
#include "kernels/thresholds.h"
#include "kernels/words.h"
#include "support/alloc_failure.h"
#include "support/thread_count_scope.h"

namespace corvelanth::internal {
namespace {

using testing::ThreadCountScope;

constexpr unsigned kCounts[] = {2, 3, 4, 7};

// Digit counts at the split's threshold (in words of eighteen digits), one
// word and one digit either side of it, and far above it.
std::vector<std::size_t> Lengths() {
  const std::size_t at = kDigitsThreadsMinWords * kWordDigits;
  return {at - kWordDigits - 1, at - 1, at, at + 1, at + 7, at + kWordDigits + 5, 9 * at + 11};
}

std::string DigitText(std::mt19937_64& rng, std::size_t n) {
  std::uniform_int_distribution<int> digit(0, 9);
  std::string text(n, '0');
  for (char& c : text) c = static_cast<char>('0' + digit(rng));
  text[0] = '7';
  return text;
}

// WordsFromDigits, with trailing zeros, and its sixteen-digit form, then
// back to text by DigitsFromWords (padded), a DigitRangeFromWords that
// starts inside a word, and the sixteen-digit writer: all as one string.
std::string RoundTrip(const std::string& text, std::size_t zeros) {
  const std::size_t n = WordsForDigits(text.size() + zeros);
  std::vector<Word> words(n);
  WordsFromDigits(text.data(), text.size(), zeros, words.data());
  std::vector<Word> words16(Words16ForDigits(text.size()));
  WordsFromDigits16(text.data(), text.size(), words16.data());
  std::string out(text.size() + zeros + 5, '?');
  DigitsFromWords(words.data(), n, out.data(), out.size());
  std::string range(text.size() - 3, '?');
  DigitRangeFromWords(words.data(), n, zeros + 3, range.size(), range.data());
  std::string out16(text.size(), '?');
  DigitsFromWords16(words16.data(), words16.size(), out16.data(), out16.size());
  std::string all(reinterpret_cast<const char*>(words.data()), n * sizeof(Word));
  all.append(reinterpret_cast<const char*>(words16.data()), words16.size() * sizeof(Word));
  return all + out + range + out16;
}

TEST(ConversionThreadsTest, WordsAndTextAreTheSameForEveryCount) {
  std::mt19937_64 rng(18);
  for (std::size_t length : Lengths()) {
    const std::string text = DigitText(rng, length);
    for (std::size_t zeros : {0, 5, 18, 40}) {
      const std::string one = RoundTrip(text, zeros);
      // The round trip gives the text back: the pad, the digits, the zeros.
      const std::size_t words_bytes =
          (WordsForDigits(length + zeros) + Words16ForDigits(length)) * sizeof(Word);
      ASSERT_EQ(one.substr(words_bytes, length + zeros + 5),
                "00000" + text + std::string(zeros, '0'))
          << length << " digits, " << zeros << " zeros";
      for (unsigned threads : kCounts) {
        ThreadCountScope scope(threads);
        ASSERT_TRUE(RoundTrip(text, zeros) == one)
            << length << " digits, " << zeros << " zeros, " << threads << " threads";
      }
    }
  }
}

// The first byte that is not a digit, byte by byte.
std::size_t FirstNonDigit(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  return i;
}

TEST(ConversionThreadsTest, DigitRunEndsAtTheFirstOtherByteForEveryCount) {
  std::mt19937_64 rng(5);
  const std::size_t at = kDigitsThreadsMinWords * kWordDigits;
  const std::string base = DigitText(rng, 3 * at + 13);
  const std::size_t n = base.size();
  // Bytes next to the digits and far from them, and bad bytes at the ends,
  // at and beside the places where the ranges of 2 to 7 threads meet, and
  // two at once (the first counts).
  const char bad[] = {'/', ':', '.', 'e', ' ', '\0', '\x80', '\xff', '\xb9', '\xca'};
  std::vector<std::vector<std::size_t>> places = {{}, {0}, {1}, {7}, {8}, {n - 1}};
  for (unsigned threads : kCounts) {
    for (std::size_t k = 1; k < threads; ++k) {
      const std::size_t meet = n * k / threads / 64 * 64;
      for (std::size_t p : {meet - 1, meet, meet + 1}) places.push_back({p});
      places.push_back({meet + 3, meet - 2});
    }
  }
  for (const std::vector<std::size_t>& at_places : places) {
    for (char c : bad) {
      std::string text = base;
      for (std::size_t p : at_places) text[p] = c;
      const std::size_t want = FirstNonDigit(text);
      ASSERT_EQ(DigitRunLength(text.data(), text.size()), want) << "1 thread";
      for (unsigned threads : kCounts) {
        ThreadCountScope scope(threads);
        ASSERT_EQ(DigitRunLength(text.data(), text.size()), want)
            << threads << " threads, byte " << static_cast<int>(c) << " at " << want;
      }
    }
  }
  // Short runs, every length below two blocks of eight, ending with a bad byte.
  for (std::size_t length = 0; length < 17; ++length) {
    std::string text = base.substr(0, length) + "x9";
    EXPECT_EQ(DigitRunLength(text.data(), text.size()), length);
  }
}

// A bad character in a long number is reported where it is, whatever the
// count: in the integer digits, in the fraction, and the first of two.
TEST(ConversionThreadsTest, ParseReportsTheFirstBadCharacterForEveryCount) {
  std::mt19937_64 rng(7);
  const std::size_t at = kDigitsThreadsMinWords * kWordDigits;
  const std::string digits = DigitText(rng, 2 * at + 3);
  const std::size_t n = digits.size();
  struct Case {
    std::string text;
    std::size_t position;
  };
  std::string in_integer = digits;
  in_integer[n / 2 + 1] = 'x';
  std::string two = digits;
  two[n / 3] = '-';
  two[2 * n / 3] = 'x';
  std::string in_fraction = digits + "." + digits;
  in_fraction[n + 1 + n / 4] = '.';
  const Case cases[] = {
      {in_integer, n / 2 + 1},      {two, n / 3},
      {in_fraction, n + 1 + n / 4}, {digits + "e", n + 1},
      {"-" + digits + "q", n + 1},
  };
  for (const Case& c : cases) {
    for (unsigned threads : {1u, 2u, 3u, 4u, 7u}) {
      ThreadCountScope scope(threads);
      try {
        (void)Decimal::Parse(c.text);
        ADD_FAILURE() << "parsed, " << threads << " threads";
      } catch (const ParseError& error) {
        EXPECT_EQ(error.Position(), c.position) << threads << " threads";
      }
      EXPECT_FALSE(Decimal::TryParse(c.text).has_value());
    }
  }
}

// A number with digits on both sides of the point is read without joining
// them: the same coefficient and scale as its digits written as one run
// with the exponent moved, for every place of the point within a word, with
// and without trailing zeros from the exponent, short and long, on one
// thread and on four.
TEST(ConversionThreadsTest, DigitsOnBothSidesOfThePointReadAsOneRun) {
  std::mt19937_64 rng(11);
  const std::size_t at = kDigitsThreadsMinWords * kWordDigits;
  for (unsigned threads : {1u, 4u}) {
    ThreadCountScope scope(threads);
    for (std::size_t integer : {1, 5, 17, 18, 19, 40}) {
      for (std::size_t fraction : {1, 2, 17, 18, 19, 35, 37}) {
        for (int exponent : {0, 1, 3, 18, 30, 60}) {
          const std::string i = DigitText(rng, integer), f = DigitText(rng, fraction);
          const std::string e = "e" + std::to_string(exponent);
          const std::string moved = "e" + std::to_string(exponent - static_cast<int>(fraction));
          const Decimal pointed = Decimal::Parse(i + "." + f + e);
          const Decimal joined = Decimal::Parse(i + f + moved);
          ASSERT_TRUE(pointed.ToString() == joined.ToString())
              << i << "." << f << e << ", " << threads << " threads";
          ASSERT_EQ(pointed.Scale(), joined.Scale());
        }
      }
    }
    const std::string i = DigitText(rng, at + 7), f = DigitText(rng, 2 * at + 5);
    ASSERT_TRUE(Decimal::Parse("-" + i + "." + f).ToString() == "-" + i + "." + f) << threads;
    ASSERT_TRUE(
        Decimal::Parse("00" + i + "." + f + "e9").ToString() ==
        Decimal::Parse(i + f + "e" + std::to_string(9 - static_cast<int>(f.size()))).ToString())
        << threads;
  }
}

// Exhausted memory while parsing and printing on several threads is a
// std::bad_alloc, as on one, and leaves nothing behind; a run that gets its
// memory gives the value.
TEST(ConversionThreadsTest, AllocationFailureWhileParsingOnSeveralThreads) {
  std::mt19937_64 rng(3);
  const std::size_t at = kDigitsThreadsMinWords * kWordDigits;
  const std::string text = DigitText(rng, 2 * at + 5) + "." + DigitText(rng, 100);
  ThreadCountScope scope(4);
  // The workers, started once and kept, are not counted.
  EXPECT_TRUE(Decimal::Parse(text).ToString() == text);
  long failures = 0;
  const long live = testing::LiveAllocations();
  testing::ForEachAllocationFailure(
      [&] {
        try {
          const std::string back = Decimal::Parse(text).ToString();
          EXPECT_TRUE(back == text);
        } catch (const std::bad_alloc&) {
          ++failures;
        }
      },
      [&](long n, bool) { ASSERT_EQ(testing::LiveAllocations(), live) << n; });
  EXPECT_GT(failures, 0);
}

}  // namespace
}  // namespace corvelanth::internal
