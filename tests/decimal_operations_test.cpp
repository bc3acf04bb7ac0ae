// The operations of the second interface (Compare, Remainder,
// IntegerDivision, Power, SquareRoot) and DivisionScale: a table of results
// and failures, the protocol they share with the four operations, and random
// operands against the Decimal type's own operations.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>

#include "corvelanth/decimal.h"
#include "corvelanth/math_operator.h"
#include "support/fields_util.h"

namespace corvelanth::testing {
namespace {

enum class Op { kCompare, kRemainder, kIntegerDivision, kPower, kSquareRoot, kDivision };

const char* Name(Op op) {
  switch (op) {
    case Op::kCompare:
      return "Compare";
    case Op::kRemainder:
      return "Remainder";
    case Op::kIntegerDivision:
      return "IntegerDivision";
    case Op::kPower:
      return "Power";
    case Op::kSquareRoot:
      return "SquareRoot";
    case Op::kDivision:
      return "Division";
  }
  return "?";
}

// Runs `op`; Compare's number as text, else Result.
std::string RunOp(MathOperator& calc, Op op) {
  switch (op) {
    case Op::kCompare:
      return std::to_string(calc.Compare());
    case Op::kRemainder:
      calc.Remainder();
      break;
    case Op::kIntegerDivision:
      calc.IntegerDivision();
      break;
    case Op::kPower:
      calc.Power();
      break;
    case Op::kSquareRoot:
      calc.SquareRoot();
      break;
    case Op::kDivision:
      calc.Division();
      break;
  }
  return calc.Result();
}

struct Case {
  Op op;
  const char* first;
  const char* second;
  int32_t scale;
  const char* expected;  // Compare's number or Result; for a failure, Result unchanged ("")
  int32_t err;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << Name(c.op) << "(" << c.first << ", " << c.second << ", scale " << c.scale << ")";
}

class DecimalOperationsTable : public ::testing::TestWithParam<Case> {};

TEST_P(DecimalOperationsTable, ResultAndErrNum) {
  const Case& c = GetParam();
  MathOperator calc;
  calc.FirstNum(c.first);
  if (*c.second != '\0') calc.SecondNum(c.second);
  calc.DivisionScale(c.scale);
  EXPECT_EQ(RunOp(calc, c.op), c.expected) << Name(c.op) << " " << c.first << " " << c.second;
  EXPECT_EQ(calc.ErrNum(), c.err) << Name(c.op) << " " << c.first << " " << c.second;
}

constexpr int32_t kD = MathOperator::kDefaultDivisionScale;

INSTANTIATE_TEST_SUITE_P(
    All, DecimalOperationsTable,
    ::testing::Values(
        // Compare by value, whatever the scales and texts.
        Case{Op::kCompare, "1.0", "1.00", kD, "0", 0}, Case{Op::kCompare, "-2", "1", kD, "-1", 0},
        Case{Op::kCompare, "10", "9.99", kD, "1", 0}, Case{Op::kCompare, "-0", "0.000", kD, "0", 0},
        Case{Op::kCompare, "-1.5", "-1.25", kD, "-1", 0},
        Case{Op::kCompare, "abc", "0", kD, "0", 0},
        // Remainder: the first operand's sign, the larger scale.
        Case{Op::kRemainder, "7.5", "2", kD, "+1.5", 0},
        Case{Op::kRemainder, "-7", "2", kD, "-1", 0}, Case{Op::kRemainder, "7", "-2", kD, "+1", 0},
        Case{Op::kRemainder, "1", "0.30", kD, "+.1", 0},
        Case{Op::kRemainder, "1.25", "0.5", kD, "+.25", 0},
        Case{Op::kRemainder, "6", "3", kD, "0", 0}, Case{Op::kRemainder, "1.5", "0.5", kD, "0", 0},
        Case{Op::kRemainder, "5", "0", kD, "E", 0}, Case{Op::kRemainder, "0", "-0.0", kD, "E", 0},
        Case{Op::kRemainder, "123456789012345678901234567890", "97", kD, "+52", 0},
        // IntegerDivision: truncated toward zero.
        Case{Op::kIntegerDivision, "-7.5", "2", kD, "-3", 0},
        Case{Op::kIntegerDivision, "7", "2", kD, "+3", 0},
        Case{Op::kIntegerDivision, "1", "3", kD, "0", 0},
        Case{Op::kIntegerDivision, "1", "0.003", kD, "+333", 0},
        Case{Op::kIntegerDivision, "10", "0", kD, "E", 0},
        // Power: exact for exponents of 0 or more.
        Case{Op::kPower, "1.5", "3", kD, "+3.375", 0}, Case{Op::kPower, "2", "10", kD, "+1024", 0},
        Case{Op::kPower, "-2", "3", kD, "-8", 0}, Case{Op::kPower, "-2", "2", kD, "+4", 0},
        Case{Op::kPower, "0", "0", kD, "+1", 0}, Case{Op::kPower, "-5.5", "0", kD, "+1", 0},
        Case{Op::kPower, "0", "5", kD, "0", 0}, Case{Op::kPower, "0.1", "3", kD, "+.001", 0},
        Case{Op::kPower, "2", "3.0", kD, "+8", 0},
        // ... negative exponents: cut after DivisionScale digits as Division cuts
        // (an exact power ends at its last digit).
        Case{Op::kPower, "2", "-2", 4, "+.25", 0}, Case{Op::kPower, "3", "-1", 5, "+.33333", 0},
        Case{Op::kPower, "-2", "-1", 3, "-.5", 0}, Case{Op::kPower, "0.5", "-3", 2, "+8", 0},
        Case{Op::kPower, "10", "-20", 4, "0", 0},
        Case{Op::kPower, "2", "-1000000000000", 10, "0", 0},
        Case{Op::kPower, "1", "-5", 3, "+1", 0},
        Case{Op::kPower, "-1", "1000000000000000000000000000001", kD, "-1", 0},
        Case{Op::kPower, "0", "-1", kD, "E", 0},
        // ... failures: an exponent with a fraction (5), a result past a
        // 32-bit index (6).
        Case{Op::kPower, "2", "2.5", kD, "", 5}, Case{Op::kPower, "2", "-0.5", kD, "", 5},
        Case{Op::kPower, "2", "1000000000000", kD, "", 6},
        Case{Op::kPower, "0.5", "10000000000", kD, "", 6},
        Case{Op::kPower, "0.5", "-10000000000", kD, "", 6},
        // SquareRoot: cut after DivisionScale digits (an exact root ends at its
        // last digit).
        Case{Op::kSquareRoot, "2", "", 4, "+1.4142", 0},
        Case{Op::kSquareRoot, "4", "", 2, "+2", 0},
        Case{Op::kSquareRoot, "0.01", "", 3, "+.1", 0},
        Case{Op::kSquareRoot, "1.44", "", 9999, "+1.2", 0},
        Case{Op::kSquareRoot, "10", "", 0, "+3", 0}, Case{Op::kSquareRoot, "0", "", 5, "0", 0},
        Case{Op::kSquareRoot, "-0", "", 5, "0", 0}, Case{Op::kSquareRoot, "-4", "", kD, "", 5},
        // Division with a DivisionScale of its own: exact quotients stop early.
        Case{Op::kDivision, "2", "3", 4, "+.6666", 0}, Case{Op::kDivision, "1", "8", 2, "+.12", 0},
        Case{Op::kDivision, "1", "8", 5, "+.125", 0}, Case{Op::kDivision, "2", "3", 0, "0", 0},
        Case{Op::kDivision, "-7", "2", 0, "-3", 0}, Case{Op::kDivision, "1", "0", 0, "E", 0}));

// The empty text: SecondNum("") is refused, so for SquareRoot the second
// operand stays unset, which SquareRoot does not read. With an operand never
// set, every operation fails with 13 and leaves the result as it was.
TEST(DecimalOperationsTest, OperandNeverSetIsTypeMismatch) {
  for (Op op : {Op::kCompare, Op::kRemainder, Op::kIntegerDivision, Op::kPower, Op::kSquareRoot}) {
    for (bool first_set : {false, true}) {
      if (op == Op::kSquareRoot && first_set) continue;  // reads the first only
      MathOperator calc;
      if (first_set) calc.FirstNum("4");
      EXPECT_EQ(RunOp(calc, op), op == Op::kCompare ? "0" : "") << Name(op);
      EXPECT_EQ(calc.ErrNum(), 13) << Name(op);
      EXPECT_EQ(calc.ErrDescription(), "Type mismatch");
    }
  }
}

// A failure leaves the result fields, the operands and EndTime as they were;
// StartTime is stamped.
TEST(DecimalOperationsTest, FailureChangesNoResultAndStampsNoEndTime) {
  MathOperator calc;
  calc.FirstNum("-9");
  calc.SecondNum("2");
  calc.Addtion();
  const Fields before = FieldsOf(calc);
  calc.SquareRoot();
  EXPECT_EQ(calc.ErrNum(), 5);
  EXPECT_EQ(calc.ErrDescription(), "Invalid procedure call or argument");
  const Fields& after = FieldsOf(calc);
  EXPECT_EQ(after.ResultInt, before.ResultInt);
  EXPECT_EQ(after.ResultFrac, before.ResultFrac);
  EXPECT_EQ(after.ResultSign, before.ResultSign);
  EXPECT_EQ(after.EndTime, before.EndTime);
  EXPECT_GE(after.StartTime, 0.0);
  EXPECT_EQ(calc.Result(), "-7");
}

// Result fields in Division's shape: fraction digits then one unset element.
TEST(DecimalOperationsTest, ResultFieldsInDivisionShape) {
  MathOperator calc;
  calc.FirstNum("-7.5");
  calc.SecondNum("2");
  calc.Remainder();
  EXPECT_EQ(FieldsOf(calc).ResultSign, "-");
  EXPECT_EQ(FieldsOf(calc).ResultInt, Arr({"1"}));
  EXPECT_EQ(FieldsOf(calc).ResultFrac, Arr({"5", U}));
  calc.IntegerDivision();
  EXPECT_EQ(FieldsOf(calc).ResultInt, Arr({"3"}));
  EXPECT_EQ(FieldsOf(calc).ResultFrac, Arr({U}));
  calc.SecondNum("0");
  calc.IntegerDivision();
  EXPECT_EQ(FieldsOf(calc).ResultSign, "");
  EXPECT_EQ(FieldsOf(calc).ResultInt, Arr({"E"}));
  EXPECT_EQ(FieldsOf(calc).ResultFrac, Arr({U}));
}

// Alignment's zeros (Addtion pads the operands) do not change the operands
// the new operations read: 1.5 stays scale 1.
TEST(DecimalOperationsTest, OperandsAsIntakeReadThem) {
  MathOperator calc;
  calc.FirstNum("1.5");
  calc.SecondNum("100.125");
  calc.Addtion();
  calc.SecondNum("1");
  calc.Remainder();
  EXPECT_EQ(calc.Result(), "+.5");
  calc.SecondNum("2");
  calc.Power();
  EXPECT_EQ(calc.Result(), "+2.25");
  EXPECT_EQ(calc.ErrNum(), 0);
}

// Reading the property cannot fail; the rest may make a moved-from object's
// state again, which can throw std::bad_alloc, as Addtion can.
static_assert(noexcept(std::declval<const MathOperator&>().DivisionScale()));
static_assert(!noexcept(std::declval<MathOperator&>().Compare()));

TEST(DecimalOperationsTest, DivisionScaleRange) {
  MathOperator calc;
  EXPECT_EQ(calc.DivisionScale(), 9999);
  for (int32_t bad : {-1, MathOperator::kMaxDivisionScale + 1, INT32_MIN, INT32_MAX}) {
    calc.DivisionScale(bad);
    EXPECT_EQ(calc.ErrNum(), 5) << bad;
    EXPECT_EQ(calc.DivisionScale(), 9999) << bad;
  }
  ClearError(calc);
  for (int32_t good : {0, 1, MathOperator::kMaxDivisionScale, 9999}) {
    calc.DivisionScale(good);
    EXPECT_EQ(calc.DivisionScale(), good);
  }
  EXPECT_EQ(calc.ErrNum(), 0);
  calc.DivisionScale(7);
  MathOperator copy(calc);
  EXPECT_EQ(copy.DivisionScale(), 7);
  MathOperator moved(std::move(calc));
  EXPECT_EQ(moved.DivisionScale(), 7);
  EXPECT_EQ(calc.DivisionScale(), 9999);  // NOLINT(bugprone-use-after-move): a new object
}

// The default DivisionScale gives Division's 9999 fraction digits.
TEST(DecimalOperationsTest, DefaultDivisionScaleKeepsDivision) {
  MathOperator calc;
  calc.FirstNum("2");
  calc.SecondNum("3");
  calc.Division();
  EXPECT_EQ(calc.Result(), "+." + std::string(9999, '6'));
  calc.DivisionScale(10001);
  calc.Division();
  EXPECT_EQ(calc.Result(), "+." + std::string(10001, '6'));
}

// Random operands against the Decimal type ------------------------------

// A random operand text: a sign, up to 30 integer digits, up to 12 fraction
// digits not ending in "0" (intake drops trailing zeros, Decimal keeps them).
std::string RandomOperand(std::mt19937_64& rng) {
  std::string text = rng() % 2 ? "-" : "";
  int int_digits = static_cast<int>(rng() % 31);
  int frac_digits = static_cast<int>(rng() % 4 == 0 ? 0 : rng() % 13);
  if (int_digits == 0) text += '0';
  for (int i = 0; i < int_digits; ++i)
    text += static_cast<char>('0' + (i == 0 ? 1 + rng() % 9 : rng() % 10));
  if (rng() % 8 == 0) return rng() % 2 ? "0" : text;
  if (frac_digits > 0) {
    text += '.';
    for (int i = 0; i < frac_digits; ++i)
      text += static_cast<char>('0' + (i + 1 == frac_digits ? 1 + rng() % 9 : rng() % 10));
  }
  return text;
}

// The text Result gives for a value written by the new operations.
std::string Rendered(const Decimal& value) {
  if (value.IsZero()) return "0";
  std::string text = value.ToString();
  bool negative = text.front() == '-';
  if (negative) text.erase(0, 1);
  if (text.rfind("0.", 0) == 0) text.erase(0, 1);
  return (negative ? "-" : "+") + text;
}

// Rendered(value), without the trailing fraction zeros when `exact`.
std::string RenderedCut(const Decimal& value, bool exact) {
  std::string text = Rendered(value);
  if (exact && text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

// The text Division gives with DivisionScale `scale`: the quotient truncated
// at `scale` digits, its trailing zeros dropped when it is exact; a nonzero
// dividend whose quotient truncates to zero keeps its sign and zeros.
std::string DivisionText(const Decimal& a, const Decimal& b, int32_t scale) {
  if (b.IsZero()) return "E";
  if (a.IsZero()) return "0";
  Decimal q = Divide(a, b, scale);
  std::string text = RenderedCut(q, q * b == a);
  if (q.IsZero() && scale > 0) {
    return std::string((a.IsNegative() != b.IsNegative()) ? "-" : "+") + "." +
           std::string(static_cast<std::size_t>(scale), '0');
  }
  return text;
}

TEST(DecimalOperationsTest, RandomOperandsAgreeWithDecimal) {
  std::mt19937_64 rng(20);
  for (int round = 0; round < 3000; ++round) {
    std::string first = RandomOperand(rng);
    std::string second = RandomOperand(rng);
    auto scale = static_cast<int32_t>(rng() % 40);
    Decimal a = Decimal::Parse(first);
    Decimal b = Decimal::Parse(second);
    MathOperator calc;
    calc.FirstNum(first);
    calc.SecondNum(second);
    calc.DivisionScale(scale);
    SCOPED_TRACE(first + " " + second + " scale " + std::to_string(scale));

    EXPECT_EQ(calc.Compare(), Compare(a, b));
    calc.Remainder();
    EXPECT_EQ(calc.Result(), b.IsZero() ? "E" : Rendered(DivMod(a, b).remainder));
    calc.IntegerDivision();
    EXPECT_EQ(calc.Result(), b.IsZero() ? "E" : Rendered(DivMod(a, b).quotient));
    calc.Division();
    EXPECT_EQ(calc.Result(), DivisionText(a, b, scale));
    calc.SquareRoot();
    if (a.IsNegative()) {
      EXPECT_EQ(calc.ErrNum(), 5);
    } else {
      Decimal root = Sqrt(a, scale);
      EXPECT_EQ(calc.Result(), RenderedCut(root, root * root == a));
    }
    // A small exponent of either sign.
    auto n = static_cast<int64_t>(rng() % 25) - 8;
    calc.SecondNum(std::to_string(n));
    calc.Power();
    if (a.IsZero() && n < 0) {
      EXPECT_EQ(calc.Result(), "E");
    } else if (n >= 0) {
      EXPECT_EQ(calc.Result(), Rendered(Pow(a, n)));
    } else {
      Decimal power = Pow(a, -n);
      Decimal quotient = Pow(a, n, scale);
      EXPECT_EQ(calc.Result(), RenderedCut(quotient, quotient * power == 1));
    }
    if (!a.IsNegative()) {
      EXPECT_EQ(calc.ErrNum(), 0);
    }
  }
}

}  // namespace
}  // namespace corvelanth::testing
