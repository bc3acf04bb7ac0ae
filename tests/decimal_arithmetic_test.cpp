// The decimal type's arithmetic: sums, products, quotients, remainders,
// powers, roots and rounding, their errors, and allocation failure.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "corvelanth/decimal.h"
#include "support/alloc_failure.h"

namespace {

using corvelanth::Decimal;
using corvelanth::RoundingMode;

Decimal D(const std::string& text) { return Decimal::Parse(text); }

struct BinaryCase {
  const char* a;
  const char* b;
  const char* sum;
  const char* difference;
  const char* product;
};

class SumProductTest : public ::testing::TestWithParam<BinaryCase> {};

TEST_P(SumProductTest, ExactWithConventionalScales) {
  const BinaryCase& c = GetParam();
  Decimal a = D(c.a);
  Decimal b = D(c.b);
  EXPECT_EQ((a + b).ToString(), c.sum) << c.a << " + " << c.b;
  EXPECT_EQ((a - b).ToString(), c.difference) << c.a << " - " << c.b;
  EXPECT_EQ((a * b).ToString(), c.product) << c.a << " * " << c.b;
  EXPECT_EQ((b + a).ToString(), c.sum);
  EXPECT_EQ((b * a).ToString(), c.product);
  Decimal x = a;
  x += b;
  EXPECT_EQ(x.ToString(), c.sum);
  x = a;
  x -= b;
  EXPECT_EQ(x.ToString(), c.difference);
  x = a;
  x *= b;
  EXPECT_EQ(x.ToString(), c.product);
  // The same object on both sides.
  x = a;
  x -= x;
  EXPECT_EQ(x.ToString(), (a - a).ToString());
  EXPECT_TRUE(x.IsZero());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SumProductTest,
    ::testing::Values(
        BinaryCase{"1.50", "1.50", "3.00", "0.00", "2.2500"},
        BinaryCase{"1.50", "1.5", "3.00", "0.00", "2.250"},
        BinaryCase{"0", "0.00", "0.00", "0.00", "0.00"},
        BinaryCase{"-0.5", "0.5", "0.0", "-1.0", "-0.25"}, BinaryCase{"0", "-5", "-5", "5", "0"},
        BinaryCase{"-0.001", "0", "-0.001", "-0.001", "0.000"},
        BinaryCase{"12.25", "-0.25", "12.00", "12.50", "-3.0625"},
        BinaryCase{"-2", "-3", "-5", "1", "6"}, BinaryCase{"0.1", "0.2", "0.3", "-0.1", "0.02"},
        BinaryCase{"999999999999999999", "1", "1000000000000000000", "999999999999999998",
                   "999999999999999999"},
        BinaryCase{"1000000000000000000000000000000000000", "-1",
                   "999999999999999999999999999999999999", "1000000000000000000000000000000000001",
                   "-1000000000000000000000000000000000000"},
        BinaryCase{"0.999999999999999999", "0.000000000000000001", "1.000000000000000000",
                   "0.999999999999999998", "0.000000000000000000999999999999999999"},
        BinaryCase{"999999999999999999999999999999999999", "999999999999999999999999999999999999",
                   "1999999999999999999999999999999999998", "0",
                   "999999999999999999999999999999999998000000000000000000000000000000000001"}));

// Long sums and differences run as four chains side by side: carries and
// borrows that run through every word cross from each chain into the next.
TEST(SumProductTest, CarriesAndBorrowsThroughLongRuns) {
  for (std::size_t digits : {4'608u, 10'800u, 10'801u, 100'000u}) {
    std::string nines(digits, '9');
    std::string b_text = "1" + std::string(digits - 2, '0') + "1";  // 10^(n-1) + 1
    Decimal a = D(nines);
    Decimal b = D(b_text);
    std::string sum = "11" + std::string(digits - 1, '0');  // 10^n + 10^(n-1)
    EXPECT_EQ((a + b).ToString(), sum) << digits;
    EXPECT_EQ((D(sum) - b).ToString(), nines) << digits;
    EXPECT_EQ((D(sum) - a).ToString(), b_text) << digits;
    // 10^n - 1 - (10^n - 2) borrows through every word of the difference.
    std::string power = "1" + std::string(digits, '0');
    EXPECT_EQ((D(power) - a).ToString(), "1") << digits;
    EXPECT_EQ((a - D(power)).ToString(), "-1") << digits;
  }
}

// The compound sums and differences at one scale, and sums of magnitudes
// with the left side at the larger scale, write the left side's words:
// against a + b and a - b computed aside, for every pairing of signs,
// either side longer, carries out of the top word, differences that cancel
// to zero or to a shorter run, borrows through the zero words of 10^54 taken
// from the right side, and the same object on both sides.
TEST(SumProductTest, CompoundAssignmentsInPlaceAgreeWithTheBinaryForms) {
  const char* magnitudes[] = {"0",
                              "1",
                              "999999999999999999",
                              "1000000000000000000",
                              "999999999999999999999999999999999999.5",
                              "1000000000000000000000000000000000000000000000000000000001",
                              "1000000000000000000000000000000000000000000000000000000",
                              "123456789012345678901234567890.25"};
  // The left side at the same scale, then 1, 18 and 37 digits above: sums
  // of magnitudes are written over its words, differences at two scales
  // computed aside.
  for (const char* at : magnitudes) {
    for (const char* bt : magnitudes) {
      for (std::int64_t apart : {0, 1, 18, 37}) {
        for (int sa : {1, -1}) {
          for (int sb : {1, -1}) {
            Decimal a = corvelanth::Rescale(D(at) * sa, 2 + apart);
            Decimal b = corvelanth::Rescale(D(bt) * sb, 2);
            Decimal x = a;
            x += b;
            EXPECT_EQ(x.ToString(), (a + b).ToString()) << a << " += " << b;
            EXPECT_EQ(x.Hash(), (a + b).Hash());
            x = a;
            x -= b;
            EXPECT_EQ(x.ToString(), (a - b).ToString()) << a << " -= " << b;
            EXPECT_EQ(x.Hash(), (a - b).Hash());
            EXPECT_EQ(x.IsNegative(), (a - b).IsNegative());
            x = a;
            x += x;
            EXPECT_EQ(x.ToString(), (a + a).ToString());
          }
        }
      }
    }
  }
  // The forms with a temporary left side, at one scale and at two.
  for (const char* at : magnitudes) {
    for (const char* bt : {"-7.25", "0", "123456789012345678901234567890.2", "0.001"}) {
      Decimal a = D(at);
      Decimal b = D(bt);
      Decimal x = a;
      EXPECT_EQ((std::move(x) + b).ToString(), (a + b).ToString()) << at << " + " << bt;
      EXPECT_TRUE(x.IsZero());
      x = a;
      EXPECT_EQ((std::move(x) - b).ToString(), (a - b).ToString()) << at << " - " << bt;
      EXPECT_EQ((a + b + b - a - b).ToString(), corvelanth::Rescale(b, (a + b).Scale()).ToString());
      EXPECT_EQ((2 + b).ToString(), (Decimal(2) + b).ToString());
    }
  }
  // A run of sums and differences on one value, as in a loop.
  std::mt19937_64 rng(18);
  Decimal x;
  Decimal y;
  for (int i = 0; i < 2'000; ++i) {
    std::string digits(1 + rng() % 60, '9');
    for (char& c : digits) c = static_cast<char>('0' + rng() % 10);
    Decimal b = D((rng() % 2 ? "-" : "") + digits);
    if (rng() % 2) {
      x += b;
      y = y + b;
    } else {
      x -= b;
      y = y - b;
    }
    ASSERT_EQ(x.ToString(), y.ToString()) << i;
  }
}

// Scales 1, 17, 18 and 19 digits apart: the integer's words are brought up
// inside the sum, and carries and borrows run through all of them (and past
// blocks of words at 10,000 digits), on both signs.
TEST(SumProductTest, ScalesApartCarryAndBorrowThroughEveryWord) {
  for (std::size_t digits : {40u, 10'000u}) {
    for (std::size_t apart : {1u, 17u, 18u, 19u}) {
      const std::string nines(digits, '9');
      const std::string zeros(apart - 1, '0');
      Decimal a = D(nines);                               // 10^n - 1
      Decimal b = D("1." + zeros + "1");                  // 1 + 10^-d
      Decimal tiny = D("0." + zeros + "1");               // 10^-d
      Decimal power = D("1" + std::string(digits, '0'));  // 10^n
      const std::string sum = "1" + std::string(digits, '0') + "." + zeros + "1";
      const std::string difference = nines.substr(1) + "7." + std::string(apart, '9');
      EXPECT_EQ((a + b).ToString(), sum) << digits << " " << apart;
      EXPECT_EQ((b + a).ToString(), sum) << digits << " " << apart;
      EXPECT_EQ((a - b).ToString(), difference) << digits << " " << apart;
      EXPECT_EQ((b - a).ToString(), "-" + difference) << digits << " " << apart;
      EXPECT_EQ((-a + b).ToString(), "-" + difference) << digits << " " << apart;
      EXPECT_EQ((-a - b).ToString(), "-" + sum) << digits << " " << apart;
      EXPECT_EQ((power - tiny).ToString(), nines + "." + std::string(apart, '9'))
          << digits << " " << apart;
      EXPECT_EQ((tiny - power).ToString(), "-" + nines + "." + std::string(apart, '9'))
          << digits << " " << apart;
      // Equal values at different scales: zero, at the larger scale.
      EXPECT_EQ((D(nines + "." + std::string(apart, '0')) - a).ToString(),
                "0." + std::string(apart, '0'))
          << digits << " " << apart;
    }
  }
}

// The sums and differences of values 0 to 18 digits apart in scale (the
// coefficient at the smaller scale brought up inside the sum, eight words
// at a time where the processor has AVX-512), on coefficients of 1 to 17
// words and around the groups of eight, either side longer by a word,
// random or all 9s (so that carries and borrows run through every word),
// on every pairing of signs, against the same values written at one scale
// (their texts with the zeros appended).
TEST(SumProductTest, ScalesApartAgreeWithTheValuesAtOneScale) {
  std::mt19937_64 rng(31);
  auto digits = [&](std::size_t words, bool nines) {
    std::string text(words * 18 - rng() % 3, '9');
    if (!nines) {
      for (char& c : text) c = static_cast<char>('0' + rng() % 10);
      text[0] = static_cast<char>('1' + rng() % 9);
    }
    return text;
  };
  // digits with `fraction` of them after the point.
  auto with_point = [](const std::string& text, std::size_t fraction) {
    if (fraction >= text.size()) return "0." + std::string(fraction - text.size(), '0') + text;
    return text.substr(0, text.size() - fraction) + "." + text.substr(text.size() - fraction);
  };
  for (std::size_t apart = 0; apart <= 18; ++apart) {
    for (std::size_t words : {1u,  2u,  3u,  4u,  5u,  6u,  7u,  8u,  9u,  10u, 11u, 12u,
                              13u, 14u, 15u, 16u, 17u, 23u, 24u, 25u, 55u, 56u, 57u}) {
      for (std::size_t other : {words - 1, words, words + 1}) {
        if (other == 0) continue;
        for (bool nines : {false, true}) {
          // x at the larger scale (apart + 1 fraction digits), y at 1.
          const std::string xd = digits(words, nines);
          const std::string yd = digits(other, nines);
          const Decimal x = D(with_point(xd, apart + 1));
          const Decimal y = D(with_point(yd, 1));
          const Decimal y_aligned = D(with_point(yd + std::string(apart, '0'), apart + 1));
          for (int sx : {1, -1}) {
            for (int sy : {1, -1}) {
              const Decimal a = sx < 0 ? -x : x;
              const Decimal b = sy < 0 ? -y : y;
              const Decimal b_aligned = sy < 0 ? -y_aligned : y_aligned;
              const std::string sum = (a + b_aligned).ToString();
              const std::string difference = (a - b_aligned).ToString();
              EXPECT_EQ((a + b).ToString(), sum) << a << " + " << b;
              EXPECT_EQ((b + a).ToString(), sum) << b << " + " << a;
              EXPECT_EQ((a - b).ToString(), difference) << a << " - " << b;
              EXPECT_EQ((b - a).ToString(), (b_aligned - a).ToString()) << b << " - " << a;
              Decimal in_place = a;
              in_place += b;
              EXPECT_EQ(in_place.ToString(), sum) << a << " += " << b;
              in_place = a;
              in_place -= b;
              EXPECT_EQ(in_place.ToString(), difference) << a << " -= " << b;
            }
          }
        }
      }
    }
  }
}

struct DivModCase {
  const char* a;
  const char* b;
  const char* quotient;
  const char* remainder;
};

class DivModTest : public ::testing::TestWithParam<DivModCase> {};

TEST_P(DivModTest, TruncatedQuotientAndRemainderWithTheSignOfA) {
  const DivModCase& c = GetParam();
  Decimal a = D(c.a);
  Decimal b = D(c.b);
  corvelanth::DivModResult r = corvelanth::DivMod(a, b);
  EXPECT_EQ(r.quotient.ToString(), c.quotient) << c.a << " divmod " << c.b;
  EXPECT_EQ(r.remainder.ToString(), c.remainder) << c.a << " divmod " << c.b;
  EXPECT_EQ((a % b).ToString(), c.remainder);
  EXPECT_EQ(r.quotient * b + r.remainder, a);
  Decimal x = a;
  x %= b;
  EXPECT_EQ(x.ToString(), c.remainder);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DivModTest,
    ::testing::Values(DivModCase{"7", "2", "3", "1"}, DivModCase{"-7", "2", "-3", "-1"},
                      DivModCase{"7", "-2", "-3", "1"}, DivModCase{"-7", "-2", "3", "-1"},
                      DivModCase{"7.5", "-2", "-3", "1.5"}, DivModCase{"1", "0.30", "3", "0.10"},
                      DivModCase{"-1", "0.30", "-3", "-0.10"}, DivModCase{"6", "3", "2", "0"},
                      DivModCase{"-6.00", "3", "-2", "0.00"}, DivModCase{"0.5", "7", "0", "0.5"},
                      DivModCase{"-0.5", "7", "0", "-0.5"}, DivModCase{"0", "-3.5", "0", "0.0"},
                      DivModCase{"123456789012345678901234567890", "1000000000000000000",
                                 "123456789012", "345678901234567890"},
                      DivModCase{"10.000000000000000000001", "0.000000000000000000003",
                                 "3333333333333333333333", "0.000000000000000000002"}));

// The remainder by a divisor of one word (its own route, without the
// quotient) against DivMod's, for dividends of every length around the
// blocks it folds (16 words of 18 digits) and the divisor's extremes, with
// signs and fraction digits on either side.
TEST(DivModTest, RemaindersByOneWordAgreeWithDivMod) {
  const std::size_t lengths[] = {1, 17, 18, 19, 288, 289, 306, 900, 2000};
  const char* const divisors[] = {
      "1",     "7",    "1000000007",        "999999999999999999", "-500000000000000000",
      "0.003", "12.5", "100000000000000000"};
  for (std::size_t n : lengths) {
    std::string nines(n, '9');
    std::string mixed;
    for (std::size_t i = 0; i < n; ++i) mixed += static_cast<char>('1' + (i * 7 + 3) % 9);
    for (const std::string& digits : {nines, mixed, "-" + mixed + ".25"}) {
      const Decimal a = D(digits);
      for (const char* divisor : divisors) {
        const Decimal b = D(divisor);
        EXPECT_EQ((a % b).ToString(), corvelanth::DivMod(a, b).remainder.ToString())
            << n << " digits % " << divisor;
      }
    }
  }
}

struct DivideCase {
  const char* a;
  const char* b;
  std::int64_t scale;
  RoundingMode mode;
  const char* quotient;
};

class DivideTest : public ::testing::TestWithParam<DivideCase> {};

TEST_P(DivideTest, ExactlyTheScaleRoundedOnce) {
  const DivideCase& c = GetParam();
  Decimal q = corvelanth::Divide(D(c.a), D(c.b), c.scale, c.mode);
  EXPECT_EQ(q.ToString(), c.quotient) << c.a << " / " << c.b << " scale " << c.scale;
  EXPECT_EQ(q.Scale(), c.scale);
}

constexpr RoundingMode kZero = RoundingMode::kTowardZero;
constexpr RoundingMode kEven = RoundingMode::kHalfEven;
constexpr RoundingMode kUp = RoundingMode::kHalfUp;
constexpr RoundingMode kDown = RoundingMode::kHalfDown;
constexpr RoundingMode kAway = RoundingMode::kAwayFromZero;
constexpr RoundingMode kFloor = RoundingMode::kFloor;
constexpr RoundingMode kCeiling = RoundingMode::kCeiling;

INSTANTIATE_TEST_SUITE_P(
    Cases, DivideTest,
    ::testing::Values(
        DivideCase{"1", "3", 5, kZero, "0.33333"}, DivideCase{"2", "3", 2, kEven, "0.67"},
        DivideCase{"-7", "2", 0, kZero, "-3"}, DivideCase{"-2", "3", 2, kZero, "-0.66"},
        DivideCase{"-2", "3", 2, kFloor, "-0.67"}, DivideCase{"0", "3", 3, kZero, "0.000"},
        DivideCase{"-0.001", "1000", 2, kZero, "0.00"},
        DivideCase{"-0.001", "1000", 2, kFloor, "-0.01"}, DivideCase{"6", "3", 0, kAway, "2"},
        DivideCase{"1.000", "0.001", 1, kZero, "1000.0"},
        DivideCase{"123.456", "0.1", 0, kZero, "1234"},
        DivideCase{"1", "7", 30, kUp, "0.142857142857142857142857142857"},
        DivideCase{"1", "8", 2, kEven, "0.12"}, DivideCase{"3", "8", 2, kEven, "0.38"},
        DivideCase{"-1", "8", 2, kUp, "-0.13"}, DivideCase{"-1", "8", 2, kDown, "-0.12"},
        DivideCase{"999999999999999999", "1", 0, kZero, "999999999999999999"},
        DivideCase{"1999999999999999999", "2", 0, kUp, "1000000000000000000"}));

// Integer quotients rounded by every mode against DivMod's truncated
// quotient and remainder: 2 |r| against |b| decides the rounding. The
// divisors are of one word and of several, odd and even, with remainders at
// half the divisor and one either side (2 r = d - 1 and d + 1 for odd d,
// where floor(d / 2)'s words take half a word from the word above). The
// long quotients put dividends of one-word divisors on both sides of the
// lengths where their words are divided in runs side by side (32, 56, 64
// and 128 words); their quotients are checked against the product too.
TEST(DivideTest, RoundedIntegerQuotientsAgreeWithDivMod) {
  const char* divisors[] = {"7",
                            "10",
                            "999999999999999999",
                            "1000000000000000001",
                            "2000000000000000002",
                            "3000000000000000000000000000000000001",
                            "123456789012345678901234567890123456788"};
  std::vector<std::string> quotients = {"0", "1", "2", "41", "123456789012345678901234567890"};
  std::mt19937_64 rng(41);
  for (std::size_t digits : {18 * 31 - 5, 18 * 32 - 1, 18 * 56, 18 * 63 + 7, 18 * 127, 18 * 128}) {
    std::string q(1, static_cast<char>('1' + rng() % 9));
    while (q.size() < digits) q += static_cast<char>('0' + rng() % 10);
    quotients.push_back(q);
  }
  for (const char* dt : divisors) {
    Decimal d = D(dt);
    Decimal half = corvelanth::Divide(d, 2, 0);
    for (const std::string& qt : quotients) {
      for (int delta = -1; delta <= 1; ++delta) {
        for (int sign : {1, -1}) {
          for (int dsign : {1, -1}) {
            Decimal a = (D(qt) * d + half + delta) * sign;
            Decimal b = d * dsign;
            corvelanth::DivModResult qr = corvelanth::DivMod(a, b);
            ASSERT_EQ(qr.quotient * b + qr.remainder, a) << a << " / " << b;
            ASSERT_LT(corvelanth::Abs(qr.remainder), d) << a << " / " << b;
            int c = corvelanth::Compare(corvelanth::Abs(qr.remainder) * 2, d);
            bool negative = (sign < 0) != (dsign < 0);
            for (RoundingMode mode : {kZero, kEven, kUp, kDown, kAway, kFloor, kCeiling}) {
              bool away = false;
              if (!qr.remainder.IsZero()) {
                bool odd = (qr.quotient % 2) != 0;
                switch (mode) {
                  case kZero:
                    break;
                  case kAway:
                    away = true;
                    break;
                  case kFloor:
                    away = negative;
                    break;
                  case kCeiling:
                    away = !negative;
                    break;
                  case kUp:
                    away = c >= 0;
                    break;
                  case kDown:
                    away = c > 0;
                    break;
                  case kEven:
                    away = c > 0 || (c == 0 && odd);
                    break;
                }
              }
              Decimal expected = qr.quotient + (away ? (negative ? -1 : 1) : 0);
              EXPECT_EQ(corvelanth::Divide(a, b, 0, mode).ToString(), expected.ToString())
                  << a << " / " << b << " mode " << static_cast<int>(mode);
            }
          }
        }
      }
    }
  }
}

// Every rounding mode on ties, near-ties and exact values of both signs:
// the value, then the results toward zero, half even, half up, half down,
// away from zero, floor and ceiling.
struct ModeRow {
  const char* value;
  std::array<const char*, 7> results;
};

constexpr std::array<RoundingMode, 7> kModes = {kZero, kEven, kUp, kDown, kAway, kFloor, kCeiling};

class RoundingModeTest : public ::testing::TestWithParam<ModeRow> {};

TEST_P(RoundingModeTest, EveryModeOnBothSigns) {
  const ModeRow& row = GetParam();
  Decimal v = D(row.value);
  for (std::size_t m = 0; m < kModes.size(); ++m) {
    std::string expected = row.results[m];
    EXPECT_EQ(corvelanth::Rescale(v, 0, kModes[m]).ToString(), expected)
        << "Rescale " << row.value << " mode " << m;
    EXPECT_EQ(corvelanth::Round(v, 0, kModes[m]).ToString(), expected)
        << "Round " << row.value << " mode " << m;
    // The same rounding through a division with the value's digits spread
    // over a longer dividend.
    EXPECT_EQ(corvelanth::Divide(v * 1000, 1000, 0, kModes[m]).ToString(), expected)
        << "Divide " << row.value << " mode " << m;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoundingModeTest,
    ::testing::Values(ModeRow{"2.5", {"2", "2", "3", "2", "3", "2", "3"}},
                      ModeRow{"-2.5", {"-2", "-2", "-3", "-2", "-3", "-3", "-2"}},
                      ModeRow{"3.5", {"3", "4", "4", "3", "4", "3", "4"}},
                      ModeRow{"-3.5", {"-3", "-4", "-4", "-3", "-4", "-4", "-3"}},
                      ModeRow{"0.5", {"0", "0", "1", "0", "1", "0", "1"}},
                      ModeRow{"-0.5", {"0", "0", "-1", "0", "-1", "-1", "0"}},
                      ModeRow{"2.4999", {"2", "2", "2", "2", "3", "2", "3"}},
                      ModeRow{"-2.5001", {"-2", "-3", "-3", "-3", "-3", "-3", "-2"}},
                      ModeRow{"-0.0001", {"0", "0", "0", "0", "-1", "-1", "0"}},
                      ModeRow{"7.000", {"7", "7", "7", "7", "7", "7", "7"}},
                      ModeRow{"-7.000", {"-7", "-7", "-7", "-7", "-7", "-7", "-7"}},
                      ModeRow{"999999999999999999.5",
                              {"999999999999999999", "1000000000000000000", "1000000000000000000",
                               "999999999999999999", "1000000000000000000", "999999999999999999",
                               "1000000000000000000"}},
                      ModeRow{"0.500000000000000000000000000000000000001",
                              {"0", "1", "1", "1", "1", "0", "1"}}));

TEST(RoundTest, PlacesAndScales) {
  EXPECT_EQ(corvelanth::Round(D("2.5")).ToString(), "2");
  EXPECT_EQ(corvelanth::Round(D("3.5")).ToString(), "4");
  EXPECT_EQ(corvelanth::Round(D("1.25"), 1, kUp).ToString(), "1.3");
  EXPECT_EQ(corvelanth::Round(D("1.5"), 3).ToString(), "1.5");
  EXPECT_EQ(corvelanth::Round(D("1234.5"), -2).ToString(), "1200");
  EXPECT_EQ(corvelanth::Round(D("1250"), -2).ToString(), "1200");
  EXPECT_EQ(corvelanth::Round(D("1350"), -2).ToString(), "1400");
  EXPECT_EQ(corvelanth::Round(D("-49.99"), -2).ToString(), "0");
  EXPECT_EQ(corvelanth::Round(D("-50"), -2, kUp).ToString(), "-100");
  EXPECT_EQ(corvelanth::Round(D("5"), -30, kCeiling).ToString(), "1000000000000000000000000000000");
  EXPECT_EQ(corvelanth::Truncate(D("-2.7")).ToString(), "-2");
  EXPECT_EQ(corvelanth::Floor(D("-2.1")).ToString(), "-3");
  EXPECT_EQ(corvelanth::Ceil(D("2.1")).ToString(), "3");
  EXPECT_EQ(corvelanth::Floor(D("2.345"), 2).ToString(), "2.34");
  EXPECT_EQ(corvelanth::Ceil(D("-0.001"), 2).ToString(), "0.00");
  EXPECT_EQ(corvelanth::Rescale(D("1.5"), 3).ToString(), "1.500");
  EXPECT_EQ(corvelanth::Rescale(D("1.59"), 1).ToString(), "1.5");
  EXPECT_EQ(corvelanth::Rescale(D("-0.00"), 5).ToString(), "0.00000");
  EXPECT_EQ(corvelanth::Rescale(D("0.0000000000000000000000005"), 2, kAway).ToString(), "0.01");
  EXPECT_THROW(corvelanth::Rescale(D("1"), -1), corvelanth::ScaleError);
}

struct SqrtCase {
  const char* a;
  std::int64_t scale;
  RoundingMode mode;
  const char* root;
};

class SqrtTest : public ::testing::TestWithParam<SqrtCase> {};

TEST_P(SqrtTest, CorrectlyRounded) {
  const SqrtCase& c = GetParam();
  Decimal r = corvelanth::Sqrt(D(c.a), c.scale, c.mode);
  EXPECT_EQ(r.ToString(), c.root) << "sqrt " << c.a << " scale " << c.scale;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqrtTest,
    ::testing::Values(
        SqrtCase{"2", 3, kZero, "1.414"}, SqrtCase{"2", 3, kCeiling, "1.415"},
        SqrtCase{"2", 3, kUp, "1.414"}, SqrtCase{"3", 3, kUp, "1.732"},
        SqrtCase{"4", 2, kZero, "2.00"}, SqrtCase{"4", 2, kCeiling, "2.00"},
        SqrtCase{"0", 3, kZero, "0.000"}, SqrtCase{"0.00", 0, kAway, "0"},
        SqrtCase{"0.0004", 1, kZero, "0.0"}, SqrtCase{"0.0004", 1, kAway, "0.1"},
        SqrtCase{"0.0004", 2, kZero, "0.02"}, SqrtCase{"0.0004", 3, kZero, "0.020"},
        // Halfway digits of an exact root: sqrt(6.25) = 2.5.
        SqrtCase{"6.25", 0, kEven, "2"}, SqrtCase{"6.25", 0, kUp, "3"},
        SqrtCase{"6.25", 0, kDown, "2"}, SqrtCase{"12.25", 0, kEven, "4"},
        SqrtCase{"0.000000000000000000000000000000000000000001", 0, kCeiling, "1"},
        SqrtCase{"0.000000000000000000000000000000000000000001", 21, kZero,
                 "0.000000000000000000001"},
        SqrtCase{"1000000000000000000000000000000000000", 0, kZero, "1000000000000000000"},
        SqrtCase{"999999999999999999999999999999999999", 0, kZero, "999999999999999999"},
        SqrtCase{"999999999999999999999999999999999999", 0, kUp, "1000000000000000000"},
        SqrtCase{"2", 60, kZero,
                 "1.414213562373095048801688724209698078569671875376948073176679"}));

TEST(SqrtTest, LongRootsSquareBackWithinOneUnit) {
  for (int digits : {40, 200, 1000, 5000}) {
    std::string text = "1";
    for (int i = 1; i < digits; ++i) text += static_cast<char>('0' + (i * 37 + 11) % 10);
    Decimal a = D(text);
    Decimal s = corvelanth::Sqrt(a, 0);
    EXPECT_LE(s * s, a) << digits;
    EXPECT_GT((s + 1) * (s + 1), a) << digits;
    // A perfect square gives its root exactly, with a zero remainder.
    EXPECT_EQ(corvelanth::Sqrt(a * a, 0, kCeiling), a) << digits;
  }
}

struct PowCase {
  const char* a;
  std::int64_t n;
  const char* power;
};

class PowTest : public ::testing::TestWithParam<PowCase> {};

TEST_P(PowTest, ExactPowers) {
  const PowCase& c = GetParam();
  EXPECT_EQ(corvelanth::Pow(D(c.a), c.n).ToString(), c.power) << c.a << "^" << c.n;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PowTest,
    ::testing::Values(PowCase{"0", 0, "1"}, PowCase{"0.00", 0, "1"}, PowCase{"-3.5", 0, "1"},
                      PowCase{"0", 5, "0"}, PowCase{"0.0", 3, "0.000"}, PowCase{"2", 10, "1024"},
                      PowCase{"-2", 3, "-8"}, PowCase{"-2", 4, "16"}, PowCase{"1.5", 3, "3.375"},
                      PowCase{"-0.1", 3, "-0.001"}, PowCase{"10", 20, "100000000000000000000"},
                      PowCase{"1.0", 4, "1.0000"},
                      PowCase{"999999999999999999", 2, "999999999999999998000000000000000001"}));

TEST(PowTest, WithAScale) {
  EXPECT_EQ(corvelanth::Pow(2, -3, 5).ToString(), "0.12500");
  EXPECT_EQ(corvelanth::Pow(3, -1, 4, kUp).ToString(), "0.3333");
  EXPECT_EQ(corvelanth::Pow(D("-1.5"), -1, 3, kFloor).ToString(), "-0.667");
  EXPECT_EQ(corvelanth::Pow(D("1.5"), 3, 1, kEven).ToString(), "3.4");
  EXPECT_EQ(corvelanth::Pow(D("0.5"), 0, 2).ToString(), "1.00");
  EXPECT_EQ(corvelanth::Pow(7, 2, 0), Decimal(49));
  EXPECT_EQ(corvelanth::Pow(2, 1001), corvelanth::Pow(2, 500) * corvelanth::Pow(2, 501));
  EXPECT_EQ(corvelanth::Pow(10, 1000), D("1e1000"));
}

TEST(ErrorTest, DistinctTypesFromOneBase) {
  EXPECT_THROW(corvelanth::Divide(1, 0, 2), corvelanth::DivisionByZero);
  EXPECT_THROW(corvelanth::Divide(1, D("0.000"), 2), corvelanth::DivisionByZero);
  EXPECT_THROW(corvelanth::DivMod(1, 0), corvelanth::DivisionByZero);
  EXPECT_THROW(Decimal(1) % 0, corvelanth::DivisionByZero);
  EXPECT_THROW(corvelanth::Pow(0, -1, 3), corvelanth::DivisionByZero);
  EXPECT_THROW(corvelanth::Sqrt(D("-0.01"), 2), corvelanth::NegativeSquareRoot);
  EXPECT_THROW(corvelanth::Pow(2, -1), corvelanth::NegativePowerWithoutScale);
  EXPECT_THROW(corvelanth::Divide(1, 3, -1), corvelanth::ScaleError);
  EXPECT_THROW(corvelanth::Sqrt(2, Decimal::kMaxScale + 1), corvelanth::ScaleError);
  EXPECT_THROW(corvelanth::Pow(D("0.5"), INT64_MAX), corvelanth::ScaleError);
  EXPECT_THROW(corvelanth::Pow(D("0.5"), INT64_MIN, 3), corvelanth::ScaleError);
  // Powers beyond any memory fail at once; tiny ones need no power.
  EXPECT_THROW(corvelanth::Pow(2, INT64_MAX), std::bad_alloc);
  EXPECT_EQ(corvelanth::Pow(2, INT64_MIN, 3).ToString(), "0.000");
  EXPECT_EQ(corvelanth::Pow(-2, -999999999999, 3, RoundingMode::kFloor).ToString(), "-0.001");
  EXPECT_EQ(corvelanth::Pow(D("10.0"), -4, 4).ToString(), "0.0001");
  EXPECT_THROW(D("1e-1000000000000000000") * D("0.1"), corvelanth::ScaleError);
  EXPECT_THROW(Decimal::Parse("x"), corvelanth::DecimalError);
  EXPECT_THROW(corvelanth::Divide(1, 0, 2), corvelanth::DecimalError);
  EXPECT_THROW(corvelanth::Sqrt(-1, 2), std::runtime_error);
  // The sign of a negative zero operand plays no part.
  EXPECT_EQ(corvelanth::Sqrt(D("-0.00"), 1).ToString(), "0.0");
}

// Allocation fails at each point in turn: the operation throws
// std::bad_alloc and its operands, including the left side of a compound
// assignment, keep their values; with allocation working it succeeds.
TEST(AllocationFailureTest, OperandsUnchanged) {
  const std::string a_text = "-1234567890123456789012345678901234567890.123456789";
  const std::string b_text = "98765432109876543210.98765";
  Decimal a = D(a_text);
  Decimal b = D(b_text);
  struct Op {
    const char* name;
    void (*run)(Decimal& a, const Decimal& b);
  };
  const Op ops[] = {
      {"+=", [](Decimal& x, const Decimal& y) { x += y; }},
      {"-=", [](Decimal& x, const Decimal& y) { x -= y; }},
      // At one scale the left side's words are written in place.
      {"+= one scale", [](Decimal& x, const Decimal& y) { x += corvelanth::Rescale(y, 9); }},
      {"-= one scale", [](Decimal& x, const Decimal& y) { x -= corvelanth::Rescale(y, 9); }},
      {"+= at a larger scale", [](Decimal& x, const Decimal& y) { x += -y; }},
      // A sum at scales apart made aside (a few words: the short path).
      {"x + y at scales apart", [](Decimal& x, const Decimal& y) { x = x + -y; }},
      {"std::move(x) + y", [](Decimal& x, const Decimal& y) { x = std::move(x) + y; }},
      {"std::move(x) - y at one scale",
       [](Decimal& x, const Decimal& y) { x = std::move(x) - corvelanth::Rescale(y, 9); }},
      {"*=", [](Decimal& x, const Decimal& y) { x *= y; }},
      {"copy assignment", [](Decimal& x, const Decimal& y) { x = y; }},
      {"%=", [](Decimal& x, const Decimal& y) { x %= y; }},
      {"Divide", [](Decimal& x, const Decimal& y) { x = corvelanth::Divide(x, y, 40, kEven); }},
      {"Sqrt", [](Decimal& x, const Decimal& y) { x = corvelanth::Sqrt(y, 60, kUp); }},
      {"Pow", [](Decimal& x, const Decimal& y) { x = corvelanth::Pow(y, 7); }},
      {"Round", [](Decimal& x, const Decimal&) { x = corvelanth::Round(x, 3); }},
      {"Parse", [](Decimal& x, const Decimal&) { x = Decimal::Parse("12345678901234567890.5e3"); }},
      {"ToString", [](Decimal& x, const Decimal&) { (void)x.ToString(); }},
  };
  for (const Op& op : ops) {
    long refusals = 0;
    corvelanth::testing::ForEachAllocationFailure(
        [&] {
          try {
            op.run(a, b);
          } catch (const std::bad_alloc&) {
            ++refusals;
          }
        },
        [&](long, bool refused) {
          if (refused) {
            EXPECT_EQ(a.ToString(), a_text) << op.name;
          }
          EXPECT_EQ(b.ToString(), b_text) << op.name;
          a = D(a_text);
        });
    EXPECT_GT(refusals, 0) << op.name;
  }
}

// Values on different threads at once: each thread's long products,
// quotients and roots (which use the word layer's per-thread scratch) come
// out as on one thread, and a value shared read-only serves them all.
TEST(ThreadTest, DifferentValuesOnDifferentThreads) {
  const Decimal shared = D("3." + std::string(3'000, '7'));
  auto work = [&shared](int k) {
    Decimal a = Decimal::Parse(std::to_string(k + 2) + "." + std::string(2'000, '3'));
    Decimal p = a * shared;
    return corvelanth::Divide(p, a + 1, 2'500, kEven) + corvelanth::Sqrt(p, 2'000, kUp) +
           corvelanth::Pow(a, 5) % shared;
  };
  constexpr int kThreads = 8;
  std::vector<Decimal> alone;
  for (int k = 0; k < kThreads; ++k) alone.push_back(work(k));
  std::vector<Decimal> together(kThreads);
  std::vector<std::thread> threads;
  for (int k = 0; k < kThreads; ++k) {
    threads.emplace_back([&, k] {
      for (int round = 0; round < 3; ++round) together[static_cast<std::size_t>(k)] = work(k);
    });
  }
  for (std::thread& t : threads) t.join();
  for (int k = 0; k < kThreads; ++k) {
    EXPECT_EQ(together[static_cast<std::size_t>(k)].ToString(),
              alone[static_cast<std::size_t>(k)].ToString())
        << k;
  }
}

// The quotient toward zero of long values, which is found without its
// remainder: as DivMod's quotient for random digits, and for dividends at,
// just below and just above a multiple of the divisor (the remainder zero,
// the divisor less one, and one), whose quotients' last words an estimate
// alone does not settle; both signs.
TEST(DecimalArithmeticTest, LongTruncatedQuotientsAsDivModGivesThem) {
  std::mt19937_64 rng(1218);
  auto digits = [&rng](std::size_t n) {
    std::string s(n, '0');
    for (char& c : s) c = static_cast<char>('0' + rng() % 10);
    s[0] = static_cast<char>('1' + rng() % 9);
    return s;
  };
  const std::size_t shapes[][2] = {
      {2'000, 1'000}, {10'000, 5'000}, {3'000, 1'200}, {40'000, 20'000}};
  for (const auto& shape : shapes) {
    const Decimal a = D(digits(shape[0])), b = D(digits(shape[1]));
    const Decimal q = corvelanth::DivMod(a, b).quotient;
    const Decimal multiple = q * b;
    const std::pair<Decimal, Decimal> rows[] = {
        {a, q}, {multiple, q}, {multiple + b - 1, q}, {multiple + 1, q}, {multiple - 1, q - 1}};
    for (const auto& [dividend, expected] : rows) {
      EXPECT_EQ(corvelanth::Divide(dividend, b, 0, kZero), expected)
          << shape[0] << " / " << shape[1] << " digits";
      EXPECT_EQ(corvelanth::Divide(-dividend, b, 0, kZero), -expected)
          << shape[0] << " / " << shape[1] << " digits, negative";
    }
  }
}

}  // namespace
