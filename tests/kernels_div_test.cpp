// The divisions: QuotientRun against long division done digit by digit,
// the division of double words by one word against division bit by bit,
// and the word divisions (schoolbook, recursive, estimated, zero tails)
// against each other and against their products.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kernels/digits.h"
#include "kernels/div.h"
#include "kernels/div_block_avx512.h"
#include "kernels/div_steps.h"
#include "kernels/mul.h"
#include "kernels/mul_avx512.h"
#include "kernels/parallel.h"
#include "kernels/quotient.h"
#include "kernels/scratch.h"
#include "kernels/thresholds.h"
#include "kernels/wide.h"
#include "kernels/words.h"
#include "support/kernel_cases.h"
#include "support/reference.h"

namespace corvelanth::internal {
namespace {

// ---------------------------------------------------------------------------
// QuotientRun.

struct DivisionCase {
  std::string a, b;
  std::size_t limit;
};

void ExpectLongDivision(const DivisionCase& c) {
  QuotientDigits expected = LongDivide(c.a, c.b, c.limit);
  QuotientDigits got = QuotientRun(c.a, c.b, c.limit);
  EXPECT_EQ(got.integer, expected.integer)
      << c.a.size() << " / " << c.b.size() << " digits, F = " << c.limit;
  EXPECT_EQ(got.fraction, expected.fraction)
      << c.a.size() << " / " << c.b.size() << " digits, F = " << c.limit;
}

TEST(QuotientRunTest, SmallCasesAsLongDivisionGivesThem) {
  const DivisionCase cases[] = {
      {"1", "8", 9999},    {"10", "4", 9999}, {"2", "3", 9999},
      {"150", "25", 9999}, {"5", "5", 9999},  {"5", "1", 9999},
      {"123", "1", 9999},  {"1", "7", 40},    {"7", "9", 0},
      {"1", "3", 1},       {"99", "3", 9999}, {"3", "99", 9999},
      {"1", "1000000", 3}, {"1", "1024", 9},  {"1", "1024", 10},
      {"1", "1024", 11},   {"22", "7", 36},   {"22", "7", 37},
      {"1", "80", 36},     {"1", "625", 4},   {"12345678901234567890123", "3", 9999},
  };
  for (const DivisionCase& c : cases) ExpectLongDivision(c);
}

// c / 2^k has exactly k fraction digits (c 5^k, padded to k digits) for c
// not even, and c / 5^k likewise with 2^k: quotients ending early (the first,
// short try), just within, at and just beyond the limit.
TEST(QuotientRunTest, QuotientsEndingNearTheLimit) {
  constexpr std::size_t kLimit = 9999;
  const std::vector<std::size_t> ks = {1, 35, 36, 37, kLimit - 1, kLimit, kLimit + 1, kLimit + 20};
  for (unsigned base : {2u, 5u}) {
    std::vector<std::string> divisors = Powers(base, ks);
    std::vector<std::string> expansions = Powers(base == 2 ? 5 : 2, ks);
    for (std::size_t i = 0; i < ks.size(); ++i) {
      const std::size_t k = ks[i];
      for (unsigned c : {1u, 3u}) {
        SCOPED_TRACE(std::to_string(c) + " / " + std::to_string(base) + "^" + std::to_string(k));
        // c / base^k = c expansion / 10^k.
        std::string digits = TimesDigit(expansions[i], c);
        if (digits.size() < k) digits.insert(0, k - digits.size(), '0');
        std::string integer = digits.size() > k ? digits.substr(0, digits.size() - k) : "0";
        digits.erase(0, digits.size() - k);
        QuotientDigits q = QuotientRun(std::to_string(c), divisors[i], kLimit);
        EXPECT_EQ(q.integer, integer);
        EXPECT_EQ(q.fraction, digits.substr(0, std::min(k, kLimit)));
      }
    }
  }
}

// The short first try is made for dividends up to about (F - 288) / 7
// digits: around there, quotients that end early and ones that do not.
TEST(QuotientRunTest, FirstTryBoundary) {
  std::mt19937_64 rng(21);
  for (std::size_t length = 1380; length <= 1392; ++length) {
    std::string a = RandomRun(rng, length, Kind::kRandom);
    for (const char* b : {"8", "7", "1024", "3125"}) {
      SCOPED_TRACE(std::to_string(length) + " digits / " + b);
      QuotientDigits expected = LongDivide(a, b, 9999);
      QuotientDigits got = QuotientRun(a, b, 9999);
      EXPECT_EQ(got.integer, expected.integer);
      EXPECT_EQ(got.fraction, expected.fraction);
    }
  }
}

// Random operands around the schoolbook and recursive division sizes, with
// quotients of one to several blocks of the divisor's length.
TEST(QuotientRunTest, RandomOperandsAsLongDivisionGivesThem) {
  std::mt19937_64 rng(99);
  std::vector<std::size_t> divisors = {1, 5, 18, 19, 36, 40};
  for (std::size_t d : AroundWords(kRecursiveDivisionWords)) divisors.push_back(d);
  for (std::size_t d : AroundWords(2 * kRecursiveDivisionWords + 1)) divisors.push_back(d);
  const Kind kinds[] = {Kind::kRandom, Kind::kNines, Kind::kPowerOfTen};
  for (std::size_t nb : divisors) {
    for (std::size_t quotient_digits : {std::size_t{0}, std::size_t{1}, nb / 2, nb, 3 * nb + 5}) {
      for (Kind kind : kinds) {
        // Long quotients of long divisors: one kind is enough (and quick).
        if (nb > 500 && quotient_digits > nb && kind != Kind::kRandom) continue;
        std::size_t limit = rng() % 3 == 0 ? 0 : rng() % 60;
        std::size_t na = std::max<std::size_t>(1, nb + quotient_digits - std::min(limit, nb));
        Kind divisor_kind = rng() % 4 == 0 ? kinds[rng() % 3] : Kind::kRandom;
        ExpectLongDivision({RandomRun(rng, na, kind), RandomRun(rng, nb, divisor_kind), limit});
      }
    }
  }
  // Recursion three levels deep, and a quotient of two blocks and a part.
  ExpectLongDivision(
      {RandomRun(rng, 3300, Kind::kRandom), RandomRun(rng, 1150, Kind::kRandom), 40});
}

// A quotient of nq words by a divisor of nb words is first found from the
// divisor's leading words when nq + 2 < nb: random quotients around that
// boundary, and exact and nearly exact ones (B C, B C + 1, B C - 1, 10^k C),
// where the leading words cannot settle the quotient and the full division
// must.
TEST(QuotientRunTest, QuotientsFromTheDivisorsLeadingWords) {
  std::mt19937_64 rng(31);
  // Quotients of kRecursiveDivisionWords - kLeadingExtraWords words and more
  // are estimated with a guard word rather than divided exactly.
  const std::size_t estimated = kRecursiveDivisionWords - 2;
  const std::size_t quotient_words[] = {1, 2, 3, 4, 5, 6, 7, 8, estimated - 1, estimated, 30, 42};
  for (std::size_t nb : {4, 5, 10, 30, 45}) {
    for (std::size_t nq : quotient_words) {
      if (nq + 1 >= nb) continue;
      for (int variant = 0; variant < 6; ++variant) {
        const std::size_t limit = rng() % 50;
        const std::size_t b_digits = nb * kWordDigits - rng() % kWordDigits;
        // A 10^limit of na = nq + nb - 1 words, its top word random.
        const std::size_t a_total = (nq + nb - 1) * kWordDigits - rng() % kWordDigits;
        if (a_total <= limit) continue;
        std::string b = RandomRun(rng, b_digits, variant == 5 ? Kind::kPowerOfTen : Kind::kRandom);
        std::string a;
        if (variant < 2) {
          a = RandomRun(rng, a_total - limit, Kind::kRandom);
        } else {
          // B C, about a_total - limit digits long.
          const std::size_t a_digits = a_total - limit;
          std::size_t c_digits = a_digits > b_digits ? a_digits - b_digits + 1 : 1;
          a = LongMultiply(b, RandomRun(rng, c_digits, Kind::kRandom));
          a.erase(0, a.find_first_not_of('0'));
          if (variant == 3) a.back() = a.back() == '9' ? '8' : static_cast<char>(a.back() + 1);
          if (variant == 4) a = Subtract(a, "1");
        }
        SCOPED_TRACE("variant " + std::to_string(variant) + ", nq " + std::to_string(nq));
        ExpectLongDivision({a, b, limit});
      }
    }
  }
}

// Divisors ending in zeros are divided without them: fewer zeros than the
// fraction digits (the dividend takes fewer), as many, and more (the
// dividend loses its last digits, zeros or not, or all of them), exact and
// not.
TEST(QuotientRunTest, DivisorsEndingInZeros) {
  const DivisionCase fixed[] = {
      {"5", "1000", 2},        {"5", "1000", 3},    {"1200", "300", 0},
      {"1201", "300", 0},      {"1201", "300", 1},  {"1201", "300", 2},
      {"36", "12000", 0},      {"12", "4000", 1},   {"12", "4000", 3},
      {"7", "10", 0},          {"70", "10", 0},     {"123456789", "1000000000000", 5},
      {"3000000000", "30", 0}, {"99", "900", 9999},
  };
  for (const DivisionCase& c : fixed) {
    SCOPED_TRACE(c.a + " / " + c.b + ", " + std::to_string(c.limit));
    ExpectLongDivision(c);
  }
  std::mt19937_64 rng(47);
  for (std::size_t z : {1, 5, 17, 18, 19, 36, 40}) {
    for (std::size_t b_digits : {1, 7, 30, 400}) {
      for (int variant = 0; variant < 6; ++variant) {
        std::string b = RandomRun(rng, b_digits, Kind::kRandom) + std::string(z, '0');
        const std::size_t limits[] = {0, z - 1, z, z + 1, 3, 50};
        const std::size_t limit = limits[variant];
        std::string a;
        if (variant % 2 == 0) {
          a = RandomRun(rng, 1 + rng() % (b.size() + 40), Kind::kRandom);
        } else {
          // B C, or B C with zeros or non-zero digits in its last places.
          a = LongMultiply(b, RandomRun(rng, 1 + rng() % 30, Kind::kRandom));
          a.erase(0, a.find_first_not_of('0'));
          if (variant == 3) a.back() = '7';
        }
        SCOPED_TRACE(a + " / " + b + ", " + std::to_string(limit));
        ExpectLongDivision({a, b, limit});
      }
    }
  }
}

// Divisors of kLowHalfMinWords words or more have the quotient's low half
// found from their leading words when the quotient has more words than half
// the divisor: around both sizes, random quotients and exact and nearly
// exact ones (B C, B C + 1, B C - 1), where the leading words cannot settle
// the low half and the full division must.
TEST(QuotientRunTest, LowHalfFromTheDivisorsLeadingWords) {
  std::mt19937_64 rng(53);
  for (std::size_t nb : {kLowHalfMinWords - 1, kLowHalfMinWords, kLowHalfMinWords + 1}) {
    for (std::size_t nq : {nb / 2, nb / 2 + 1, nb / 2 + 2, nb + 3}) {
      for (int variant = 0; variant < 4; ++variant) {
        const std::size_t limit = rng() % 40;
        const std::size_t b_digits = nb * kWordDigits - rng() % kWordDigits;
        const std::size_t a_total = (nq + nb - 1) * kWordDigits - rng() % kWordDigits;
        std::string b = RandomRun(rng, b_digits, Kind::kRandom);
        b.back() = '1';  // no zeros to take off
        std::string a;
        if (variant == 0) {
          a = RandomRun(rng, a_total - limit, Kind::kRandom);
        } else {
          a = LongMultiply(b, RandomRun(rng, a_total - limit - b_digits + 1, Kind::kRandom));
          a.erase(0, a.find_first_not_of('0'));
          if (variant == 2) a.back() = a.back() == '9' ? '8' : static_cast<char>(a.back() + 1);
          if (variant == 3) a = Subtract(a, "1");
        }
        SCOPED_TRACE("nb " + std::to_string(nb) + ", nq " + std::to_string(nq) + ", variant " +
                     std::to_string(variant));
        ExpectLongDivision({a, b, limit});
      }
    }
  }
}

// Whole quotients through the blockwise division of the fraction's zeros:
// divisors of a few digits to about kShiftedMaxWords words, fractions
// around kShiftedMinZeros words, dividends short and long.
TEST(QuotientRunTest, FractionsByBlocksAsLongDivisionGivesThem) {
  std::mt19937_64 rng(41);
  const std::size_t zeros = kShiftedMinZeros * kWordDigits;
  const std::size_t limits[] = {zeros - 1, zeros + kWordDigits, zeros + 1000};
  const std::size_t divisors[] = {19, 40, 37 * kWordDigits, (kShiftedMaxWords - 1) * kWordDigits};
  for (std::size_t nb : divisors) {
    for (std::size_t limit : limits) {
      for (std::size_t na : {std::size_t{3}, nb + 25}) {
        SCOPED_TRACE(std::to_string(na) + " / " + std::to_string(nb) +
                     " digits, F = " + std::to_string(limit));
        ExpectLongDivision(
            {RandomRun(rng, na, Kind::kRandom), RandomRun(rng, nb, Kind::kRandom), limit});
      }
    }
  }
}

// Dividends below, equal to and multiples of the divisor.
TEST(QuotientRunTest, ExactAndSmallerDividends) {
  std::mt19937_64 rng(3);
  for (std::size_t nb : {std::size_t{7}, std::size_t{300}, std::size_t{700}}) {
    std::string b = RandomRun(rng, nb, Kind::kRandom);
    std::string c = RandomRun(rng, nb / 2 + 1, Kind::kRandom);
    QuotientDigits equal = QuotientRun(b, b, 9999);
    EXPECT_EQ(equal.integer, "1");
    EXPECT_EQ(equal.fraction, "");
    QuotientDigits exact = QuotientRun(LongMultiply(b, c), b, 9999);
    EXPECT_EQ(exact.integer, c);
    EXPECT_EQ(exact.fraction, "");
    QuotientDigits one = QuotientRun(b, "1", 9999);
    EXPECT_EQ(one.integer, b);
    EXPECT_EQ(one.fraction, "");
    // A below B: the integer part 0.
    ExpectLongDivision({c, b, 50});
    // B longer than A 10^F: zeros only, all F of them.
    QuotientDigits tiny = QuotientRun("20", b + std::string(50, '0'), 30);
    EXPECT_EQ(tiny.integer, "0");
    EXPECT_EQ(tiny.fraction, std::string(30, '0'));
  }
}

// ---------------------------------------------------------------------------
// Division of double words by one word.

// (hi 2^64 + lo) / d and the remainder, one bit at a time, for hi < d.
std::uint64_t BitwiseDivide(std::uint64_t hi, std::uint64_t lo, std::uint64_t d,
                            std::uint64_t* rem) {
  std::uint64_t q = 0;
  for (int i = 0; i < 64; ++i) {
    const bool top = (hi >> 63) != 0;
    hi = (hi << 1) | (lo >> 63);
    lo <<= 1;
    q <<= 1;
    if (top || hi >= d) {
      hi -= d;
      q |= 1;
    }
  }
  *rem = hi;
  return q;
}

// WideDivisor's reciprocal, found at construction, against division bit by
// bit: divisors at the ends of each shift (2^k, 2^(k+1) - 1), the word bases
// and their neighbours, all ones, and random ones of every length; dividends
// at the ends of their range (hi = d - 1 with all-ones low words, zero) and
// random. A wrong reciprocal puts the quotient out by more than its two
// corrections can mend.
TEST(WideDivisorTest, QuotientsAsBitwiseDivisionGivesThem) {
  std::mt19937_64 rng(17);
  std::vector<std::uint64_t> divisors = {1,
                                         2,
                                         3,
                                         kWordBase - 1,
                                         kWordBase,
                                         kWordBase + 1,
                                         kWord16Base,
                                         kWordBase / 2,
                                         ~std::uint64_t{0},
                                         ~std::uint64_t{0} - 1,
                                         (std::uint64_t{1} << 63) + 1};
  for (int k = 1; k < 64; ++k) {
    divisors.push_back(std::uint64_t{1} << k);
    divisors.push_back((std::uint64_t{1} << k) - 1);
    divisors.push_back((std::uint64_t{1} << k) | (rng() >> (64 - k)));
  }
  for (std::uint64_t d : divisors) {
    SCOPED_TRACE(d);
    const WideDivisor by(d);
    ASSERT_EQ(by.divisor(), d);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> dividends = {
        {0, 0}, {0, d - 1}, {0, ~std::uint64_t{0}}, {d - 1, ~std::uint64_t{0}}, {d - 1, 0}};
    for (int i = 0; i < 200; ++i) dividends.push_back({rng() % d, rng()});
    for (const auto& [hi, lo] : dividends) {
      std::uint64_t rem = 0, expected_rem = 0;
      const std::uint64_t q = by.DivRem(MakeU128(hi, lo), &rem);
      ASSERT_EQ(q, BitwiseDivide(hi, lo, d, &expected_rem)) << hi << " " << lo;
      ASSERT_EQ(rem, expected_rem) << hi << " " << lo;
    }
  }
}

// ---------------------------------------------------------------------------
// The word divisions.

// q b + r == a and r < b.
void ExpectDivision(const WordVector& a, const WordVector& b, const WordVector& q,
                    const WordVector& r) {
  ASSERT_LT(CompareWords(r.data(), b.data(), b.size()), 0);
  WordVector back(q.size() + b.size());
  MulWords(back.data(), q.data(), q.size(), b.data(), b.size());
  Word carry = AddWords(back.data(), back.data(), back.size(), r.data(), r.size());
  EXPECT_EQ(carry, 0u);
  back.resize(a.size(), 0);
  EXPECT_EQ(back, a);
}

// a m + c by one word against the schoolbook product by {m}, in place and
// not, with the largest words (every split at its top, the carry at its
// most), zeros and random words; DivWord takes it back when c < m.
TEST(WordDivisionTest, MulWordAddAndDivWordAgreeWithTheProduct) {
  std::mt19937_64 rng(15);
  constexpr Word kTop = kWordBase - 1;
  const struct {
    std::size_t n;
    int words;  // 0 random, 1 all 10^18 - 1, 2 all zero
    Word m, c;
  } cases[] = {
      {1, 1, kTop, kTop}, {7, 1, kTop, kTop}, {7, 1, kTop, 0},  {7, 2, kTop, kTop},
      {1, 0, 1, 0},       {9, 0, 2, 1},       {64, 0, kTop, 5}, {301, 0, kWordBase / 2 + 1, kTop},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(std::to_string(t.n) + " words, kind " + std::to_string(t.words) + ", m " +
                 std::to_string(t.m) + ", c " + std::to_string(t.c));
    WordVector a = RandomWords(rng, t.n, t.words == 1);
    if (t.words == 2) std::fill(a.begin(), a.end(), Word{0});
    WordVector expected(t.n + 1);
    const Word m[] = {t.m};
    MulSchoolbook(expected.data(), a.data(), t.n, m, 1);
    const Word c[] = {t.c};
    ASSERT_EQ(AddWords(expected.data(), expected.data(), t.n + 1, c, 1), 0u);
    WordVector r(t.n);
    EXPECT_EQ(MulWordAdd(r.data(), a.data(), t.n, t.m, t.c), expected[t.n]);
    EXPECT_TRUE(std::equal(r.begin(), r.end(), expected.begin()));
    WordVector in_place = a;
    MulWordAdd(in_place.data(), in_place.data(), t.n, t.m, t.c);
    EXPECT_EQ(in_place, r);
    if (t.c < t.m) {  // then c is the remainder
      WordVector back(t.n + 1);
      EXPECT_EQ(DivWord(back.data(), expected.data(), t.n + 1, t.m), t.c);
      EXPECT_TRUE(std::equal(a.begin(), a.end(), back.begin()));
      EXPECT_EQ(back[t.n], 0u);
    }
  }
}

// The normalisation's product by the factor of divisors with top words on
// both sides of 10^18 / 2 (factors 1 and 2), of 1 (the largest factor), of
// 10^18 - 1, and a factor of 3, against MulWordAdd, in place and not, over
// random words, all 10^18 - 1 and zeros; Unnormalise takes it back.
TEST(WordDivisionTest, ScaleByFactorAgreesWithMulWordAdd) {
  std::mt19937_64 rng(17);
  const struct {
    Word top;  // the divisor's top word that gives the factor
    std::size_t n;
    int words;  // 0 random, 1 all 10^18 - 1, 2 all zero
  } cases[] = {
      {kWordBase / 2, 9, 0},
      {kWordBase / 2 - 1, 9, 0},
      {kWordBase / 2 - 1, 57, 1},
      {1, 1, 1},
      {1, 57, 1},
      {1, 30, 0},
      {kWordBase - 1, 20, 1},
      {kWordBase / 3 - 1, 40, 0},
      {kWordBase / 3 - 1, 40, 2},
  };
  for (const auto& t : cases) {
    const Word f = kWordBase / (t.top + 1);
    SCOPED_TRACE(std::to_string(t.n) + " words, kind " + std::to_string(t.words) + ", f " +
                 std::to_string(f));
    WordVector a = RandomWords(rng, t.n, t.words == 1);
    if (t.words == 2) std::fill(a.begin(), a.end(), Word{0});
    WordVector expected(t.n), got(t.n);
    const Word expected_top = MulWordAdd(expected.data(), a.data(), t.n, f, 0);
    EXPECT_EQ(ScaleByFactor(got.data(), a.data(), t.n, f), expected_top);
    EXPECT_EQ(got, expected);
    WordVector in_place = a;
    EXPECT_EQ(ScaleByFactor(in_place.data(), in_place.data(), t.n, f), expected_top);
    EXPECT_EQ(in_place, expected);
    if (expected_top == 0) {
      WordVector back(t.n);
      Unnormalise(back.data(), expected.data(), t.n, f);
      EXPECT_EQ(back, a);
      Unnormalise(expected.data(), expected.data(), t.n, f);
      EXPECT_EQ(expected, a);
    }
  }
}

// The estimated quotient lies between the quotient and the bound above it,
// at and around the size where the recursion starts, for long and short
// quotients, divisors with all words 10^18 - 1 and with a top word of
// 10^18 / 2 over zeros (no normalising, the top words' quotient furthest
// off); and it is off often enough that the bound is what keeps it right.
TEST(WordDivisionTest, EstimatesBoundTheQuotient) {
  std::mt19937_64 rng(16);
  const std::size_t sizes[][2] = {
      {2 * kRecursiveDivisionWords - 2, kRecursiveDivisionWords - 1},
      {2 * kRecursiveDivisionWords, kRecursiveDivisionWords},
      {2 * kRecursiveDivisionWords + 3, kRecursiveDivisionWords + 1},
      {kRecursiveDivisionWords + 3, kRecursiveDivisionWords + 1},
      {100, 41},
      {163, 81},
      {700, 350},
      {1000, 300},
  };
  int off = 0;
  for (const auto& size : sizes) {
    for (int variant = 0; variant < 4; ++variant) {
      const std::size_t na = size[0], nb = size[1];
      SCOPED_TRACE(std::to_string(na) + " / " + std::to_string(nb) + " words, variant " +
                   std::to_string(variant));
      const WordVector a = RandomWords(rng, na, variant == 1);
      WordVector b = RandomWords(rng, nb, variant == 1);
      if (variant == 2) {
        std::fill(b.begin(), b.end(), Word{0});
        b[nb - 1] = kWordBase / 2;
      }
      if (variant == 3) b[nb - 1] = 1;  // the largest normalising factor
      WordVector q(na - nb + 1), r(nb), estimate(na - nb + 1);
      DivideWords(q.data(), r.data(), a.data(), na, b.data(), nb);
      const Word bound = DivideWordsEstimate(estimate.data(), a.data(), na, b.data(), nb);
      EXPECT_LT(bound, 64u);
      if (nb < kRecursiveDivisionWords) {
        EXPECT_EQ(bound, 0u);
      }
      WordVector over(na - nb + 1);
      ASSERT_EQ(SubWords(over.data(), estimate.data(), over.size(), q.data(), q.size()), 0u);
      EXPECT_EQ(SignificantWords(over.data() + 1, over.size() - 1), 0u);
      EXPECT_LE(over[0], bound);
      off += over[0] != 0;
    }
  }
  EXPECT_GT(off, 0);
}

TEST(WordDivisionTest, RoutesAgreeAndCheckOut) {
  std::mt19937_64 rng(11);
  const std::size_t sizes[][2] = {
      {1, 1},
      {5, 1},
      {2, 2},
      {40, 3},
      {kRecursiveDivisionWords * 2, kRecursiveDivisionWords - 1},
      {kRecursiveDivisionWords * 2, kRecursiveDivisionWords},
      {kRecursiveDivisionWords * 3 + 1, kRecursiveDivisionWords + 1},
      {200, 67},
      {260, 130},
      {kRecursiveDivisionWords * 5, 2 * kRecursiveDivisionWords + 3},
      {2 * kBlockDivisionWords, kBlockDivisionWords - 1},
      {2 * kBlockDivisionWords + 5, kBlockDivisionWords},
      {56, 28},
      {3 * kRecursiveDivisionWords, kRecursiveDivisionWords - 1},
      {90, 2 * kBlockDivisionWords + 1},
      {2 * kMultiplyQuotientMinWords, kMultiplyQuotientMinWords},
      {2 * kMultiplyMaxWords - 2, kMultiplyMaxWords - 1},
      {2 * kMultiplyMaxWords, kMultiplyMaxWords},
  };
  for (const auto& size : sizes) {
    for (int variant = 0; variant < 8; ++variant) {
      const std::size_t na = size[0], nb = size[1];
      SCOPED_TRACE(std::to_string(na) + " / " + std::to_string(nb) + " words, variant " +
                   std::to_string(variant));
      // Variants 3 and 4 take every word of the divisor, and of the dividend
      // too in 4, at 10^18 - 1: the largest products of a quotient word by a
      // divisor word and the widest borrows.
      WordVector a = RandomWords(rng, na, variant == 1 || variant == 4);
      WordVector b = RandomWords(rng, nb, variant == 3 || variant == 4);
      if (variant == 2) b[nb - 1] = kWordBase / 2;      // normalised already: the factor is 1
      if (variant == 5) b[nb - 1] = kWordBase / 2 - 1;  // just below: the factor is 2
      if (variant == 6) b[nb - 1] = 1;                  // far from normalised
      if (variant == 7) b[nb - 1] = kWordBase / 10;
      if (variant == 3) a[na - 1] = kWordBase / 3;
      WordVector q(na - nb + 1), r(nb), q2(na - nb + 1), r2(nb);
      DivideWords(q.data(), r.data(), a.data(), na, b.data(), nb);
      DivideWordsSchoolbook(q2.data(), r2.data(), a.data(), na, b.data(), nb);
      EXPECT_EQ(q, q2);
      EXPECT_EQ(r, r2);
      ExpectDivision(a, b, q, r);
    }
  }
}

// Runs `check` with the scalar column sums and again with the vector ones
// where the processor has them: the block division's products and splits
// have both forms.
template <typename Check>
void OnBothColumnForms(Check check) {
  const bool was_on = SetVectorColumnSums(false);
  {
    SCOPED_TRACE("scalar column sums");
    check();
  }
  SetVectorColumnSums(true);
  if (VectorColumnSums()) {
    SCOPED_TRACE("vector column sums");
    check();
  }
  SetVectorColumnSums(was_on);
}

// The division in blocks of quotient words (BlockDivide) against the
// schoolbook method, word for word, and against the product: for every
// block length, around the block length (divisors of k + 1 words, quotients
// shorter than a block, of one block, of one word more, of several blocks
// and of some left over, which take a reciprocal of fewer words than the
// block length), at kBlockDivisionWords and at the recursive division's
// leaves, a divisor longer than the products' strips of 128 words (the
// last strip shorter than the longer blocks), and dividends as long as the
// divisor (the quotient zero or one;
// the multiples there as random dividends). Dividends: random, every word 10^18 - 1, c b
// (remainder zero; with the divisor's low words zero the block's estimate
// comes out one short), c b - 1 and c b + b - 1 (the remainder at its
// largest), the latter with c all 10^18 - 1 too. Divisors: random, with the
// top word just above 10^18 / 2 or at 10^18 - 1, every word 10^18 - 1, the
// top k + 1 words (those of the reciprocal) random over zeros, and 10^18 / 2 over k zero words over
// words of 10^18 - 1: its top words' reciprocal is exact, so that over c b -
// 1 the block's estimate comes out one over, and over c b + b - 1 with c all
// 10^18 - 1 it reaches b^k and is lowered. The blocks divide by the divisor
// as it is, not normalised: divisors whose top word is 1 or 10^17 over
// random words, and 1 over k zero words over words of 10^18 - 1 (the top
// words b^k, whose reciprocal b^(k+1) is lowered by one to fit its words).
void ExpectBlocksAgreeWithSchoolbook() {
  std::mt19937_64 rng(19);
  enum Dividend { kRandom, kAllTop, kMultiple, kMultipleLess, kMultiplePlus, kNinesPlus };
  enum Divisor {
    kAny,
    kHalfUp,
    kTopWord,
    kAllNines,
    kLowZeros,
    kHalfOverNines,
    kOneUp,
    kTenthUp,
    kOneOverNines
  };
  for (std::size_t block : {1, 2, 4, 6, 8, 12, 16}) {
    const std::size_t shapes[][2] = {
        {block + 2, block + 1},
        {2 * block + 1, block + 1},
        {2 * block + 2, block + 1},
        {3 * block + 4, block + 3},
        {5 * block + 7, 2 * block + 1},
        {kBlockDivisionWords + block, kBlockDivisionWords},
        {2 * kBlockDivisionWords, kBlockDivisionWords},
        {2 * kRecursiveDivisionWords, kRecursiveDivisionWords + block / 2},
        {200, 41},
        {300, 140},
        {block + 1, block + 1},
        {kBlockDivisionWords, kBlockDivisionWords},
    };
    for (const auto& shape : shapes) {
      const std::size_t na = shape[0], nb = shape[1];
      for (int dividend = kRandom; dividend <= kNinesPlus; ++dividend) {
        for (int divisor = kAny; divisor <= kOneOverNines; ++divisor) {
          SCOPED_TRACE(std::to_string(na) + " / " + std::to_string(nb) + " words, block " +
                       std::to_string(block) + ", dividend " + std::to_string(dividend) +
                       ", divisor " + std::to_string(divisor));
          // The reciprocal's words: those of the longest of the even blocks.
          const std::size_t nq = na - nb + 1;
          const std::size_t blocks = (nq + block - 1) / block;
          const std::size_t top = (nq + blocks - 1) / blocks + 1;
          WordVector b = RandomWords(rng, nb, divisor == kAllNines);
          if (divisor == kHalfUp) b[nb - 1] = kWordBase / 2 + 1;
          if (divisor == kTopWord) b[nb - 1] = kWordBase - 1;
          if (divisor == kLowZeros) {
            std::fill(b.begin(), b.end() - std::min(nb, top), Word{0});
            b[nb - 1] = kWordBase / 2 + rng() % (kWordBase / 2);
          }
          if (divisor == kHalfOverNines || divisor == kOneOverNines) {
            std::fill(b.begin(), b.end(), kWordBase - 1);
            std::fill(b.end() - std::min(nb, top), b.end(), Word{0});
            b[nb - 1] = divisor == kOneOverNines ? 1 : kWordBase / 2;
          }
          if (divisor == kOneUp) b[nb - 1] = 1;
          if (divisor == kTenthUp) b[nb - 1] = kWordBase / 10;
          WordVector a = RandomWords(rng, na, dividend == kAllTop);
          if (dividend >= kMultiple && na > nb) {
            // c b, c b - 1 or c b + b - 1, c of na - nb words.
            const WordVector c = RandomWords(rng, na - nb, dividend == kNinesPlus);
            WordVector p(na);
            MulWords(p.data(), c.data(), c.size(), b.data(), nb);
            if (dividend >= kMultiplePlus) {
              AddWords(p.data(), p.data(), na, b.data(), nb);
            }
            if (dividend != kMultiple) SubWordInPlace(p.data(), na, 1);
            a = p;
          }
          WordVector q(na - nb + 1), r(nb), q2(na - nb + 1), r2(nb);
          DivideWordsBlock(q.data(), r.data(), a.data(), na, b.data(), nb, block);
          DivideWordsSchoolbook(q2.data(), r2.data(), a.data(), na, b.data(), nb);
          EXPECT_EQ(q, q2);
          EXPECT_EQ(r, r2);
          ExpectDivision(a, b, q, r);
        }
      }
    }
  }
}
TEST(WordDivisionTest, BlocksAgreeWithSchoolbook) {
  OnBothColumnForms(ExpectBlocksAgreeWithSchoolbook);
}

#if defined(CORVELANTH_KERNELS_IFMA)
// The vector subtraction of words (SubWordsIfma) against SubWords, for
// lengths around the eight lanes, with borrows that run through whole
// steps (words equal on both sides, zeros less 10^18 - 1), none, and
// random words.
TEST(WordDivisionTest, VectorSubtractionAgreesWithSubWords) {
  if (!VectorColumnSums()) GTEST_SKIP() << "no vector column sums here";
  std::mt19937_64 rng(29);
  enum Shape { kRandom, kEqual, kZerosLessNines, kNoBorrow, kEqualOverBorrow };
  for (std::size_t n : {1, 2, 7, 8, 9, 15, 16, 17, 26, 40}) {
    for (int shape = kRandom; shape <= kEqualOverBorrow; ++shape) {
      SCOPED_TRACE(std::to_string(n) + " words, shape " + std::to_string(shape));
      WordVector w = RandomWords(rng, n, false), p = RandomWords(rng, n, false);
      if (shape == kEqual) p = w;
      if (shape == kZerosLessNines) {
        std::fill(w.begin(), w.end(), Word{0});
        std::fill(p.begin(), p.end(), kWordBase - 1);
      }
      if (shape == kNoBorrow) std::fill(p.begin(), p.end(), Word{0});
      if (shape == kEqualOverBorrow) {
        p = w;
        w[0] = 0;
        p[0] = 1;  // a borrow from the lowest word through all the equal ones
      }
      WordVector expected(n);
      const Word borrow = SubWords(expected.data(), w.data(), n, p.data(), n);
      EXPECT_EQ(SubWordsIfma(w.data(), p.data(), n), borrow);
      EXPECT_EQ(w, expected);
    }
  }
}
#endif

// The quotient alone from blocks with the last one only estimated
// (DivideWordsBlockQuotient), at the ends of the divisors' lengths that take
// blocks and at the held values' 56 / 28 words: when it settles, the
// quotient of the schoolbook division and the word past it untouched; it
// never settles an exact quotient (HardDivision's variant 3) or one with a
// remainder of one (5), whose guard words are zero, and settles the random
// ones. Divisors also with the top word 1 or 10^18 - 1, and 10^18 / 2 over
// zeros over words of 10^18 - 1 (the reciprocal's words exact, the
// estimate one over the quotient at its largest remainder, variant 4).
void ExpectBlockQuotientSettlesOrDefers() {
  std::mt19937_64 rng(23);
  const std::size_t lo = kBlockDivisionWords, hi = kRecursiveDivisionWords - 1;
  const std::size_t shapes[][2] = {{2 * lo, lo}, {2 * lo + 1, lo}, {lo + 1, lo},
                                   {lo, lo},     {56, 28},         {57, 28},
                                   {2 * hi, hi}, {3 * hi + 5, hi}, {200, 41}};
  for (const auto& shape : shapes) {
    const std::size_t na = shape[0], nb = shape[1], nq = na - nb + 1;
    for (int variant = 0; variant < 6; ++variant) {
      for (int top = 0; top < 4; ++top) {
        SCOPED_TRACE(std::to_string(na) + " / " + std::to_string(nb) + " words, variant " +
                     std::to_string(variant) + ", top " + std::to_string(top));
        auto [a, b] = HardDivision(rng, na, nb, variant);
        if (top != 0) {
          if (top == 1) b[nb - 1] = 1;
          if (top == 2) b[nb - 1] = kWordBase - 1;
          if (top == 3) {
            std::fill(b.begin(), b.end() - kDivisionBlockWords - 1, kWordBase - 1);
            std::fill(b.end() - kDivisionBlockWords - 1, b.end(), Word{0});
            b[nb - 1] = kWordBase / 2;
          }
          HardDividend(rng, a, b, variant);  // over the new divisor
        }
        WordVector q(nq), r(nb);
        DivideWordsSchoolbook(q.data(), r.data(), a.data(), na, b.data(), nb);
        WordVector alone(nq + 1, Word{7});
        const bool settled = DivideWordsBlockQuotient(alone.data(), a.data(), na, b.data(), nb);
        if (variant == 0 || (na > nb && (variant == 3 || variant == 5))) {
          EXPECT_EQ(settled, variant == 0);
        }
        EXPECT_EQ(alone[nq], Word{7});
        alone.resize(nq);
        if (settled) {
          EXPECT_EQ(alone, q);
        }
      }
    }
  }
  // Short divisors in shorter blocks (the products left out from the third
  // word from the bottom, none below four words).
  for (std::size_t nb : {2, 3, 4, 5, 8}) {
    for (std::size_t block = 1; block < nb; ++block) {
      for (int variant = 0; variant < 6; ++variant) {
        const std::size_t na = 3 * nb + block, nq = na - nb + 1;
        SCOPED_TRACE(std::to_string(na) + " / " + std::to_string(nb) + " words, block " +
                     std::to_string(block) + ", variant " + std::to_string(variant));
        const auto [a, b] = HardDivision(rng, na, nb, variant);
        WordVector q(nq), r(nb), alone(nq);
        DivideWordsSchoolbook(q.data(), r.data(), a.data(), na, b.data(), nb);
        const bool settled =
            DivideWordsBlockQuotient(alone.data(), a.data(), na, b.data(), nb, block);
        if (variant == 0 || variant == 3 || variant == 5) {
          EXPECT_EQ(settled, variant == 0);
        }
        if (settled) {
          EXPECT_EQ(alone, q);
        }
      }
    }
  }
  // Dividends whose top words are the divisor's, one less, or one more (the
  // quotient's top word 1 or 0, found or not): both block routes against
  // the schoolbook division.
  for (const auto& shape : shapes) {
    const std::size_t na = shape[0], nb = shape[1], nq = na - nb + 1;
    for (int step : {-1, 0, 1}) {
      SCOPED_TRACE(std::to_string(na) + " / " + std::to_string(nb) + " words, top " +
                   std::to_string(step));
      WordVector a = RandomWords(rng, na, false), b = RandomWords(rng, nb, false);
      b[0] = kWordBase / 2;
      std::copy(b.begin(), b.end(), a.end() - nb);
      a[na - nb] += step;
      WordVector q(nq), r(nb), q2(nq), r2(nb), alone(nq);
      DivideWordsSchoolbook(q.data(), r.data(), a.data(), na, b.data(), nb);
      DivideWordsBlock(q2.data(), r2.data(), a.data(), na, b.data(), nb);
      EXPECT_EQ(q2, q);
      EXPECT_EQ(r2, r);
      if (DivideWordsBlockQuotient(alone.data(), a.data(), na, b.data(), nb)) {
        EXPECT_EQ(alone, q);
      }
    }
  }
  // A dividend ending in the zero words that DivideWords divides apart is
  // left to it, one with a word fewer is settled.
  for (std::size_t zeros : {kShiftedMinZeros, kShiftedMinZeros - 1}) {
    const std::size_t nb = 28, na = zeros + 40, nq = na - nb + 1;
    WordVector a = RandomWords(rng, na, false), b = RandomWords(rng, nb, false);
    std::fill(a.begin(), a.begin() + zeros, Word{0});
    WordVector q(nq), r(nb), alone(nq);
    DivideWordsSchoolbook(q.data(), r.data(), a.data(), na, b.data(), nb);
    const bool settled = DivideWordsBlockQuotient(alone.data(), a.data(), na, b.data(), nb);
    EXPECT_EQ(settled, zeros < kShiftedMinZeros) << zeros << " zero words";
    if (settled) {
      EXPECT_EQ(alone, q);
    }
  }
}
TEST(WordDivisionTest, BlockQuotientSettlesOrDefers) {
  OnBothColumnForms(ExpectBlockQuotientSettlesOrDefers);
}

// The quotient alone by signed column rows (DivideWordsRowsQuotient)
// against the schoolbook division, for divisors of 1 to 60 words: taken
// for 4 to kRowsMaxWords words with a top word of at least kRowsMinTopWord
// and dividends of at most 128 words, q untouched otherwise. Divisors of
// HardDivision's variants (all words 10^18 - 1, exact multiples, remainders
// of b - 1 and 1), the top word 1, 2^20 - 1, 2^20 and 10^18 - 1; dividends
// of c b - 1, and whose top words are the divisor's, one below or one above.
#if defined(__x86_64__) && defined(__GNUC__)
// The rows defer while the x87 unit runs at double precision (a host's
// setting), and take the division again once it is back.
TEST(WordDivisionTest, RowsQuotientDefersAtDoublePrecision) {
  if (!DivideWordsRowsQuotientAvailable()) GTEST_SKIP();
  std::mt19937_64 rng(31);
  auto [a, b] = HardDivision(rng, 56, 28, 0);
  b[27] = kWordBase - 1;
  WordVector q(29), r(28), alone(29, Word{7});
  DivideWordsSchoolbook(q.data(), r.data(), a.data(), 56, b.data(), 28);
  std::uint16_t saved;
  __asm__ volatile("fnstcw %0" : "=m"(saved));
  const std::uint16_t doubled = static_cast<std::uint16_t>((saved & ~0x300) | 0x200);
  __asm__ volatile("fldcw %0" : : "m"(doubled));
  const bool taken = DivideWordsRowsQuotient(alone.data(), a.data(), 56, b.data(), 28);
  __asm__ volatile("fldcw %0" : : "m"(saved));
  EXPECT_FALSE(taken);
  EXPECT_EQ(alone, WordVector(29, Word{7}));
  ASSERT_TRUE(DivideWordsRowsQuotient(alone.data(), a.data(), 56, b.data(), 28));
  EXPECT_EQ(alone, q);
}
#endif

struct RowsShape {
  std::size_t extra;  // na - nb
  int variant;        // HardDivision's, or 6 for c b - 1, 7 to 9 for the top words
};

TEST(WordDivisionTest, RowsQuotientAgainstSchoolbook) {
  constexpr bool kHasRows = DivideWordsRowsQuotientAvailable();
  std::mt19937_64 rng(29);
  const Word tops[] = {0, 1, kRowsMinTopWord - 1, kRowsMinTopWord, kWordBase - 1};
  // The rows go two at a time, an odd last one alone: quotients of one to
  // five rows, the paired rows' quotient words at their largest (4, and the
  // top words the divisor's plus one), an exact quotient and one just
  // below a multiple over an odd and an even number of rows.
  const RowsShape shapes[] = {{0, 0}, {1, 0}, {5, 1}, {0, 3}, {0, 7}, {0, 8}, {0, 9},
                              {1, 7}, {1, 9}, {2, 4}, {3, 4}, {4, 4}, {1, 4}, {3, 9},
                              {4, 9}, {3, 3}, {4, 3}, {3, 6}, {4, 6}};
  for (std::size_t nb = 1; nb <= 60; ++nb) {
    std::vector<RowsShape> all(std::begin(shapes), std::end(shapes));
    for (int variant = 0; variant <= 6; ++variant) all.push_back({nb, variant});
    all.push_back({nb - 1, 0});
    all.push_back({128 - nb, 0});
    all.push_back({129 - nb, 0});
    for (const RowsShape& shape : all) {
      for (Word top : tops) {
        const std::size_t na = nb + shape.extra, nq = shape.extra + 1;
        SCOPED_TRACE(std::to_string(na) + " / " + std::to_string(nb) + " words, variant " +
                     std::to_string(shape.variant) + ", top " + std::to_string(top));
        auto [a, b] = HardDivision(rng, na, nb, shape.variant < 6 ? shape.variant : 0);
        if (top != 0) b[nb - 1] = top;
        if (shape.variant == 6 && na > nb) {  // c b - 1
          WordVector c = RandomWords(rng, na - nb, false);
          MulWords(a.data(), c.data(), c.size(), b.data(), nb);
          SubWordInPlace(a.data(), na, 1);
        } else if (top != 0 || shape.variant >= 7) {
          HardDividend(rng, a, b, shape.variant);  // over the new divisor
        }
        if (shape.variant >= 7) {  // the top words the divisor's, less or more one
          std::copy(b.begin(), b.end(), a.end() - nb);
          if (shape.variant == 7 && a[na - nb] > 0) --a[na - nb];
          if (shape.variant == 9 && a[na - nb] < kWordBase - 1) ++a[na - nb];
        }
        WordVector q(nq), r(nb);
        DivideWordsSchoolbook(q.data(), r.data(), a.data(), na, b.data(), nb);
        WordVector alone(nq + 1, Word{7});
        const bool taken = DivideWordsRowsQuotient(alone.data(), a.data(), na, b.data(), nb);
        const bool takes =
            kHasRows && nb >= 4 && nb <= kRowsMaxWords && na <= 128 && b[nb - 1] >= kRowsMinTopWord;
        EXPECT_EQ(taken, takes);
        EXPECT_EQ(alone[nq], Word{7});
        alone.resize(nq);
        if (taken) {
          EXPECT_EQ(alone, q);
        } else {
          EXPECT_EQ(alone, WordVector(nq, Word{7}));
        }
      }
    }
  }
}

// The balanced divisions by multiplying (DivideWordsByMultiplying, and the
// quotient alone of DivideWordsQuotientByMultiplying) against the schoolbook
// division, at the ends of the shapes they take (a dividend of twice the
// divisor's words, one fewer, and the shortest quotient, two thirds of the
// divisor's words) and of the divisors' lengths routed to them, with the
// reciprocal's steps from 3 words and from kMultiplyReciprocalWords, in one
// to three blocks. Dividends: HardDivision's (random, every word 10^18 - 1,
// a small divisor over zeros, exact multiples c b, whose guard word comes
// out zero and the estimate one below it, b - 1, so that the last block's
// remainder settles it; c b + b - 1, the remainder at its largest and the
// estimates at the low end of their bound; c b + 1), c b - 1 just below a
// multiple; divisors also with the top word 1 (the largest normalising
// factor) or 10^18 - 1; and dividends whose top words are the divisor's,
// one less or one more (the quotient's top word 1 or 0, found or not).
TEST(WordDivisionTest, ByMultiplyingAgreesWithSchoolbook) {
  std::mt19937_64 rng(29);
  std::vector<std::pair<std::size_t, std::size_t>> shapes;
  for (std::size_t nb : {std::size_t{3}, std::size_t{8}, std::size_t{28}, kMultiplyQuotientMinWords,
                         kMultiplyDivisionMinWords, kMultiplyMaxWords - 1}) {
    shapes.emplace_back(2 * nb, nb);
    shapes.emplace_back(2 * nb - 1, nb);
    shapes.emplace_back(nb + (2 * nb + 2) / 3 - 1, nb);
  }
  const std::size_t settings[][2] = {
      {3, 1}, {3, 2}, {kMultiplyReciprocalWords, kMultiplyBlocks}, {10, 3}};
  for (const auto& [na, nb] : shapes) {
    ASSERT_TRUE(TakesMultiplyShape(na, nb)) << na << " / " << nb;
    const std::size_t nq = na - nb + 1;
    for (int variant = 0; variant < 10; ++variant) {
      for (int top = 0; top < 3; ++top) {
        auto [a, b] = HardDivision(rng, na, nb, std::min(variant, 5));
        if (top != 0) b[nb - 1] = top == 1 ? 1 : kWordBase - 1;
        if (variant == 6) {
          HardDividend(rng, a, b, 3);  // c b - 1
          if (SignificantWords(a.data(), na) != 0) SubWordInPlace(a.data(), na, 1);
        } else if (variant >= 7) {
          std::copy(b.begin(), b.end(), a.end() - nb);
          const Word low = a[na - nb];
          a[na - nb] = variant == 7   ? low - (low != 0)
                       : variant == 8 ? low
                                      : low + (low + 1 < kWordBase);
        } else if (top != 0) {
          HardDividend(rng, a, b, variant);  // over the new divisor
        }
        WordVector q(nq), r(nb);
        DivideWordsSchoolbook(q.data(), r.data(), a.data(), na, b.data(), nb);
        for (const auto& [base, blocks] : settings) {
          SCOPED_TRACE(std::to_string(na) + " / " + std::to_string(nb) + " words, variant " +
                       std::to_string(variant) + ", top " + std::to_string(top) + ", base " +
                       std::to_string(base) + ", blocks " + std::to_string(blocks));
          WordVector q2(nq + 1, Word{7}), r2(nb + 1, Word{7}), alone(nq + 1, Word{7});
          DivideWordsByMultiplying(q2.data(), r2.data(), a.data(), na, b.data(), nb, base, blocks);
          DivideWordsQuotientByMultiplying(alone.data(), a.data(), na, b.data(), nb, base, blocks);
          EXPECT_EQ(q2[nq], Word{7});
          EXPECT_EQ(r2[nb], Word{7});
          EXPECT_EQ(alone[nq], Word{7});
          q2.resize(nq);
          r2.resize(nb);
          alone.resize(nq);
          EXPECT_EQ(q2, q);
          EXPECT_EQ(r2, r);
          EXPECT_EQ(alone, q);
        }
        // The routes by the sizes.
        WordVector q3(nq), r3(nb), alone3(nq);
        DivideWords(q3.data(), r3.data(), a.data(), na, b.data(), nb);
        DivideWordsQuotient(alone3.data(), a.data(), na, b.data(), nb);
        EXPECT_EQ(q3, q);
        EXPECT_EQ(r3, r);
        EXPECT_EQ(alone3, q);
      }
    }
  }
}

// The quotient word estimated from the top two words of the remainder and the
// top two of the divisor is one too large only when the divisor's lower
// words make the product exceed the remainder: here 3 (10^18 / 2) 10^36 over
// (10^18 / 2) 10^36 + 10^18 - 1, which the schoolbook method must fix by
// adding the divisor back.
TEST(WordDivisionTest, EstimateOneTooLargeIsCorrected) {
  const WordVector a = {0, 0, kWordBase / 2, 1};
  const WordVector b = {kWordBase - 1, 0, kWordBase / 2};
  WordVector q(2), r(3);
  DivideWordsSchoolbook(q.data(), r.data(), a.data(), a.size(), b.data(), b.size());
  EXPECT_EQ(q, (WordVector{2, 0}));
  ExpectDivision(a, b, q, r);
}

// Dividends ending in zero words, divided blockwise by a reciprocal of the
// divisor (DivideShifted) for divisors of kShiftedMinWords to
// kShiftedMaxWords - 1 words and kShiftedMinZeros zero words or more, and in
// several runs at once for one-word divisors and kShiftedOneWordZeros zero
// words or more: around each of these sizes, around kThinProductWords (the
// blocks' products column by column) and for blocks of one, several and part
// of kShiftedBlockWords, against the schoolbook route. Divisors of all nines
// and of one followed by zeros put the reciprocal's estimate at its bounds.
TEST(WordDivisionTest, ZeroTailsAgreeWithSchoolbook) {
  std::mt19937_64 rng(13);
  const std::size_t divisor_words[] = {1,
                                       kShiftedMinWords,
                                       kShiftedMinWords + 1,
                                       kThinProductWords,
                                       kThinProductWords + 1,
                                       kShiftedBlockWords - 1,
                                       kShiftedMaxWords - 1,
                                       kShiftedMaxWords};
  const std::size_t zero_words[] = {
      kShiftedOneWordZeros - 1, kShiftedOneWordZeros, kShiftedOneWordZeros + 7,
      kShiftedMinZeros - 1,     kShiftedMinZeros,     kShiftedMinZeros + kShiftedBlockWords / 2 + 1,
      5 * kShiftedBlockWords};
  for (std::size_t nb : divisor_words) {
    for (std::size_t z : zero_words) {
      for (int variant = 0; variant < 4; ++variant) {
        SCOPED_TRACE(std::to_string(nb) + " words, " + std::to_string(z) + " zeros, variant " +
                     std::to_string(variant));
        // Upper words: fewer than, as many as and more than the divisor's.
        const std::size_t nu = variant == 0 ? 1 : variant == 1 ? nb : nb + 1 + rng() % 40;
        WordVector b = RandomWords(rng, nb, variant == 2);
        if (variant == 3) {
          std::fill(b.begin(), b.end(), Word{0});
          b[nb - 1] = 1;
        }
        if (z + nu < nb) continue;
        WordVector a = RandomWords(rng, nu, variant == 2);
        a.insert(a.begin(), z, Word{0});
        WordVector q(a.size() - nb + 1), r(nb), q2(a.size() - nb + 1), r2(nb);
        DivideWords(q.data(), r.data(), a.data(), a.size(), b.data(), nb);
        DivideWordsSchoolbook(q2.data(), r2.data(), a.data(), a.size(), b.data(), nb);
        EXPECT_EQ(q, q2);
        EXPECT_EQ(r, r2);
      }
    }
  }
}

// Divisions whose temporaries outgrow the scratch arena part-way take the
// rest from the heap, in any order: arenas from none to just short of what
// the division needs (the recursive division, a short divisor's and
// Newton's in blocks), against the schoolbook route.
TEST(WordDivisionTest, ArenasTooSmallForTheDivision) {
  std::mt19937_64 rng(14);
  const std::size_t sizes[][2] = {{600, 300}, {1100, 556}, {700, 20}, {2800, 1400}};
  for (const auto& size : sizes) {
    const std::size_t na = size[0], nb = size[1];
    const WordVector a = RandomWords(rng, na, false);
    const WordVector b = RandomWords(rng, nb, false);
    WordVector q2(na - nb + 1), r2(nb);
    DivideWordsSchoolbook(q2.data(), r2.data(), a.data(), na, b.data(), nb);
    std::size_t needed;
    {
      ScratchArena probe(DivisionScratchWords(na, nb));
      WordVector q(na - nb + 1), r(nb);
      DivideWords(q.data(), r.data(), a.data(), na, b.data(), nb);
      needed = probe.peak();
    }
    ASSERT_GT(needed, 0u);
    ASSERT_LE(needed, DivisionScratchWords(na, nb));
    for (std::size_t words : {std::size_t{1}, nb, needed / 3, needed / 2, needed - 1}) {
      SCOPED_TRACE(std::to_string(na) + " / " + std::to_string(nb) + " words, arena of " +
                   std::to_string(words));
      ScratchArena arena(words);
      WordVector q(na - nb + 1), r(nb);
      DivideWords(q.data(), r.data(), a.data(), na, b.data(), nb);
      EXPECT_EQ(q, q2);
      EXPECT_EQ(r, r2);
    }
  }
}

// DivideWordsInPlace against DivideWords: the quotient, the remainder left
// in the dividend's low words and the divisor given back as it was, on the
// route through a remainder of its own (short divisors, those that may take
// the zero tails' blocks) and on those normalised in place (the recursive
// division, Newton's), with a divisor normalised already (the factor 1),
// every word at 10^18 - 1, and an exact quotient.
TEST(WordDivisionTest, InPlaceAgreesWithDivideWords) {
  std::mt19937_64 rng(15);
  const std::size_t sizes[][2] = {
      {5, 1},
      {9, 2},
      {300, kShiftedMaxWords - 1},
      {400, kRecursiveDivisionWords},
      {2 * kShiftedMaxWords + 1, kShiftedMaxWords},
      {260, 130},
      {2 * kNewtonDivisionWords + 1, kNewtonDivisionWords},
      {kNewtonDivisionWords + 700, kNewtonDivisionWords},
  };
  for (const auto& size : sizes) {
    for (int variant = 0; variant < 4; ++variant) {
      const std::size_t na = size[0], nb = size[1];
      SCOPED_TRACE(std::to_string(na) + " / " + std::to_string(nb) + " words, variant " +
                   std::to_string(variant));
      WordVector a = RandomWords(rng, na, variant == 2);
      WordVector b = RandomWords(rng, nb, variant == 2);
      if (variant == 1) b[nb - 1] = kWordBase / 2;  // the factor is 1
      if (variant == 3) {
        // a = b c exactly: the remainder is zero.
        const WordVector c = RandomWords(rng, na - nb, false);
        a.assign(na, 0);
        MulWords(a.data(), b.data(), nb, c.data(), na - nb);
      }
      WordVector q(na - nb + 1), r(nb);
      DivideWords(q.data(), r.data(), a.data(), na, b.data(), nb);
      WordVector u = a, v = b, q2(na - nb + 1);
      u.push_back(12345);  // the word of room, whatever it holds
      DivideWordsInPlace(q2.data(), u.data(), na, v.data(), nb);
      EXPECT_EQ(q2, q);
      EXPECT_EQ(WordVector(u.begin(), u.begin() + nb), r);
      EXPECT_EQ(v, b);
    }
  }
}

// Long operands through the transform products, by the identity alone.
TEST(WordDivisionTest, LongDivisionsCheckOut) {
  std::mt19937_64 rng(12);
  const std::size_t sizes[][2] = {{3600, 1207}, {4803, 2400}};
  for (const auto& size : sizes) {
    WordVector a = RandomWords(rng, size[0], false);
    WordVector b = RandomWords(rng, size[1], false);
    WordVector q(size[0] - size[1] + 1), r(size[1]);
    DivideWords(q.data(), r.data(), a.data(), a.size(), b.data(), b.size());
    ExpectDivision(a, b, q, r);
  }
}

// NewtonReciprocal against floor(b^(2k) / W') by one division, at and
// around kNewtonReciprocalWords (one Newton step and two), and with a base
// of 3 words from 1 to 70 words (up to six steps), for random normalised W,
// the smallest (b^k / 2), the largest (every word 10^18 - 1, which with
// plus_one makes W' = b^k) and a top word over zeros: never above it, at
// most one below. The steps' products modulo 10^D - 1 from
// kNewtonCyclicWords words on, and from 2 words on at the small sizes and
// around it.
TEST(NewtonDivisionTest, ReciprocalsFromBelowAndClose) {
  std::mt19937_64 rng(31);
  const std::size_t r = kNewtonReciprocalWords, c = kNewtonCyclicWords;
  struct Shape {
    std::size_t k, base, cyclic;
  };
  std::vector<Shape> shapes;
  for (std::size_t k : {std::size_t{1}, std::size_t{3}, r - 1, r, r + 1, 2 * r - 3, 2 * r + 5}) {
    shapes.push_back({k, r, c});
  }
  for (std::size_t k : {c - 1, c, 2 * c + 1}) shapes.push_back({k, r, c});
  for (std::size_t k : {r + 1, 2 * r - 3, 2 * r + 5}) shapes.push_back({k, r, 2});
  for (std::size_t k = 1; k <= 70; k += 1 + k / 8) {
    shapes.push_back({k, 3, c});
    shapes.push_back({k, 3, 2});
  }
  for (const auto& [k, base, cyclic] : shapes) {
    for (int variant = 0; variant < 4; ++variant) {
      for (bool plus_one : {false, true}) {
        SCOPED_TRACE(std::to_string(k) + " words, base " + std::to_string(base) + ", cyclic from " +
                     std::to_string(cyclic) + ", variant " + std::to_string(variant) +
                     (plus_one ? ", plus one" : ""));
        WordVector w = RandomWords(rng, k, variant == 2);
        if (variant == 1) {
          std::fill(w.begin(), w.end(), Word{0});
          w[k - 1] = kWordBase / 2;
        }
        if (variant == 3) std::fill(w.begin(), w.end() - 1, Word{0});
        w[k - 1] = std::max(w[k - 1], kWordBase / 2);
        WordVector y(k + 1);
        NewtonReciprocalCyclic(y.data(), w.data(), k, plus_one, base, cyclic);
        // The exact floor(b^(2k) / W').
        WordVector power(2 * k + 1, 0), divisor = w;
        power[2 * k] = 1;
        divisor.push_back(plus_one ? AddWordInPlace(divisor.data(), k, 1) : 0);
        if (divisor.back() == 0) divisor.pop_back();
        WordVector exact(2 * k + 2 - divisor.size()), rem(divisor.size());
        DivideWords(exact.data(), rem.data(), power.data(), power.size(), divisor.data(),
                    divisor.size());
        exact.resize(k + 1, 0);
        WordVector gap(k + 1);
        ASSERT_EQ(SubWords(gap.data(), exact.data(), k + 1, y.data(), k + 1), 0u);
        EXPECT_EQ(SignificantWords(gap.data() + 1, k), 0u);
        EXPECT_LE(gap[0], 1u);
      }
    }
  }
}

// DivideWords at and around kNewtonDivisionWords and the quotients' sizes
// that change the route or the blocks (two thirds of the divisor,
// kNewtonShortQuotientWords, kNewtonThreeBlockWords, kNewtonTwoBlockWords),
// the quotient as long as the divisor, a word more, and shorter, against the
// recursive route and the identity: random words, all-high and all-low
// divisors, exact quotients (remainder zero) and remainders of the divisor
// less one (the quotient's estimate at its farthest, the corrections all
// needed).
TEST(NewtonDivisionTest, AgreesWithTheRecursiveDivision) {
  std::mt19937_64 rng(32);
  const std::size_t t = kNewtonDivisionWords;
  const std::size_t three = kNewtonThreeBlockWords, two = kNewtonTwoBlockWords;
  const std::size_t short_quotient = kNewtonShortQuotientWords;
  const std::size_t sizes[][2] = {{2 * t - 2, t - 1},
                                  {2 * t, t},
                                  {2 * t - 1, t},
                                  {2 * t + 1, t + 1},
                                  {2 * t + 3, t + 1},
                                  {t + 40, t + 1},
                                  {3 * t, 3 * t / 2},
                                  {t + three - 2, t},
                                  {t + three - 1, t},
                                  {2 * two - 2, two},
                                  {2 * two - 1, two},
                                  {t + 2 * t / 3 - 2, t},
                                  {t + 2 * t / 3 - 1, t},
                                  {short_quotient + 99, short_quotient - 1},
                                  {short_quotient + 99, short_quotient},
                                  {two + 3 * two / 4, two}};
  for (const auto& size : sizes) {
    for (int variant = 0; variant < 5; ++variant) {
      const std::size_t na = size[0], nb = size[1];
      SCOPED_TRACE(std::to_string(na) + " / " + std::to_string(nb) + " words, variant " +
                   std::to_string(variant));
      const auto [a, b] = HardDivision(rng, na, nb, variant);
      WordVector q(na - nb + 1), r(nb), q2(na - nb + 1), r2(nb);
      DivideWords(q.data(), r.data(), a.data(), na, b.data(), nb);
      Normalised n(a.data(), na, b.data(), nb);
      RecursiveDivide(q2.data(), n.u.data(), na + 1, n.v.data(), nb, false);
      EXPECT_EQ(DivWord(r2.data(), n.u.data(), nb, n.f), 0u);
      EXPECT_EQ(q, q2);
      EXPECT_EQ(r, r2);
      ExpectDivision(a, b, q, r);
    }
  }
}

// NewtonDivide with a reciprocal base of 3 words (many Newton steps) in one
// to four blocks on small shapes against the schoolbook division of the
// same normalised operands: quotients of one word to one more than the
// divisor, random, all-high and all-low words, exact quotients and
// remainders of the divisor less one.
TEST(NewtonDivisionTest, SmallShapesAgreeWithSchoolbook) {
  std::mt19937_64 rng(33);
  for (std::size_t nb = 2; nb <= 40; nb += 1 + nb / 6) {
    for (std::size_t nq : {std::size_t{1}, std::size_t{2}, nb / 2 + 1, nb, nb + 1}) {
      for (int variant = 0; variant < 5; ++variant) {
        const std::size_t na = nb + nq - 1;
        const std::size_t blocks = 1 + static_cast<std::size_t>(variant + nb) % 4;
        SCOPED_TRACE(std::to_string(na) + " / " + std::to_string(nb) + " words, variant " +
                     std::to_string(variant) + ", " + std::to_string(blocks) + " blocks");
        const auto [a, b] = HardDivision(rng, na, nb, variant);
        Normalised n(a.data(), na, b.data(), nb), n2(a.data(), na, b.data(), nb);
        WordVector q(nq), q2(nq), scaled(nb);
        NewtonDivide(q.data(), n.u.data(), na + 1, n.v.data(), nb, 3, blocks);
        ScaleWords(scaled.data(), n2.v.data(), nb);
        SchoolbookDivide(q2.data(), n2.u.data(), na + 1, n2.v.data(), scaled.data(),
                         WideDivisor(n2.v[nb - 1]), nb);
        EXPECT_EQ(q, q2);
        EXPECT_TRUE(std::equal(n.u.data(), n.u.data() + na + 1, n2.u.data()));
      }
    }
  }
}

// The blocks' remainders modulo 10^D - 1 by the divisor's transforms
// (NewtonDivideCyclic), from divisors of two words on, against the same
// division with full products: small shapes in one to four blocks, then
// moduli of words of 16 digits (1,300 words and the small shapes: D ends
// inside a word), of chunks of 24 at 3 2^k (2,000 and 10,000 words: whole
// words) and at 2^k (2,500 words, D = 49,152 digits), and a divisor whose
// transforms run on threads, on one thread and on four. The variants give
// remainders from zero to the divisor less one before the corrections, and
// all-high words. A block's A modulo 10^D - 1 goes over A's words, or, for
// a top block shorter than the modulus's words (2,502 and 10,002 words by
// 2,500 and 10,000: a block of one word), into words of its own; the
// quotient's estimates of 2,000 x 2,001 words and of 7,670 x 7,671 (on
// threads) go by transforms over copies of their factors.
TEST(NewtonDivisionTest, CyclicRemaindersAgree) {
  std::mt19937_64 rng(34);
  struct Shape {
    std::size_t na, nb, blocks;
  };
  std::vector<Shape> shapes;
  for (std::size_t nb = 2; nb <= 40; nb += 1 + nb / 5) {
    for (std::size_t nq : {std::size_t{1}, nb / 2 + 1, nb + 1}) {
      shapes.push_back({nb + nq - 1, nb, 1 + (nb + nq) % 4});
    }
  }
  const Shape longer[] = {{2 * 1300, 1300, 3},      {2 * 2000, 2000, 2},   {2 * 2500, 2500, 3},
                          {2500 + 900, 2500, 1},    {2 * 2730, 2730, 2},   {2 * 10000, 10000, 2},
                          {2500 + 2, 2500, 2},      {10000 + 2, 10000, 2}, {2000 + 1998, 2000, 1},
                          {2 * 15338 - 1, 15338, 2}};
  shapes.insert(shapes.end(), std::begin(longer), std::end(longer));
  const std::size_t never = ~std::size_t{0};
  for (const Shape& shape : shapes) {
    for (int variant = 0; variant < 5; ++variant) {
      const std::size_t na = shape.na, nb = shape.nb, nq = na - nb + 1;
      SCOPED_TRACE(std::to_string(na) + " / " + std::to_string(nb) + " words, variant " +
                   std::to_string(variant) + ", " + std::to_string(shape.blocks) + " blocks");
      const auto [a, b] = HardDivision(rng, na, nb, variant);
      Normalised n(a.data(), na, b.data(), nb);
      WordVector q(nq), u(n.u.data(), n.u.data() + na + 1);
      NewtonDivideCyclic(q.data(), u.data(), na + 1, n.v.data(), nb, 3, shape.blocks, never);
      for (unsigned threads : {1u, 4u}) {
        if (threads > 1 && nb < 10000) continue;
        SetThreadCountTo(threads);
        WordVector q2(nq), u2(n.u.data(), n.u.data() + na + 1);
        NewtonDivideCyclic(q2.data(), u2.data(), na + 1, n.v.data(), nb, 3, shape.blocks, 2);
        EXPECT_EQ(q2, q) << threads << " threads";
        EXPECT_EQ(u2, u) << threads << " threads";
      }
      SetThreadCountTo(1);
    }
  }
}

// ---------------------------------------------------------------------------
// Divisors of one and two words.

// DivWord and RemWord against the word-by-word reference, DivWord in place
// and not, at and around the sizes where it goes to runs side by side
// (kShortDivisionFewRunsWords and kShortDivisionFewChains, runs of about
// kRemainderFoldWords words, kShortDivisionRunWords and kOneWordDivisionChains) and to blocks
// (kShortDivisionBlockWords), for the smallest and largest divisors, powers
// of two and their neighbours (each shift of the reciprocal) and random
// ones, with random, all-top and zero dividends.
TEST(ShortDivisionTest, OneWordDivisorsAgreeWithWordByWord) {
  std::mt19937_64 rng(21);
  const std::size_t run = kShortDivisionRunWords, chains = kOneWordDivisionChains;
  const std::size_t block = kShortDivisionBlockWords;
  const std::size_t few = kShortDivisionFewRunsWords, few_chains = kShortDivisionFewChains;
  // Runs as long as a whole fold of RemWord, and one word shorter: the
  // entering remainders' folder made for the run's length alone below it.
  const std::size_t fold_runs = few_chains * kRemainderFoldWords;
  const std::size_t sizes[] = {1,
                               2,
                               few - 1,
                               few,
                               few + 1,
                               few + few_chains + 3,
                               56,  // a 1,000-digit dividend
                               fold_runs - 1,
                               fold_runs,
                               fold_runs + few_chains,
                               run - 1,
                               run,
                               run + 1,
                               run + chains - 1,
                               run + chains + 3,
                               block - 1,
                               block,
                               block + 1,
                               2 * block + 13};
  std::vector<Word> divisors = {1, 2, 3, 7, 10, 1'000'000'007, kWordBase / 2, kWordBase - 1};
  // Around powers of two (each shift of the reciprocal, 2^59 the largest
  // below 10^18) and of ten (10^17 one digit short of a word).
  for (int k : {4, 32, 33, 58, 59}) {
    for (Word delta : {Word{0}, Word{1}, Word{2}}) divisors.push_back((Word{1} << k) - 1 + delta);
  }
  for (Word power : {Word{10}, Word{1'000'000'000}, kWordBase / 10}) {
    for (Word delta : {Word{0}, Word{1}, Word{2}}) divisors.push_back(power - 1 + delta);
  }
  for (int i = 0; i < 3; ++i) divisors.push_back(1 + rng() % (kWordBase - 1));
  for (std::size_t n : sizes) {
    for (Word d : divisors) {
      for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(std::to_string(n) + " words by " + std::to_string(d) + ", variant " +
                     std::to_string(variant));
        WordVector a = RandomWords(rng, n, variant == 1);
        if (variant == 2) std::fill(a.begin(), a.end(), Word{0});
        WordVector q(n), expected(n);
        const Word expected_rem = DivWordByWord(expected.data(), a.data(), n, d);
        ASSERT_EQ(RemWord(a.data(), n, d), expected_rem);
        ASSERT_EQ(DivWord(q.data(), a.data(), n, d), expected_rem);
        ASSERT_EQ(q, expected);
        WordVector in_place = a;
        ASSERT_EQ(DivWord(in_place.data(), in_place.data(), n, d), expected_rem);
        ASSERT_EQ(in_place, expected);
      }
    }
  }
  EXPECT_EQ(RemWord(nullptr, 0, 7), 0u);
}

// DivideWords by two words (DivideByTwoWords) against the schoolbook route
// (Knuth's algorithm D) and the division identity: divisors from 10^18 to
// 10^36 - 1, around 2^64 (where the binary divisor grows a second word),
// around higher powers of two (each shift of the 3/2 reciprocal) and random;
// dividends of two words on, random, all top words, and ending in zero
// words as a fraction's do.
TEST(ShortDivisionTest, TwoWordDivisorsAgreeWithSchoolbook) {
  std::mt19937_64 rng(22);
  // 10^18 and 10^36 - 1 (the ends), half the largest, 10^19 - 1 and 10^19
  // (binary words with their top bit set: the one-word divisor unshifted)
  // and 10^27 + 1.
  std::vector<U128> divisors = {MakeU128(0, kWordBase),
                                MakeU128(0, kWordBase + 1),
                                MulWide(kWordBase - 1, kWordBase) + (kWordBase - 1),
                                MulWide(kWordBase / 2, kWordBase),
                                MulWide(9, kWordBase) + (kWordBase - 1),
                                MulWide(10, kWordBase),
                                MulWide(1'000'000'000, kWordBase) + 1};
  for (int k : {64, 65, 96, 100, 119}) {
    const U128 power = MakeU128(std::uint64_t{1} << (k - 64), 0);
    for (int delta = -2; delta <= 2; ++delta) {
      divisors.push_back(delta < 0 ? power - static_cast<Word>(-delta)
                                   : power + static_cast<Word>(delta));
    }
  }
  for (int i = 0; i < 4; ++i) {
    divisors.push_back(MulWide(1 + rng() % (kWordBase - 1), kWordBase) + rng() % kWordBase);
  }
  const std::size_t sizes[] = {2, 3, 5, 40, 301};
  for (const U128 d : divisors) {
    WordVector b(2);
    b[1] = SplitWord(d, &b[0]);
    for (std::size_t na : sizes) {
      for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(std::to_string(b[1]) + " " + std::to_string(b[0]) + ", " + std::to_string(na) +
                     " words, variant " + std::to_string(variant));
        WordVector a = RandomWords(rng, na, variant == 1);
        if (variant == 2) std::fill(a.begin(), a.end() - 2, Word{0});
        WordVector q(na - 1), r(2), q2(na - 1), r2(2);
        DivideWords(q.data(), r.data(), a.data(), na, b.data(), 2);
        DivideWordsSchoolbook(q2.data(), r2.data(), a.data(), na, b.data(), 2);
        ASSERT_EQ(q, q2);
        ASSERT_EQ(r, r2);
        ExpectDivision(a, b, q, r);
      }
    }
  }
}

}  // namespace
}  // namespace corvelanth::internal
