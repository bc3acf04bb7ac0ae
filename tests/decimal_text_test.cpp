// The decimal type's text, conversions, comparison and hash.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <unordered_set>

#include "corvelanth/decimal.h"

namespace {

using corvelanth::Decimal;

Decimal D(const char* text) { return Decimal::Parse(text); }

struct TextCase {
  const char* text;
  const char* plain;
  // All digits are kept, trailing zeros included, so that the scale can be recovered: 3.00 gives
  // 3.00E+0. A zero has no leading digit to place, so its exponent is minus the scale, as in 0E-2
  // for 0.00.
  const char* scientific;
  // Digits after the point less the exponent, but not below 0: -1.25E-3 gives 2 + 3 = 5 and 1.5e1
  // gives 1 - 1 = 0. For 1e5 the result would be -5, so the digits are filled out to 100000 and
  // the scale is 0.
  std::int64_t scale;
};

class ParseTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ParseTextTest, ReadsAndWritesBack) {
  const TextCase& c = GetParam();
  Decimal d = D(c.text);
  EXPECT_EQ(d.ToString(), c.plain);
  EXPECT_EQ(d.ToScientific(), c.scientific);
  EXPECT_EQ(d.Scale(), c.scale);
  // Both notations read back to the same value and scale.
  for (const std::string& again : {d.ToString(), d.ToScientific()}) {
    Decimal back = Decimal::Parse(again);
    EXPECT_EQ(back, d) << again;
    // Needed beside the equality check, which would accept 3.00 coming back as 3.
    EXPECT_EQ(back.Scale(), d.Scale()) << again;
    EXPECT_EQ(back.ToString(), d.ToString()) << again;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseTextTest,
    ::testing::Values(
        TextCase{"0", "0", "0E+0", 0}, TextCase{"-0", "0", "0E+0", 0},
        TextCase{"+0.00", "0.00", "0E-2", 2}, TextCase{"-0.00", "0.00", "0E-2", 2},
        TextCase{"-12.25", "-12.25", "-1.225E+1", 2}, TextCase{".5", "0.5", "5E-1", 1},
        TextCase{"12.", "12", "1.2E+1", 0}, TextCase{"3.00", "3.00", "3.00E+0", 2},
        TextCase{"-0.001", "-0.001", "-1E-3", 3},
        TextCase{"000123.4500", "123.4500", "1.234500E+2", 4},
        TextCase{"1e5", "100000", "1.00000E+5", 0}, TextCase{"-1.25E-3", "-0.00125", "-1.25E-3", 5},
        TextCase{"1.5e1", "15", "1.5E+1", 0}, TextCase{"15e-3", "0.015", "1.5E-2", 3},
        TextCase{"0e7", "0", "0E+0", 0}, TextCase{"0.0e-3", "0.0000", "0E-4", 4},
        TextCase{"1e+0", "1", "1E+0", 0},
        // A carry across a word boundary of 18 digits.
        TextCase{"999999999999999999.5", "999999999999999999.5", "9.999999999999999995E+17", 1},
        TextCase{"1000000000000000000", "1000000000000000000", "1.000000000000000000E+18", 0}));

struct BadText {
  const char* text;
  // Counted from 0. Text that ends too early is reported at its length, so "1e+" gives 3; an
  // exponent out of range is reported at its first digit, after any sign.
  std::size_t position;
};

class ParseErrorTest : public ::testing::TestWithParam<BadText> {};

TEST_P(ParseErrorTest, NamesTheFirstBadCharacter) {
  const BadText& c = GetParam();
  try {
    Decimal::Parse(c.text);
    // FAIL also returns from the test body, so the TryParse check below runs only for text that
    // Parse refused.
    FAIL() << "accepted \"" << c.text << "\"";
  } catch (const corvelanth::ParseError& e) {
    EXPECT_EQ(e.Position(), c.position) << c.text;
    std::string message = e.what();
    EXPECT_NE(message.find(std::string("\"") + c.text + "\""), std::string::npos) << message;
    EXPECT_NE(message.find("position " + std::to_string(c.position)), std::string::npos) << message;
  }
  // TryParse has to refuse the same text, but with an empty optional in place of the exception.
  EXPECT_FALSE(Decimal::TryParse(c.text).has_value()) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseErrorTest,
                         ::testing::Values(BadText{"", 0}, BadText{"-", 1}, BadText{".", 1},
                                           BadText{"+-1", 1}, BadText{" 1", 0}, BadText{"1 ", 1},
                                           BadText{"1.2.3", 3}, BadText{"1e", 2}, BadText{"1e+", 3},
                                           BadText{"1e5.0", 3}, BadText{"e5", 0}, BadText{".e5", 1},
                                           BadText{"12x", 2}, BadText{"1,5", 1}, BadText{"0x10", 1},
                                           BadText{"inf", 0}, BadText{"1e1000000000000000001", 2},
                                           BadText{"1e-99999999999999999999999", 3},
                                           BadText{"1.5e-1000000000000000000", 5}));

TEST(ParseTest, HugeExponentsWithinRangeCostNothingForSmallValues) {
  Decimal tiny = D("1e-1000000000000");
  // The exponent becomes a scale of 10^12 and the coefficient stays 1. The plain form would need a
  // trillion fraction digits, so this value is checked in scientific form only.
  EXPECT_EQ(tiny.Scale(), 1'000'000'000'000);
  EXPECT_EQ(tiny.ToScientific(), "1E-1000000000000");
  // A positive exponent is normally written out as zeros, as the 1000 of them in 1e1000 below; a
  // zero must skip that step, whatever the exponent.
  EXPECT_EQ(D("0e1000000000000").ToString(), "0");
  EXPECT_EQ(D("-0e-5").ToString(), "0.00000");
  EXPECT_EQ(D("1e1000"), corvelanth::Pow(10, 1000));
}

TEST(ParseTest, LongTextMessageIsCut) {
  std::string text(1000, '1');
  text += 'x';
  try {
    Decimal::Parse(text);
    FAIL();
  } catch (const corvelanth::ParseError& e) {
    EXPECT_EQ(e.Position(), 1000u);
    // The text has 1001 characters, so a message under 200 cannot quote it whole, while the
    // position still refers to the full text.
    EXPECT_LT(std::string(e.what()).size(), 200u);
  }
}

TEST(ParseTest, MillionsOfDigitsRoundTrip) {
  std::string text = "-";
  // The digits start at 3, so there is no leading zero for ToString to drop, and since 7 and 10
  // share no factor they run through all ten digits in turn.
  for (int i = 0; i < 1'000'003; ++i) text += static_cast<char>('0' + (i * 7 + 3) % 10);
  // Index 0 holds the sign, so this leaves 500,000 digits before the point and 500,003 after it.
  text.insert(500'001, ".");
  Decimal d = Decimal::Parse(text);
  EXPECT_EQ(d.ToString(), text);
}

TEST(StreamTest, WritesPlainNotation) {
  std::ostringstream out;
  out << D("-0.50") << ' ' << Decimal(42);
  EXPECT_EQ(out.str(), "-0.50 42");
}

TEST(IntegerTest, EveryIntegerTypeAndItsLimits) {
  // The magnitude here is one more than the largest long long, so negating the value in its own
  // type would overflow.
  EXPECT_EQ(Decimal(std::numeric_limits<long long>::min()).ToString(), "-9223372036854775808");
  EXPECT_EQ(Decimal(std::numeric_limits<unsigned long long>::max()).ToString(),
            "18446744073709551615");
  EXPECT_EQ(Decimal(static_cast<short>(-7)).ToString(), "-7");
  // A character type has to be read as the number 200, not as a character.
  EXPECT_EQ(Decimal(static_cast<unsigned char>(200)).ToString(), "200");
  EXPECT_EQ(Decimal(0u).ToString(), "0");
  EXPECT_EQ(Decimal(-1L).ToString(), "-1");
}

struct Int64Case {
  const char* text;
  // Empty where the conversion must be refused: a fraction other than zero, or a value outside the
  // 64-bit range.
  std::optional<std::int64_t> value;
};

class ToInt64Test : public ::testing::TestWithParam<Int64Case> {};

TEST_P(ToInt64Test, CheckedConversion) {
  const Int64Case& c = GetParam();
  Decimal d = D(c.text);
  EXPECT_EQ(d.TryToInt64(), c.value) << c.text;
  if (c.value) {
    EXPECT_EQ(d.ToInt64(), *c.value);
  } else {
    EXPECT_THROW(d.ToInt64(), corvelanth::ConversionError) << c.text;
  }
}

// The value decides, not the stored digits: 9223372036854775807.000 fits although its digits
// without the point, 9223372036854775807000, do not. Both ends of the range are paired with the
// first integer beyond them.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToInt64Test,
    ::testing::Values(Int64Case{"0", 0}, Int64Case{"0.000", 0}, Int64Case{"3.00", 3},
                      Int64Case{"-3.000000000000000000000", -3}, Int64Case{"3.01", std::nullopt},
                      Int64Case{"0.5", std::nullopt}, Int64Case{"9223372036854775807", INT64_MAX},
                      Int64Case{"9223372036854775807.000", INT64_MAX},
                      Int64Case{"9223372036854775808", std::nullopt},
                      Int64Case{"-9223372036854775808", INT64_MIN},
                      Int64Case{"-9223372036854775809", std::nullopt},
                      Int64Case{"100000000000000000000", std::nullopt},
                      Int64Case{"1e18", 1'000'000'000'000'000'000},
                      Int64Case{"123456789012345678.0000000000000000000", 123456789012345678}));

TEST(DoubleTest, FromDoubleIsExact) {
  EXPECT_EQ(Decimal::FromDouble(0.1).ToString(),
            "0.1000000000000000055511151231257827021181583404541015625");
  EXPECT_EQ(Decimal::FromDouble(-2.5).ToString(), "-2.5");
  EXPECT_EQ(Decimal::FromDouble(-0.0).ToString(), "0");
  EXPECT_EQ(Decimal::FromDouble(1e22).ToString(), "10000000000000000000000");
  EXPECT_EQ(Decimal::FromDouble(std::ldexp(1.0, 100)), corvelanth::Pow(2, 100));
  Decimal least = Decimal::FromDouble(std::numeric_limits<double>::denorm_min());
  // The least double is 2^-1074, which is 5^1074 / 10^1074. A power of 5 does not end in 0, so no
  // shorter scale can hold it exactly.
  EXPECT_EQ(least.Scale(), 1074);
  EXPECT_EQ(least * corvelanth::Pow(2, 1074), Decimal(1));
  EXPECT_THROW(Decimal::FromDouble(std::numeric_limits<double>::infinity()),
               corvelanth::ConversionError);
  EXPECT_THROW(Decimal::FromDouble(std::nan("")), corvelanth::ConversionError);
}

TEST(DoubleTest, FromDoubleShortestReadsBack) {
  EXPECT_EQ(Decimal::FromDoubleShortest(0.1).ToString(), "0.1");
  // No double equals 10^23, so FromDouble would give the long exact value of the nearest one; the
  // shortest form is the fewest digits that still read back to that double.
  EXPECT_EQ(Decimal::FromDoubleShortest(1e23).ToString(), "100000000000000000000000");
  EXPECT_EQ(Decimal::FromDoubleShortest(-1.5e-7).ToString(), "-0.00000015");
  EXPECT_EQ(Decimal::FromDoubleShortest(5e-324).ToScientific(), "5E-324");
  EXPECT_EQ(Decimal::FromDoubleShortest(-0.0).ToString(), "0");
  EXPECT_THROW(Decimal::FromDoubleShortest(-std::numeric_limits<double>::infinity()),
               corvelanth::ConversionError);
  // The exact and the shortest decimal of a double differ in digits, yet both must round back to
  // the same double, from 1e300 down to the smallest normal one.
  for (double x : {0.1, 1.0 / 3, 123456.789, 1e300, 2.2250738585072014e-308, -7e-10}) {
    EXPECT_EQ(Decimal::FromDoubleShortest(x).ToDouble(), x);
    EXPECT_EQ(Decimal::FromDouble(x).ToDouble(), x);
  }
}

TEST(DoubleTest, ToDoubleRoundsCorrectly) {
  EXPECT_EQ(D("0").ToDouble(), 0.0);
  EXPECT_EQ(D("-12.25").ToDouble(), -12.25);
  EXPECT_EQ(D("1e400").ToDouble(), std::numeric_limits<double>::infinity());
  EXPECT_EQ(D("-1e400").ToDouble(), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(D("1e-400").ToDouble(), 0.0);
  // Negative zero compares equal to 0.0, so only the sign bit shows that the sign survived the
  // underflow.
  EXPECT_TRUE(std::signbit(D("-1e-400").ToDouble()));
  // 2^53 + 1 is halfway between two doubles: ties to even gives 2^53; any
  // digit far below the tie breaks it upward.
  EXPECT_EQ(D("9007199254740993").ToDouble(), 9007199254740992.0);
  // The deciding digit stands at fraction place 2001. A conversion that read a fixed number of
  // leading digits would see an exact tie and round down to 9007199254740992.
  std::string above = "9007199254740993." + std::string(2000, '0') + "1";
  EXPECT_EQ(D(above.c_str()).ToDouble(), 9007199254740994.0);
}

struct OrderCase {
  const char* a;
  const char* b;
  // Exactly -1, 0 or 1, since Compare's result is tested for equality with it and, with the
  // operands swapped, with its negation.
  int order;
};

class CompareTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(CompareTest, ByValueWhateverTheScales) {
  const OrderCase& c = GetParam();
  Decimal a = D(c.a);
  Decimal b = D(c.b);
  EXPECT_EQ(corvelanth::Compare(a, b), c.order) << c.a << " " << c.b;
  EXPECT_EQ(corvelanth::Compare(b, a), -c.order);
  EXPECT_EQ(a == b, c.order == 0);
  EXPECT_EQ(a < b, c.order < 0);
  EXPECT_EQ((a <=> b) > 0, c.order > 0);
  if (c.order == 0) {
    // Only equal values are bound to share a hash; unequal ones may collide, so nothing is
    // asserted for them.
    EXPECT_EQ(std::hash<Decimal>{}(a), std::hash<Decimal>{}(b));
  }
}

// Coefficients cannot be compared as they stand: 1.5 and 1.49999999 hold 15 and 149999999, and
// only at the common scale of 8 does the first become 150000000 and come out larger.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompareTest,
    ::testing::Values(OrderCase{"1.0", "1.00", 0}, OrderCase{"0", "-0.000", 0},
                      OrderCase{"-1", "1", -1}, OrderCase{"0", "0.0001", -1},
                      OrderCase{"-0.0001", "0", -1}, OrderCase{"1.5", "1.49999999", 1},
                      OrderCase{"-1.5", "-1.49999999", -1},
                      OrderCase{"123456789012345678901234567890",
                                "123456789012345678901234567890.0000000000000000000000001", -1},
                      OrderCase{"1000000000000000000", "999999999999999999.99999999999999999999",
                                1},
                      OrderCase{"1e40", "10000000000000000000000000000000000000000.000", 0},
                      OrderCase{"0.1000000000000000000001", "0.1", 1},
                      OrderCase{"5", "4.9999999999999999999999999999999999999999999", 1}));

TEST(HashTest, EqualValuesHashAlikeInSets) {
  std::unordered_set<Decimal> set;
  set.insert(D("1.0"));
  set.insert(D("1.000000000000000000000000000000"));
  set.insert(D("-1"));
  set.insert(D("0.00"));
  set.insert(D("0"));
  // The five insertions leave 1, -1 and 0, as the other spellings of 1 and 0 find an equal element
  // already present.
  EXPECT_EQ(set.size(), 3u);
  EXPECT_EQ(set.count(Decimal(1)), 1u);
}

// Copies by construction and by assignment, over values shorter and
// longer than the source and onto themselves: the whole value and scale,
// independent of the source after.
TEST(ValueTest, CopiesAreWholeAndIndependent) {
  const std::string texts[] = {"0", "0.00", "-12.50", "123456789012345678901234567890.5",
                               std::string(1000, '9') + "." + std::string(37, '1')};
  for (const std::string& s : texts) {
    for (const std::string& t : texts) {
      const Decimal source = Decimal::Parse(t);
      Decimal constructed(source);
      Decimal assigned = Decimal::Parse(s);
      // The target already holds s, so over the two loops each value is written over shorter,
      // longer and equally long ones, and none of its old digits or scale may remain.
      assigned = source;
      for (Decimal* copy : {&constructed, &assigned}) {
        EXPECT_EQ(copy->ToString(), t) << s;
        EXPECT_EQ(copy->Scale(), source.Scale()) << s;
        *copy += 1;
        // The copy has just been changed; if it shared digits with the source, the change would
        // show here.
        EXPECT_EQ(source.ToString(), t) << s;
      }
    }
    Decimal self = Decimal::Parse(s);
    const Decimal& same = self;
    // An assignment that released or overwrote its own digits before reading the source would lose
    // the value here.
    self = same;
    EXPECT_EQ(self.ToString(), s);
  }
}

TEST(ValueTest, PropertiesAndMoves) {
  Decimal a = D("-12.50");
  EXPECT_EQ(a.Sign(), -1);
  EXPECT_EQ(D("0.00").Sign(), 0);
  EXPECT_TRUE(D("0.00").IsZero());
  EXPECT_TRUE(D("3.000").IsInteger());
  EXPECT_FALSE(D("3.001").IsInteger());
  EXPECT_FALSE(D("0.000000000000000000000000000001").IsInteger());
  EXPECT_TRUE(D("1000000000000000000000.000000000000000000000").IsInteger());
  // Zeros between the point and the first other digit count, but the one before the point does
  // not, so 0.001 has 3 digits. Zero itself has 1.
  EXPECT_EQ(D("0.001").Digits(), 3);
  EXPECT_EQ(D("1.50").Digits(), 3);
  EXPECT_EQ(D("0").Digits(), 1);
  EXPECT_EQ(D("-123.4").Digits(), 4);
  Decimal b = std::move(a);
  EXPECT_EQ(b.ToString(), "-12.50");
  EXPECT_EQ(a.ToString(), "0");  // NOLINT(bugprone-use-after-move): moved-from is zero
  Decimal c = b;
  c += 1;
  EXPECT_EQ(b.ToString(), "-12.50");
  EXPECT_EQ(c.ToString(), "-11.50");
  swap(b, c);
  EXPECT_EQ(b.ToString(), "-11.50");
  // Negating a zero must not produce a minus sign, and the scale of 2 stays.
  EXPECT_EQ((-D("0.00")).ToString(), "0.00");
  EXPECT_EQ(corvelanth::Abs(D("-0.5")).ToString(), "0.5");
  EXPECT_EQ((-D("2.5")).ToString(), "-2.5");
  // Standard containers such as std::vector move elements when they grow only if the move cannot
  // throw; otherwise they copy a copyable type, here with all its digits.
  EXPECT_TRUE(std::is_nothrow_move_constructible_v<Decimal>);
  EXPECT_TRUE(std::is_nothrow_move_assignable_v<Decimal>);
}

}  // namespace
