// The products: ProductRun against long multiplication done digit by digit,
// and the word products behind it (schoolbook, Karatsuba, the transforms,
// the two-prime route) against each other, at, below and above every size
// where they change method.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kernels/digits.h"
#include "kernels/mul.h"
#include "kernels/mul_avx512.h"
#include "kernels/thresholds.h"
#include "kernels/words.h"
#include "multiply/product.h"
#include "support/kernel_cases.h"
#include "support/reference.h"

namespace corvelanth::internal {
namespace {

// ---------------------------------------------------------------------------
// ProductRun.

// The tests of the products whose column sums have two forms, run once with
// the vector form (skipped where the processor lacks it) and once with the
// scalar form.
class ColumnPathTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    was_on_ = SetVectorColumnSums(GetParam());
    if (GetParam() && !VectorColumnSums()) GTEST_SKIP() << "no vector column sums here";
  }
  void TearDown() override { SetVectorColumnSums(was_on_); }

 private:
  bool was_on_ = false;
};
INSTANTIATE_TEST_SUITE_P(Paths, ColumnPathTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Vector" : "Scalar");
                         });

TEST(ProductRunTest, ContractExamples) {
  struct Case {
    std::string a, b, product;
  };
  const Case cases[] = {
      {"05", "02", "010"}, {"99", "99", "9801"}, {"0", "7", "0"},     {"000", "5", "000"},
      {"7", "0", "0"},     {"1", "1", "1"},      {"10", "10", "100"}, {"001", "001", "00001"},
      {"9", "9", "81"},    {"00", "00", "000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProductRun(c.a.data(), c.a.size(), c.b.data(), c.b.size()), c.product)
        << c.a << " x " << c.b;
  }
}

// Lengths around one word, the short columns of the schoolbook product, its
// former blocks and the Karatsuba threshold,
// balanced and not, of every kind.
TEST(ProductRunTest, MatchesLongMultiplication) {
  std::mt19937_64 rng(20240611);
  std::vector<std::size_t> lengths = {1, 2, 8, 9, 17, 18, 19, 35, 36, 37, 100};
  for (std::size_t words :
       {kShortColumn /* the longest short column */, std::size_t{64} /* a schoolbook block */,
        kKaratsubaWords, 2 * kKaratsubaWords}) {
    for (std::size_t d : AroundWords(words)) lengths.push_back(d);
  }
  const Kind kinds[] = {Kind::kRandom, Kind::kNines, Kind::kPowerOfTen, Kind::kLeadingZeros};
  for (std::size_t m : lengths) {
    for (Kind kind : kinds) {
      // Long runs of every kind are in the transform's test below.
      if (m > 1000 && (kind == Kind::kPowerOfTen || kind == Kind::kLeadingZeros)) continue;
      std::size_t n = lengths[rng() % lengths.size()];
      std::string a = RandomRun(rng, m, kind);
      std::string b = RandomRun(rng, n, kinds[rng() % 4]);
      EXPECT_EQ(ProductRun(a.data(), m, b.data(), n), LongMultiply(a, b))
          << m << " x " << n << " digits, kind " << static_cast<int>(kind);
      // Both factors the same length, where Karatsuba splits evenly.
      std::string c = RandomRun(rng, m, kind);
      EXPECT_EQ(ProductRun(a.data(), m, c.data(), m), LongMultiply(a, c)) << m << " x " << m;
    }
  }
}

// ProductDigits switches from its short route to ProductRun past
// kShortProductDigits digits; either side gives the same run.
TEST(ProductRunTest, ProductDigitsSwitchKeepsTheRun) {
  std::mt19937_64 rng(8);
  const std::size_t shapes[][2] = {{1, 15}, {1, 16}, {1, 17}, {3, 5},  {4, 4}, {2, 8},
                                   {17, 1}, {5, 3},  {3, 6},  {40, 2}, {9, 9}};
  for (const auto& shape : shapes) {
    for (Kind kind : {Kind::kRandom, Kind::kNines, Kind::kLeadingZeros}) {
      std::string a = RandomRun(rng, shape[0], kind);
      std::string b = RandomRun(rng, shape[1], kind);
      EXPECT_EQ(ProductDigits(a, b), SchoolbookProductDigits(a, b)) << a << " x " << b;
      EXPECT_EQ(ProductDigits(a, b), LongMultiply(a, b)) << a << " x " << b;
    }
  }
}

// The residue of a digit run modulo p, Horner's way.
std::uint64_t Residue(std::string_view run, std::uint64_t p) {
  std::uint64_t r = 0;
  for (char c : run) r = (r * 10 + static_cast<std::uint64_t>(c - '0')) % p;
  return r;
}

// Products long enough for the transform, checked by their length and their
// residues modulo primes near 2^31 (long multiplication would take too long).
TEST(ProductRunTest, TransformProductsKeepResiduesAndLength) {
  std::mt19937_64 rng(77);
  const std::uint64_t primes[] = {2147483647, 2147483629, 2147483587};
  const std::size_t at = 1000 * kWordDigits;  // the transform's: 1000 x 1000 words
  const std::size_t sizes[][2] = {{at - 1, at - 1}, {at, at}, {at + 20, at + 1}, {3 * at, at + 5}};
  for (const auto& size : sizes) {
    for (Kind kind : {Kind::kRandom, Kind::kNines}) {
      std::string a = RandomRun(rng, size[0], kind);
      std::string b = RandomRun(rng, size[1], kind);
      std::string p = ProductRun(a.data(), a.size(), b.data(), b.size());
      SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]));
      ASSERT_TRUE(p.size() == a.size() + b.size() || p.size() == a.size() + b.size() - 1);
      EXPECT_NE(p[0], '0');
      for (std::uint64_t prime : primes) {
        EXPECT_EQ(Residue(p, prime), Residue(a, prime) * Residue(b, prime) % prime);
      }
    }
  }
}

// ProductRun by words of eighteen digits and the schoolbook product, a route
// independent of the transforms: the run ProductRun must give.
std::string SchoolbookRun(const std::string& a, const std::string& b) {
  const std::size_t wa = WordsForDigits(a.size()), wb = WordsForDigits(b.size());
  WordVector x(wa), y(wb), product(wa + wb);
  WordsFromDigits(a.data(), a.size(), 0, x.data());
  WordsFromDigits(b.data(), b.size(), 0, y.data());
  MulSchoolbook(product.data(), x.data(), wa, y.data(), wb);
  const std::size_t length = std::max(a.size() + b.size() - 1, DigitCount(product.data(), wa + wb));
  std::string run(length, '0');
  DigitsFromWords(product.data(), wa + wb, run.data(), length);
  return run;
}

// The shortest run from which Ntt16Preferred takes the transform with two
// primes for factors of m and of n digits: n = 0 for the balanced ones.
std::size_t FirstTwoPrimeRun(std::size_t m) {
  std::size_t n = (kNttMinWords - 1) * kWordDigits + 1;
  while (!Ntt16Preferred(m == 0 ? n : m, n)) ++n;
  return n;
}

// ProductRun takes the transform with two primes on words of sixteen digits
// where Ntt16Preferred says so: from kNttMinWords words of eighteen digits
// in the shorter run on at the earliest, up to kNtt16MaxWords words of
// sixteen. Each pair next to the first run it takes, balanced and with a
// longer factor of 40,000 digits, is checked against the schoolbook route,
// those up to the balanced one against long multiplication too (with the
// scalar column sums: with the vector ones the switch comes near 50,000
// digits, where long multiplication takes minutes under the sanitizers).
TEST_P(ColumnPathTest, TwoPrimeSwitchKeepsTheRun) {
  std::mt19937_64 rng(16);
  const std::size_t first = FirstTwoPrimeRun(0);
  const std::size_t first_by_long = FirstTwoPrimeRun(40000);
  struct Case {
    std::size_t m, n;
    bool two_primes;
  };
  const Case cases[] = {
      {first - 1, first - 1, false},
      {first, first, true},
      {40000, first_by_long, true},
      {40000, first_by_long - 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.m) + " x " + std::to_string(c.n));
    ASSERT_EQ(Ntt16Preferred(c.m, c.n), c.two_primes);
    for (Kind kind : {Kind::kRandom, Kind::kNines, Kind::kLeadingZeros}) {
      std::string a = RandomRun(rng, c.m, kind);
      std::string b = RandomRun(rng, c.n, kind);
      const std::string run = ProductRun(a.data(), a.size(), b.data(), b.size());
      EXPECT_EQ(run, SchoolbookRun(a, b)) << "kind " << static_cast<int>(kind);
      if (!GetParam() && c.m <= first && kind == Kind::kRandom) {
        EXPECT_EQ(run, LongMultiply(a, b));
      }
    }
  }
}

// At the longest runs the transform with two primes takes, and one digit
// more (three primes on chunks of 24 digits, faster once the two primes
// need a transform of 3 2^16), the square of all nines: (10^L - 1)^2 is L -
// 1 nines, an eight, L - 1 zeros and a one.
TEST(ProductRunTest, TwoPrimeLimitKeepsTheRun) {
  const std::size_t largest = kNtt16MaxWords * kWord16Digits;
  ASSERT_FALSE(Ntt16Preferred(largest + 1, largest + 1));
  std::size_t last = largest;
  while (last > 0 && !Ntt16Preferred(last, last)) --last;
  ASSERT_GT(last, std::size_t{1'000'000});
  for (std::size_t length : {last, last + 1}) {
    SCOPED_TRACE(length);
    const std::string nines(length, '9');
    const std::string expected =
        std::string(length - 1, '9') + "8" + std::string(length - 1, '0') + "1";
    EXPECT_EQ(ProductRun(nines.data(), length, nines.data(), length), expected);
  }
}

// ---------------------------------------------------------------------------
// The word products against each other.

// The vector column sums (ConvolveWords) against the scalar ones, as words
// (each sum's low and high word), for every shape up to 17 x 17 words (the
// blocks of eight columns and their edges), lengths one off multiples of
// eight, unbalanced shapes and the longest operands (kColumnRows); words
// below 10^18, all 10^18 - 1, any below 2^64 (Karatsuba's sums of halves)
// and all 2^64 - 1, whose sums wrap modulo 2^128; squares of each length.
TEST(ColumnSumsTest, VectorMatchesScalar) {
  const bool was_on = SetVectorColumnSums(true);
  if (!VectorColumnSums()) GTEST_SKIP() << "no vector column sums here";
  std::vector<std::pair<std::size_t, std::size_t>> shapes;
  for (std::size_t na = 1; na <= 17; ++na) {
    for (std::size_t nb = 1; nb <= na; ++nb) shapes.emplace_back(na, nb);
  }
  for (std::size_t n : {23, 25, 31, 33, 39, 41, 55, 57, 63, 65}) {
    shapes.emplace_back(n, n);
    shapes.emplace_back(n, n - 1);
    shapes.emplace_back(n + 1, n);
  }
  for (std::size_t nb : {1, 4, 7, 9, 16, 17, 65, 161}) shapes.emplace_back(kColumnRows, nb);
  shapes.emplace_back(kColumnRows, kColumnRows);
  shapes.emplace_back(kColumnRows - 1, kColumnRows - 2);
  enum class Kind { kRandom, kNines, kAnyWords, kAllOnes };
  std::mt19937_64 rng(97);
  auto operand = [&](std::size_t n, Kind kind) {
    WordVector w(n);
    for (Word& x : w) {
      switch (kind) {
        case Kind::kRandom:
          x = rng() % kWordBase;
          break;
        case Kind::kNines:
          x = kWordBase - 1;
          break;
        case Kind::kAnyWords:
          x = rng();
          break;
        case Kind::kAllOnes:
          x = ~Word{0};
          break;
      }
    }
    return w;
  };
  auto sums = [](const WordVector& a, const WordVector& b, bool vector) {
    SetVectorColumnSums(vector);
    std::vector<U128> c(a.size() + b.size() - 1);
    ConvolveWords(c.data(), a.data(), a.size(), b.data(), b.size());
    WordVector words;
    for (U128 x : c) {
      words.push_back(Lo(x));
      words.push_back(Hi(x));
    }
    return words;
  };
  for (Kind kind : {Kind::kRandom, Kind::kNines, Kind::kAnyWords, Kind::kAllOnes}) {
    for (const auto& [na, nb] : shapes) {
      SCOPED_TRACE(std::to_string(na) + " x " + std::to_string(nb) + ", kind " +
                   std::to_string(static_cast<int>(kind)));
      const WordVector a = operand(na, kind), b = operand(nb, kind);
      EXPECT_EQ(sums(a, b, true), sums(a, b, false));
      if (na == nb) {
        EXPECT_EQ(sums(a, a, true), sums(a, a, false)) << "square";
      }
    }
  }
  SetVectorColumnSums(was_on);
}

TEST_P(ColumnPathTest, AllMethodsAgree) {
  std::mt19937_64 rng(5);
  const std::size_t sizes[][2] = {
      {1, 1},
      {kKaratsubaWords - 1, kKaratsubaWords - 1},
      {kKaratsubaWords, kKaratsubaWords},
      {kKaratsubaWords + 1, kKaratsubaWords},
      {3 * kKaratsubaWords + 7, kKaratsubaWords + 2},  // unbalanced: in pieces
      {2 * kKaratsubaWords - 1, kKaratsubaWords},      // one level, then the schoolbook
      {2 * kKaratsubaWords, 2 * kKaratsubaWords},      // two levels on column sums
      {2 * kKaratsubaWords + 8, 2 * kKaratsubaWords + 7},
      {2 * kKaratsubaWords + 1, kKaratsubaWords + 1},  // on column sums: in pieces
      {kColumnRows - 3, 2 * kKaratsubaWords + 5},      // on column sums: pieces of two levels
      {kKaratsubaVectorWords - 1, kKaratsubaVectorWords - 1},  // the vector form's thresholds
      {kKaratsubaVectorWords, kKaratsubaVectorWords},
      {kKaratsubaVectorWords + 1, kKaratsubaVectorWords - 1},
      {3 * kKaratsubaVectorWords + 1, kKaratsubaVectorWords},  // in pieces
      {2 * kKaratsubaVectorWords + 3, 2 * kKaratsubaVectorWords},
      {kColumnRows, kColumnRows},          // on column sums, the longest
      {kColumnRows + 1, kColumnRows + 1},  // by words, then on halves of 129
      {kColumnRows + 1, kKaratsubaWords},  // by words in pieces, each on columns
      {129, 65},                           // past one schoolbook block
      {kNttMinWords - 1, kNttMinWords - 1},
      {2 * kNttMinWords + 11, kNttMinWords},  // unbalanced: the transform
      {1024, 1024},                           // a transform of 2^11
      {1050, 1049},                           // Karatsuba, between two transform lengths
      {1100, 1099},                           // the transform again
      {1500, 1400},                           // a transform of 3 2^10
      {4100, 4000},                           // 3 2^12: one level on the whole of each third
      {8000, 7000},                           // 2^14: two levels at once, then one
      {9000, 8000},                           // 3 2^13: two levels at once on the whole
  };
  for (const auto& size : sizes) {
    for (bool all_top : {false, true}) {
      const std::size_t na = size[0], nb = size[1];
      SCOPED_TRACE(ShapeName(na, nb, all_top));
      WordVector a = RandomWords(rng, na, all_top);
      WordVector b = RandomWords(rng, nb, all_top);
      WordVector school(na + nb), karatsuba(na + nb), ntt(na + nb), best(na + nb);
      MulSchoolbook(school.data(), a.data(), na, b.data(), nb);
      MulKaratsuba(karatsuba.data(), a.data(), na, b.data(), nb);
      MulNtt(ntt.data(), a.data(), na, b.data(), nb);
      MulWords(best.data(), b.data(), nb, a.data(), na);  // either order
      EXPECT_EQ(karatsuba, school);
      EXPECT_EQ(ntt, school);
      EXPECT_EQ(best, school);
    }
  }
}

// Squares (the same words as both operands: half the schoolbook products,
// Karatsuba by squares, one forward transform) against the product of the
// words by a copy of them, by each method, around the lengths where the
// square's methods change: the short columns (kShortColumn), Karatsuba for
// squares (kKaratsubaSquareWords) and for products (kKaratsubaWords), the
// column sums' longest operand (kColumnRows), the transform (kNttMinWords)
// and transform lengths of 2^k and 3 2^k; random words and words of
// eighteen nines, whose columns have the largest sums.
TEST_P(ColumnPathTest, SquaresAgreeWithProducts) {
  std::mt19937_64 rng(6);
  const std::size_t sizes[] = {1,
                               2,
                               3,  // one pair of rows, cut short
                               4,
                               5,
                               kShortColumn - 1,
                               kShortColumn + 1,
                               kKaratsubaWords - 1,
                               kKaratsubaWords,
                               kKaratsubaSquareWords - 1,
                               kKaratsubaSquareWords,
                               kKaratsubaSquareWords + 1,
                               2 * kKaratsubaSquareWords + 1,
                               kKaratsubaSquareVectorWords - 1,
                               kKaratsubaSquareVectorWords,
                               2 * kKaratsubaSquareVectorWords + 1,
                               kColumnRows,
                               kColumnRows + 1,
                               kNttMinWords,
                               1024,
                               1500,
                               4100};
  for (std::size_t n : sizes) {
    for (bool all_top : {false, true}) {
      SCOPED_TRACE(std::to_string(n) + " words" + (all_top ? ", all 10^18 - 1" : ""));
      const WordVector a = RandomWords(rng, n, all_top);
      const WordVector copy = a;
      WordVector expected(2 * n), school(2 * n), karatsuba(2 * n), ntt(2 * n), best(2 * n),
          fast(2 * n);
      MulSchoolbook(expected.data(), a.data(), n, copy.data(), n);
      MulSchoolbook(school.data(), a.data(), n, a.data(), n);
      MulKaratsuba(karatsuba.data(), a.data(), n, a.data(), n);
      MulNtt(ntt.data(), a.data(), n, a.data(), n);
      MulWords(best.data(), a.data(), n, a.data(), n);
      MulWordsFast(fast.data(), a.data(), n, a.data(), n);
      EXPECT_EQ(school, expected);
      EXPECT_EQ(karatsuba, expected);
      EXPECT_EQ(ntt, expected);
      EXPECT_EQ(best, expected);
      EXPECT_EQ(fast, expected);
    }
  }
}

// Words for the Toom-3 cases: random, all 10^18 - 1 (the largest values at
// every point), zero, only the middle third set to 10^18 - 1 (the values at
// -1 and -2 negative, their words complemented), or only the middle
// third's top word set to 10^18 / 2 (a value at -2 of exactly -B^k, whose
// low words are zero).
enum class ToomWords { kRandom, kNines, kZero, kNegativeMiddle, kHalfMiddle };

WordVector ToomOperand(std::mt19937_64& rng, std::size_t n, ToomWords kind) {
  if (kind == ToomWords::kRandom || kind == ToomWords::kNines) {
    return RandomWords(rng, n, kind == ToomWords::kNines);
  }
  WordVector w(n, 0);
  const std::size_t k = (n + 2) / 3;
  if (kind == ToomWords::kNegativeMiddle) {
    std::fill(w.begin() + static_cast<std::ptrdiff_t>(std::min(k, n)),
              w.begin() + static_cast<std::ptrdiff_t>(std::min(2 * k, n)), kWordBase - 1);
  } else if (kind == ToomWords::kHalfMiddle && 2 * k <= n) {
    w[2 * k - 1] = kWordBase / 2;
  }
  return w;
}

// MulToom3 forced on small and unbalanced shapes (every piece length and
// the shortest top pieces Toom3Fits allows), at and around kToom3Words and
// kToom3SquareWords, where MulKaratsuba hands over to it, and on pieces
// long enough to take Toom-3 again; products and squares, against the
// schoolbook product and against MulKaratsuba and MulWords (which take it
// above the thresholds).
TEST(WordProductTest, ToomThreeAgrees) {
  std::mt19937_64 rng(33);
  const std::size_t sizes[][2] = {
      {3, 3},
      {5, 5},
      {6, 5},  // the shortest top piece of b: one word
      {7, 7},
      {9, 7},
      {10, 10},
      {30, 21},
      {kToom3Words - 1, kToom3Words - 1},
      {kToom3Words, kToom3Words},
      {kToom3Words + 1, kToom3Words},
      {kToom3Words + 2, kToom3Words + 1},
      {kToom3Words + 1, 1},  // a one-word operand: the schoolbook product
      {kToom3SquareWords - 1, kToom3SquareWords - 1},
      {kToom3SquareWords + 1, kToom3SquareWords + 1},
      {3 * kToom3Words / 2 - 1, kToom3Words},  // nearly too short for Toom-3
      {2 * kToom3Words, kToom3Words},          // Karatsuba in pieces, each by Toom-3
      {3 * kToom3Words + 1, 3 * kToom3Words},  // pieces that take Toom-3 again
      {kColumnRows + 1, kColumnRows},
      {1389, 1389},
      {1389, 927},
  };
  const ToomWords kinds[] = {ToomWords::kRandom, ToomWords::kNines, ToomWords::kZero,
                             ToomWords::kNegativeMiddle, ToomWords::kHalfMiddle};
  for (const auto& size : sizes) {
    const std::size_t na = size[0], nb = size[1];
    for (ToomWords kind : kinds) {
      SCOPED_TRACE(std::to_string(na) + " x " + std::to_string(nb) + ", kind " +
                   std::to_string(static_cast<int>(kind)));
      const WordVector a = ToomOperand(rng, na, kind);
      const WordVector b = ToomOperand(rng, nb, kind);
      WordVector expected(na + nb), toom(na + nb, 7), karatsuba(na + nb), best(na + nb);
      MulSchoolbook(expected.data(), a.data(), na, b.data(), nb);
      if (Toom3Fits(na, nb)) {
        MulToom3(toom.data(), a.data(), na, b.data(), nb);
        EXPECT_EQ(toom, expected);
      }
      MulKaratsuba(karatsuba.data(), b.data(), nb, a.data(), na);
      EXPECT_EQ(karatsuba, expected);
      MulWords(best.data(), a.data(), na, b.data(), nb);
      EXPECT_EQ(best, expected);
      // The square of a, and of a copy of it, by Toom-3.
      const WordVector copy = a;
      WordVector square(2 * na), product(2 * na);
      MulSchoolbook(product.data(), a.data(), na, copy.data(), na);
      MulToom3(square.data(), a.data(), na, a.data(), na);
      EXPECT_EQ(square, product);
      MulKaratsuba(square.data(), a.data(), na, a.data(), na);
      EXPECT_EQ(square, product);
    }
  }
}

// MulToom3 on operands of different word patterns (every pair of kinds, and
// the outer thirds all 10^18 - 1 with the middle zero, whose values at -1 and
// -2 are the largest positive ones): the values at -1 and -2 of either sign
// in either operand, their products of either sign, and the interpolation's
// lazy words at the ends of their ranges. Small shapes (every piece length,
// the shortest top pieces) and shapes at kToom3Words, against the schoolbook
// product.
TEST(WordProductTest, ToomThreeMixedPatterns) {
  std::mt19937_64 rng(34);
  const std::size_t sizes[][2] = {
      {3, 3},
      {6, 5},
      {8, 7},
      {12, 9},
      {31, 31},
      {47, 33},
      {kToom3Words, kToom3Words},
      {kToom3Words + 2, kToom3Words + 1},
  };
  auto outer = [](std::size_t n) {
    WordVector w(n, kWordBase - 1);
    const std::size_t k = (n + 2) / 3;
    std::fill(w.begin() + static_cast<std::ptrdiff_t>(k),
              w.begin() + static_cast<std::ptrdiff_t>(std::min(2 * k, n)), Word{0});
    return w;
  };
  const int kOuter = 5;  // beside the ToomWords kinds
  auto operand = [&](std::size_t n, int kind) {
    return kind == kOuter ? outer(n) : ToomOperand(rng, n, static_cast<ToomWords>(kind));
  };
  for (const auto& size : sizes) {
    const std::size_t na = size[0], nb = size[1];
    ASSERT_TRUE(Toom3Fits(na, nb));
    for (int kind_a = 0; kind_a <= kOuter; ++kind_a) {
      for (int kind_b = 0; kind_b <= kOuter; ++kind_b) {
        SCOPED_TRACE(std::to_string(na) + " x " + std::to_string(nb) + ", kinds " +
                     std::to_string(kind_a) + " and " + std::to_string(kind_b));
        const WordVector a = operand(na, kind_a);
        const WordVector b = operand(nb, kind_b);
        WordVector expected(na + nb), toom(na + nb, 7);
        MulSchoolbook(expected.data(), a.data(), na, b.data(), nb);
        MulToom3(toom.data(), a.data(), na, b.data(), nb);
        EXPECT_EQ(toom, expected);
      }
    }
  }
}

// The schoolbook product against long multiplication of the digits, for
// columns around the longest short one (kShortColumn products), shorter
// operands around one strip (kColumnRows words) and around the blocks of
// four rows and of two of the column sums, of random words and of words of eighteen
// nines, whose columns have the largest sums.
TEST_P(ColumnPathTest, SchoolbookMatchesLongMultiplication) {
  std::mt19937_64 rng(71);
  const std::size_t sizes[][2] = {
      {1, 1},
      {2, 1},
      {2, 2},
      {3, 3},  // rows one at a time
      {4, 4},  // one block of four rows, all at its edges
      {5, 4},
      {7, 5},    // a block and a row
      {6, 6},    // a block and two rows together
      {9, 7},    // a block, two rows together and one
      {14, 14},  // three blocks and two rows: the pieces of two levels at 56 words
      {kColumnRows, 4},
      {3 * kColumnRows + 5, 4},  // a longer than kColumnRows: each column summed in turn
      {2 * kColumnRows + 3, 31},
      {kShortColumn, kShortColumn},
      {kShortColumn + 1, kShortColumn},
      {kShortColumn + 1, kShortColumn + 1},
      {3 * kShortColumn + 2, kShortColumn + 1},  // long columns in the middle only
      {kColumnRows, kColumnRows},
      {kColumnRows + 1, kColumnRows + 1},  // a second strip of one word
      {kColumnRows + 9, kColumnRows + 3},
  };
  auto digits = [](const WordVector& w) {
    std::string text(w.size() * kWordDigits, '0');
    DigitsFromWords(w.data(), w.size(), text.data(), text.size());
    return text;
  };
  for (const auto& size : sizes) {
    for (bool all_top : {false, true}) {
      const std::size_t na = size[0], nb = size[1];
      SCOPED_TRACE(ShapeName(na, nb, all_top));
      WordVector a = RandomWords(rng, na, all_top);
      WordVector b = RandomWords(rng, nb, all_top);
      WordVector product(na + nb), swapped(na + nb);
      MulSchoolbook(product.data(), a.data(), na, b.data(), nb);
      MulSchoolbook(swapped.data(), b.data(), nb, a.data(), na);
      EXPECT_EQ(swapped, product);
      std::string expected = LongMultiply(digits(a), digits(b));
      expected.insert(0, product.size() * kWordDigits - expected.size(), '0');
      EXPECT_EQ(digits(product), expected);
    }
  }
}

// The split of column sums into words (CarryColumns, as in MulSchoolbook)
// for sums built from their three words, high 10^36 + mid 10^18 + low with
// high below the column's length: exact multiples of 10^36, one below them
// and a little above them, where the long split's estimate of high is one
// short and the middle word above 10^18, the largest sums a column allows,
// and random words; short columns (kShortColumn products or fewer) and long
// ones. Expected: the three words of each column added in at its place.
TEST_P(ColumnPathTest, ColumnSplitsAtMultiplesOfTenToThe36) {
  std::mt19937_64 rng(83);
  const U128 ten_pow36 = MulWide(kWordBase, kWordBase);
  const std::size_t sizes[][2] = {
      {kShortColumn + 1, kShortColumn + 1}, {100, 40}, {kColumnRows, kColumnRows}};
  for (const auto& size : sizes) {
    const std::size_t na = size[0], nb = size[1];
    SCOPED_TRACE(std::to_string(na) + " x " + std::to_string(nb));
    std::vector<U128> columns(na + nb - 1);
    WordVector expected(na + nb), product(na + nb);
    for (std::size_t k = 0; k + 1 < na + nb; ++k) {
      const std::size_t first = k < nb ? 0 : k - (nb - 1);
      const std::size_t length = std::min(k, na - 1) - first + 1;
      // Below length 10^36, and the top column below 10^18, so that the
      // words fit na + nb words.
      Word high = length == 1 ? 0 : 1 + rng() % (length - 1);
      Word mid = length == 1 ? 0 : rng() % kWordBase, low = rng() % kWordBase;
      switch (k % 4) {
        case 0:  // high 10^36
          mid = low = 0;
          break;
        case 1:  // high 10^36 - 1
          if (high != 0) {
            --high;
            mid = low = kWordBase - 1;
          }
          break;
        case 2:  // a little above high 10^36
          mid = rng() % 4096;
          break;
        default:  // every other one the largest sum below length 10^36, else random
          if (k % 8 == 3 && length > 1) {
            high = length - 1;
            mid = low = kWordBase - 1;
          }
          break;
      }
      U128 sum = MulWide(mid, kWordBase) + low;
      for (Word i = 0; i < high; ++i) sum += ten_pow36;
      columns[k] = sum;
      const Word words[3] = {low, mid, high};
      const std::size_t count = std::min<std::size_t>(3, na + nb - k);
      ASSERT_EQ(AddWords(expected.data() + k, expected.data() + k, na + nb - k, words, count),
                Word{0});
    }
    CarryColumns(product.data(), columns.data(), na, nb);
    EXPECT_EQ(product, expected);
  }
}

// The transform with two primes on words of sixteen digits against the
// schoolbook product of the same numbers in words of eighteen, through their
// digits, for transform lengths of both kinds, unbalanced factors, and
// lengths shorter than the product (Ntt16Length), whose first coefficients
// wrap around: one of them (4097 x 4097 words on 8192, 6145 x 6145 on
// 12288) to several hundred (9000 x 8000 on 16384).
TEST(WordProductTest, TwoPrimeTransformAgrees) {
  std::mt19937_64 rng(61);
  struct Case {
    std::size_t na, nb;
    bool wraps;
  };
  const Case cases[] = {
      {1, 1, false},       {5, 2, false},      {440, 440, true},    {580, 575, true},
      {1024, 1024, false}, {3000, 700, false}, {4100, 4000, false}, {8000, 7000, false},
      {9000, 8000, true},  {4097, 4097, true}, {6145, 6145, true},  {6250, 6250, true},
      {9000, 3500, true},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Ntt16Length(c.na, c.nb) < c.na + c.nb - 1, c.wraps) << c.na << " x " << c.nb;
    for (Kind kind : {Kind::kRandom, Kind::kNines}) {
      SCOPED_TRACE(std::to_string(c.na) + " x " + std::to_string(c.nb) + " words, kind " +
                   std::to_string(static_cast<int>(kind)));
      const std::string a = RandomRun(rng, c.na * kWord16Digits, kind);
      const std::string b = RandomRun(rng, c.nb * kWord16Digits, kind);
      WordVector x(c.na), y(c.nb), product(c.na + c.nb);
      WordsFromDigits16(a.data(), a.size(), x.data());
      WordsFromDigits16(b.data(), b.size(), y.data());
      MulNtt16(product.data(), x.data(), c.na, y.data(), c.nb);
      std::string run(a.size() + b.size(), '0');
      DigitsFromWords16(product.data(), product.size(), run.data(), run.size());
      std::string expected = SchoolbookRun(a, b);
      expected.insert(0, run.size() - expected.size(), '0');
      EXPECT_EQ(run, expected);
      EXPECT_EQ(DigitCount16(product.data(), product.size()),
                expected.size() - std::min(expected.find_first_not_of('0'), expected.size()));
    }
  }
}

// At the largest factors MulNtt16 takes, with every word 10^16 - 1, the
// middle coefficients come closest to the product of the two primes:
// (B^n - 1)^2 = (B^n - 2) B^n + 1 has the words 1, n - 1 zeros, B - 2 and
// n - 1 words B - 1.
TEST(WordProductTest, TwoPrimeTransformAtItsLargestFactors) {
  const std::size_t n = kNtt16MaxWords;
  const WordVector nines(n, kWord16Base - 1);
  WordVector product(2 * n);
  MulNtt16(product.data(), nines.data(), n, nines.data(), n);
  WordVector expected(2 * n, kWord16Base - 1);
  std::fill(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(n), Word{0});
  expected[0] = 1;
  expected[n] = kWord16Base - 2;
  EXPECT_EQ(product, expected);
}

// MulWordsFast against MulWords on both sides of Ntt16Preferred: balanced
// and unbalanced factors, random and all 10^18 - 1.
TEST(WordProductTest, SixteenDigitRouteAgrees) {
  std::mt19937_64 rng(73);
  const std::size_t sizes[][2] = {{1, 1},
                                  {50, 3},
                                  {kNttMinWords - 1, kNttMinWords - 1},
                                  {kNttMinWords, kNttMinWords},
                                  {700, 695},
                                  {1389, 1389},
                                  {1482, 1296},
                                  {3000, 450},
                                  {2778, 2778}};
  bool by_sixteen = false, by_eighteen = false;
  for (const auto& size : sizes) {
    const std::size_t na = size[0], nb = size[1];
    const bool preferred = Ntt16Preferred(kWordDigits * na, kWordDigits * nb);
    (preferred ? by_sixteen : by_eighteen) = true;
    for (bool all_top : {false, true}) {
      SCOPED_TRACE(ShapeName(na, nb, all_top));
      const WordVector a = RandomWords(rng, na, all_top);
      const WordVector b = RandomWords(rng, nb, all_top);
      WordVector fast(na + nb, 7), expected(na + nb);
      MulWordsFast(fast.data(), b.data(), nb, a.data(), na);
      MulWords(expected.data(), a.data(), na, b.data(), nb);
      EXPECT_EQ(fast, expected);
    }
  }
  EXPECT_TRUE(by_sixteen);
  EXPECT_TRUE(by_eighteen);
}

}  // namespace
}  // namespace corvelanth::internal
