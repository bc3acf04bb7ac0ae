// Division: the digit routines, the long-division step and the driver.
#include "divide/divide.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/operations.h"
#include "corvelanth/math_operator.h"
#include "filter/mod_filter.h"
#include "support/alloc_failure.h"
#include "support/bc_oracle.h"
#include "support/fields_util.h"
#include "support/reference.h"

namespace corvelanth::testing {
namespace {

using internal::StepBuffers;

// The array of the characters of `digits`.
DigitArray Digits(const std::string& digits) { return DigitArray::FromDigits(digits); }

// `digits` followed by one unset element: the shape of ResultFrac.
DigitArray FracOf(const std::string& digits) {
  DigitArray a = Digits(digits);
  // The unset element has to come last, after the digits: FracOf("125") is 1, 2, 5, unset.
  // FracOf("") is the unset element alone, the expected ResultFrac of a quotient without a
  // fraction.
  a.Append(DigitArray::kUnset);
  return a;
}

// A calculator after FirstNum(first) and SecondNum(second), EndTime set to a
// value no clock reading gives.
MathOperator Operands(const std::string& first, const std::string& second) {
  MathOperator calc;
  calc.FirstNum(first);
  calc.SecondNum(second);
  // Tests tell from this field whether the division ran to its end: it is still -1 after a failed
  // call and at least 0 after a completed one.
  FieldsOf(calc).EndTime = -1;
  return calc;
}

// ---------------------------------------------------------------------------
// Digit routines

TEST(CompareDigitsTest, LengthFirstThenDigits) {
  struct Case {
    DigitArray first, second;
    // 1 when first is the smaller number, 0 when it is the larger, 2 when both are equal. 9
    // against 10 gives 1 although 9 beats the leading 1, because the shorter number loses before
    // any digit is compared.
    std::uint8_t code;
  };
  const Case cases[] = {
      {Arr({"9"}), Arr({"1", "0"}), 1},
      {Arr({"1", "0"}), Arr({"9"}), 0},
      {Arr({"4", "2"}), Arr({"4", "2"}), 2},
      {Arr({"4", "2"}), Arr({"4", "7"}), 1},
      {Arr({"4", "7"}), Arr({"4", "2"}), 0},
      {Arr({"0"}), Arr({"0"}), 2},
      {Arr({"9", "9", "9"}), Arr({"1", "0", "0", "0"}), 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ModFilter::CompareDigits(c.first, c.second), c.code)
        << c.first.Describe() << " vs " << c.second.Describe();
  }
}

TEST(AddDivisorTest, AddsInPlaceAndGrowsOnCarryOut) {
  struct Case {
    DigitArray multiple, divisor, sum;
  };
  // The carry may run past the divisor's own length: 105 + 95 gives 5+5=10, then 0+9+1=10, then
  // 1+1=2, so 200 in the same three elements. 9993 + 7 carries through all three nines and needs a
  // fifth element.
  const Case cases[] = {
      {Arr({"9", "9"}), Arr({"2"}), Arr({"1", "0", "1"})},
      {Arr({"9", "8"}), Arr({"2"}), Arr({"1", "0", "0"})},
      {Arr({"1", "5"}), Arr({"2", "5"}), Arr({"4", "0"})},
      {Arr({"7"}), Arr({"7"}), Arr({"1", "4"})},
      {Arr({"9", "9", "9", "3"}), Arr({"7"}), Arr({"1", "0", "0", "0", "0"})},
      {Arr({"1", "0", "5"}), Arr({"9", "5"}), Arr({"2", "0", "0"})},
  };
  for (const Case& c : cases) {
    MathOperator calc;
    Fields& f = FieldsOf(calc);
    // AddDivisor takes the divisor from this field, not from an argument, so the field must be set
    // before the call.
    f.DivisorDigits = c.divisor;
    // The sum replaces the multiple, so the call gets a copy and the case stays intact for the
    // failure message.
    DigitArray multiple = c.multiple;
    EXPECT_TRUE(internal::AddDivisor(f, multiple));
    EXPECT_EQ(multiple, c.sum) << c.multiple.Describe() << " + " << c.divisor.Describe();
    EXPECT_EQ(f.LastErrNum, 0);
  }
}

TEST(AddDivisorTest, FailuresAreRecorded) {
  struct Case {
    DigitArray multiple, divisor;
    std::int32_t err;
  };
  // An element that is not a digit gives 13, on either side. A multiple with fewer elements than
  // the divisor gives 9, even when both hold valid digits, as in 5 + 12; callers must pass a
  // multiple at least as long as the divisor.
  const Case cases[] = {
      {Arr({""}), Arr({"2"}), 13},
      {Arr({"1", "2"}), Arr({U}), 13},
      {Arr({"5"}), Arr({"1", "2"}), 9},
  };
  for (const Case& c : cases) {
    MathOperator calc;
    Fields& f = FieldsOf(calc);
    f.DivisorDigits = c.divisor;
    DigitArray multiple = c.multiple;
    EXPECT_FALSE(internal::AddDivisor(f, multiple));
    EXPECT_EQ(f.LastErrNum, c.err) << c.multiple.Describe() << " + " << c.divisor.Describe();
  }
}

TEST(SubtractMultipleTest, DifferenceWithoutLeadingZeros) {
  struct Case {
    DigitArray dividend, multiple, remainder;
  };
  // In these cases the dividend is never smaller than the multiple. 1000 - 999 borrows through
  // every column and shrinks to one element, 912 - 9 keeps its inner zero as 903, and equal
  // numbers leave a single 0, not an empty array.
  const Case cases[] = {
      {Arr({"1", "0", "0", "0"}), Arr({"9", "9", "9"}), Arr({"1"})},
      {Arr({"5", "0"}), Arr({"5", "0"}), Arr({"0"})},
      {Arr({"1", "0", "0"}), Arr({"9", "8"}), Arr({"2"})},
      {Arr({"8", "0"}), Arr({"8", "0"}), Arr({"0"})},
      {Arr({"9", "1", "2"}), Arr({"9"}), Arr({"9", "0", "3"})},
      {Arr({"1", "2", "3", "4"}), Arr({"1", "2", "0", "0"}), Arr({"3", "4"})},
  };
  for (const Case& c : cases) {
    MathOperator calc;
    Fields& f = FieldsOf(calc);
    std::optional<DigitArray> r = internal::SubtractMultiple(f, c.dividend, c.multiple);
    // A fatal check, because the next line dereferences the value.
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, c.remainder) << c.dividend.Describe() << " - " << c.multiple.Describe();
  }
}

TEST(SubtractMultipleTest, NonDigitGivesNoValueAndRecords13) {
  MathOperator calc;
  Fields& f = FieldsOf(calc);
  EXPECT_FALSE(internal::SubtractMultiple(f, Arr({"5", ""}), Arr({"1"})).has_value());
  EXPECT_EQ(f.LastErrNum, 13);
}

TEST(AddToQuotientTest, ColumnAdditionUnitsFirst) {
  struct Case {
    DigitArray accumulator;
    std::string number;
    DigitArray sum;
  };
  // The accumulator has its units in front while the number is ordinary text: {3, 2} is 23, so
  // adding "1" gives 24, stored as {4, 2}. {9} plus "91" is 100, stored as {0, 0, 1}. An
  // accumulator holding one empty element counts as nothing added yet, and adding empty text
  // leaves it so.
  const Case cases[] = {
      {Arr({"9", "9"}), "1", Arr({"0", "0", "1"})},
      {Arr({""}), "1000", Arr({"0", "0", "0", "1"})},
      {Arr({""}), "1", Arr({"1"})},
      {Arr({"5"}), "7", Arr({"2", "1"})},
      {Arr({"3", "2"}), "1", Arr({"4", "2"})},
      {Arr({"9"}), "91", Arr({"0", "0", "1"})},
      {Arr({""}), "", Arr({""})},
  };
  for (const Case& c : cases) {
    MathOperator calc;
    DigitArray accumulator = c.accumulator;
    internal::AddToQuotient(FieldsOf(calc), accumulator, c.number);
    EXPECT_EQ(accumulator, c.sum) << c.accumulator.Describe() << " + " << c.number;
  }
}

TEST(AddToQuotientTest, NonDigitFailsWith13) {
  MathOperator calc;
  // An unset element is not accepted as a start, unlike the empty element in the column cases.
  DigitArray accumulator = Arr({U});
  try {
    internal::AddToQuotient(FieldsOf(calc), accumulator, "1");
    // Unlike AddDivisor, which returns false, this routine reports a bad element by throwing.
    // Without this line a call that returns normally would pass the test.
    ADD_FAILURE() << "no failure";
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), 13);
  }
}

// ---------------------------------------------------------------------------
// The long-division step

struct StepCase {
  // The quotient text has no leading zeros and is "0" when the dividend is smaller than the
  // divisor. The remainder is what the step leaves in the dividend argument.
  std::string dividend, divisor, text, remainder;
};

// Several quotients hold zeros inside or at the end, which must not be dropped: 123456789 / 12345
// is 10000, since 10000 * 12345 = 123450000, and 6789 remains.
const StepCase kStepCases[] = {
    {"100", "7", "14", "2"},
    {"20", "8", "2", "4"},
    {"8", "8", "1", "0"},
    {"1", "8", "0", "1"},
    {"80", "8", "10", "0"},
    {"10", "4", "2", "2"},
    {"150", "25", "6", "0"},
    {"5", "20", "0", "5"},
    {"50", "20", "2", "10"},
    {"1000000", "1", "1000000", "0"},
    {"1000000000000", "3", "333333333333", "1"},
    {"1000000000000000000000000000000", "7", "142857142857142857142857142857", "1"},
    {"99999999999999999999", "99999", "1000010000100001", "0"},
    {"123456789", "123456788", "1", "1"},
    {"123456789", "12345", "10000", "6789"},
    {"98765432109876543210", "123456789", "800000007370", "8280"},
};

TEST(DivideStepTest, QuotientTextAndRemainder) {
  for (const StepCase& c : kStepCases) {
    MathOperator calc;
    Fields& f = FieldsOf(calc);
    // The divisor reaches the step twice, as an argument and through this field, from which
    // AddDivisor adds. In normal use both are the same number.
    f.DivisorDigits = Digits(c.divisor);
    DigitArray dividend = Digits(c.dividend);
    EXPECT_EQ(internal::DivideStep(f, f.DivisorDigits, dividend), c.text)
        << c.dividend << " / " << c.divisor;
    // The step writes the remainder over the dividend, so this is checked after the call: 100 / 7
    // turns 100 into 2.
    EXPECT_EQ(dividend, Digits(c.remainder)) << c.dividend << " / " << c.divisor;
    EXPECT_EQ(f.LastErrNum, 0);
  }
}

// One object and one set of buffers for all the steps, in both orders: what
// a step leaves behind changes nothing in the next.
TEST(DivideStepTest, SameResultsOnAUsedObject) {
  MathOperator calc;
  Fields& f = FieldsOf(calc);
  StepBuffers buffers;
  for (int round = 0; round < 2; ++round) {
    for (std::size_t n = 0; n < std::size(kStepCases); ++n) {
      // The second round runs backwards: with 16 cases, n = 0 picks index 15. Each neighbouring
      // pair is thus met in both orders, a long number before a short one and the reverse.
      const StepCase& c = kStepCases[round == 0 ? n : std::size(kStepCases) - 1 - n];
      f.DivisorDigits = Digits(c.divisor);
      DigitArray dividend = Digits(c.dividend);
      EXPECT_EQ(internal::DivideStep(f, f.DivisorDigits, dividend, buffers), c.text);
      EXPECT_EQ(dividend, Digits(c.remainder));
    }
  }
}

TEST(DivideStepTest, NonDigitFailsWith13AndChangesNothing) {
  struct Case {
    DigitArray dividend, divisor;
  };
  // In the last case the bad element follows 1 and 2, and 12 / 7 would already yield a quotient
  // digit. The dividend must still come back unchanged.
  const Case cases[] = {
      {Arr({""}), Arr({"3"})},
      {Arr({"5"}), Arr({""})},
      {Arr({"1", "2", U}), Arr({"7"})},
  };
  for (const Case& c : cases) {
    MathOperator calc;
    Fields& f = FieldsOf(calc);
    f.DivisorDigits = c.divisor;
    DigitArray dividend = c.dividend;
    // Empty text marks the failure. It cannot be confused with a quotient of zero, which is "0".
    EXPECT_EQ(internal::DivideStep(f, f.DivisorDigits, dividend), "");
    EXPECT_EQ(dividend, c.dividend);
    EXPECT_EQ(f.LastErrNum, 13);
    EXPECT_EQ(f.LastErrDescription, "Type mismatch");
  }
}

// A failure that AddDivisor records (here a multiple shorter than the
// DivisorDigits it adds) ends the step: empty text, dividend as it was.
TEST(DivideStepTest, FailedAdditionEndsTheStep) {
  MathOperator calc;
  Fields& f = FieldsOf(calc);
  // Four digits here against two in the divisor argument 17 and three in the dividend 100, so the
  // multiple is too short for the addition and 9 is recorded, as with 5 + 12 in the AddDivisor
  // cases.
  f.DivisorDigits = Digits("1111");
  DigitArray divisor = Digits("17");
  DigitArray dividend = Digits("100");
  EXPECT_EQ(internal::DivideStep(f, divisor, dividend), "");
  EXPECT_EQ(dividend, Digits("100"));
  EXPECT_EQ(f.LastErrNum, 9);
}

// ---------------------------------------------------------------------------
// The driver

struct DivisionCase {
  std::string first, second;
  DigitArray result_int, result_frac;
  // The sign is empty for a zero quotient and for a zero divisor. The text omits an integer part
  // of 0 when a fraction follows: ResultInt {0} with 125 reads "+.125".
  std::string sign, text;
};

TEST(DivisionTest, WorkedExamplesAndEdgeCases) {
  // 1 / 8 starts with quotient 0 and remainder 1, then 10 / 8 gives 1 rest 2, 20 / 8 gives 2 rest
  // 4 and 40 / 8 gives 5 rest 0, hence 125. 1 / 1024 shows that leading zeros of the fraction are
  // kept. 0 / 0 gives E, so a zero divisor takes precedence over a zero dividend.
  const DivisionCase cases[] = {
      {"1", "8", Arr({"0"}), FracOf("125"), "+", "+.125"},
      {"10", "4", Arr({"2"}), FracOf("5"), "+", "+2.5"},
      {"1.5", "0.25", Arr({"6"}), FracOf(""), "+", "+6"},
      {"0.5", "2", Arr({"0"}), FracOf("25"), "+", "+.25"},
      {"-6", "4", Arr({"1"}), FracOf("5"), "-", "-1.5"},
      {"6", "-4", Arr({"1"}), FracOf("5"), "-", "-1.5"},
      {"-6", "-4", Arr({"1"}), FracOf("5"), "+", "+1.5"},
      {"12.5", "0.05", Arr({"2", "5", "0"}), FracOf(""), "+", "+250"},
      {"0.9", "0.09", Arr({"1", "0"}), FracOf(""), "+", "+10"},
      {"99", "3", Arr({"3", "3"}), FracOf(""), "+", "+33"},
      {"80", "8", Arr({"1", "0"}), FracOf(""), "+", "+10"},
      {"7", "7", Arr({"1"}), FracOf(""), "+", "+1"},
      {"1", "1024", Arr({"0"}), FracOf("0009765625"), "+", "+.0009765625"},
      {"123.456", "-0.001", Arr({"1", "2", "3", "4", "5", "6"}), FracOf(""), "-", "-123456"},
      {"5", "0", Arr({"E"}), FracOf(""), "", "E"},
      {"5", "-0", Arr({"E"}), FracOf(""), "", "E"},
      {"-5", "0.000", Arr({"E"}), FracOf(""), "", "E"},
      {"5", "00.0", Arr({"E"}), FracOf(""), "", "E"},
      {"0", "0", Arr({"E"}), FracOf(""), "", "E"},
      {"-0", "-0.0", Arr({"E"}), FracOf(""), "", "E"},
      {"0", "5", Arr({"0"}), FracOf(""), "", "0"},
      {"-0", "5", Arr({"0"}), FracOf(""), "", "0"},
      {"0.000", "-5", Arr({"0"}), FracOf(""), "", "0"},
  };
  for (const DivisionCase& c : cases) {
    SCOPED_TRACE(c.first + " / " + c.second);
    MathOperator calc = Operands(c.first, c.second);
    calc.Division();
    const Fields& f = FieldsOf(calc);
    EXPECT_EQ(f.ResultInt, c.result_int);
    EXPECT_EQ(f.ResultSign, c.sign);
    EXPECT_EQ(f.LastErrNum, 0);
    EXPECT_GE(f.EndTime, 0);
    EXPECT_GE(f.EndTime, f.StartTime);
    EXPECT_EQ(f.ResultFrac, c.result_frac);
    EXPECT_EQ(calc.Result(), c.text);
  }
}

TEST(DivisionTest, KeepsScaledWholeNumbers) {
  struct Case {
    std::string first, second, dividend, divisor;
  };
  // Both operands are scaled by the power of ten that clears the longer fraction: 1.5 / 0.25 has
  // two places, so it becomes 150 / 25. Signs and leading zeros drop out, as in -0.004 / 0.2,
  // which becomes 4 / 200. The fields are filled even when the divisor is zero.
  const Case cases[] = {
      {"1.5", "0.25", "150", "25"},  {"12.5", "0.05", "1250", "5"}, {"0.5", "2", "5", "20"},
      {"-0.004", "0.2", "4", "200"}, {"7", "0", "7", "0"},
  };
  for (const Case& c : cases) {
    MathOperator calc = Operands(c.first, c.second);
    calc.Division();
    // After the call the field still holds the whole starting number, not the remainder of the
    // last step.
    EXPECT_EQ(FieldsOf(calc).DividendDigits, Digits(c.dividend)) << c.first << " / " << c.second;
    EXPECT_EQ(FieldsOf(calc).DivisorDigits, Digits(c.divisor)) << c.first << " / " << c.second;
  }
}

// Alignment for addition may have widened the integer parts with zeros; the
// division drops them again.
TEST(DivisionTest, LeadingZerosOfWidenedOperandsAreRemoved) {
  MathOperator calc = Operands("7", "0.5");
  Fields& f = FieldsOf(calc);
  // Widened this way, 7 over 0.500 has three fraction places: 7 becomes 7000, and 0000 with 500
  // becomes 500 once its zeros are gone. 7000 / 500 is 14.
  f.FirstInt = Arr({"0", "0", "0", "7"});
  f.SecondInt = Arr({"0", "0", "0", "0"});
  f.SecondFrac = Arr({"5", "0", "0"});
  calc.Division();
  EXPECT_EQ(f.DividendDigits, Digits("7000"));
  EXPECT_EQ(f.DivisorDigits, Digits("500"));
  EXPECT_EQ(calc.Result(), "+14");
}

TEST(DivisionTest, NonTerminatingQuotientIsCutOffUnrounded) {
  struct Case {
    std::string first, second, int_text, frac_pattern;
  };
  const Case cases[] = {
      {"2", "3", "0", "6"},       {"0.1", "3", "0", "03"},  // .0333...
      {"-1", "7", "0", "142857"}, {"22", "7", "3", "142857"}, {"100", "7", "14", "285714"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first + " / " + c.second);
    MathOperator calc = Operands(c.first, c.second);
    calc.Division();
    const Fields& f = FieldsOf(calc);
    // The one pattern of two characters is "03", where the 0 comes once and the 3 repeats. The
    // other patterns repeat as a whole.
    std::string frac = c.frac_pattern.size() == 2 ? "0" : "";
    std::string repeat = c.frac_pattern.size() == 2 ? "3" : c.frac_pattern;
    while (frac.size() < 9999) frac += repeat;
    // Six-digit patterns overshoot: 1667 copies make 10002 characters, so the cut leaves the
    // fraction of 22 / 7 ending in 142.
    frac.resize(9999);
    EXPECT_EQ(f.ResultInt, Digits(c.int_text));
    EXPECT_EQ(f.ResultFrac, FracOf(frac));
    // 9999 digits and the unset element that ends the fraction, which stands at index 9999.
    EXPECT_EQ(f.ResultFrac.size(), 10000u);
    EXPECT_FALSE(f.ResultFrac.IsSet(9999));
    EXPECT_EQ(f.LastErrNum, 0);
    EXPECT_GE(f.EndTime, f.StartTime);
    std::string sign = c.first[0] == '-' ? "-" : "+";
    std::string int_shown = c.int_text == "0" ? "" : c.int_text;
    EXPECT_EQ(calc.Result(), sign + int_shown + "." + frac);
  }
}

TEST(DivisionTest, TwoThirdsEndsInSix) {
  MathOperator calc = Operands("2", "3");
  calc.Division();
  std::string text = calc.Result();
  EXPECT_EQ(text, "+." + std::string(9999, '6'));
  // The digit after the cut would also be a 6, so rounding would have ended the text in 7.
  EXPECT_EQ(text.back(), '6');
  EXPECT_EQ(calc.ErrNum(), 0);
}

// The same division twice on one object, and on a fresh one, leaves the same
// fields (apart from the clock readings).
TEST(DivisionTest, RepeatedDivisionGivesTheSameFields) {
  // The order makes results shrink and grow on the used object: 80 / 8 has no fraction right after
  // the 9999 digits of 100 / 7, and 5 / 0 follows 1 / 3. Digits left from an earlier call would
  // show up here.
  const std::pair<std::string, std::string> cases[] = {{"100", "7"}, {"80", "8"}, {"-12.5", "0.05"},
                                                       {"1", "3"},   {"5", "0"},  {"0", "3"}};
  MathOperator used;
  for (const auto& [first, second] : cases) {
    MathOperator fresh = Operands(first, second);
    fresh.Division();
    used.FirstNum(first);
    used.SecondNum(second);
    // The operands are set once for both rounds, so the second one also shows that a division
    // leaves its operands usable.
    for (int round = 0; round < 2; ++round) {
      used.Division();
      Fields a = FieldsOf(fresh), b = FieldsOf(used);
      a.StartTime = b.StartTime = a.EndTime = b.EndTime = 0;
      EXPECT_EQ(b.ResultInt, a.ResultInt) << first << " / " << second;
      EXPECT_EQ(b.ResultFrac, a.ResultFrac) << first << " / " << second;
      EXPECT_EQ(b.ResultSign, a.ResultSign) << first << " / " << second;
      EXPECT_EQ(b.DividendDigits, a.DividendDigits);
      EXPECT_EQ(b.DivisorDigits, a.DivisorDigits);
      EXPECT_EQ(b.FirstDigits, a.FirstDigits);
      EXPECT_EQ(b.SecondDigits, a.SecondDigits);
      EXPECT_EQ(b.LastErrNum, 0);
    }
  }
}

// An operand never set holds the empty text, not a digit. The zero tests come
// first; then the first step fails with 13 and the division ends there.
TEST(DivisionTest, OperandNeverSetFailsWith13) {
  struct Case {
    std::optional<std::string> first, second;
    DigitArray result_int;
    std::string sign, text;
    std::int32_t err;
  };
  // The sign is already set when the step fails: "+" for two unset operands, "-" when just one is
  // set. ResultInt stays unset, so Result shows the sign alone. An unset operand over 0 still
  // gives E, and 0 over an unset one still gives 0.
  const Case cases[] = {
      {std::nullopt, std::nullopt, Arr({U}), "+", "+", 13},
      {"5", std::nullopt, Arr({U}), "-", "-", 13},
      {std::nullopt, "5", Arr({U}), "-", "-", 13},
      {std::nullopt, "0", Arr({"E"}), "", "E", 0},
      {"0", std::nullopt, Arr({"0"}), "", "0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first.value_or("(unset)") + " / " + c.second.value_or("(unset)"));
    MathOperator calc;
    if (c.first) calc.FirstNum(*c.first);
    if (c.second) calc.SecondNum(*c.second);
    Fields& f = FieldsOf(calc);
    f.EndTime = -1;
    calc.Division();
    EXPECT_EQ(f.ResultInt, c.result_int);
    EXPECT_EQ(f.ResultFrac, Arr({U}));
    EXPECT_EQ(f.ResultSign, c.sign);
    EXPECT_EQ(calc.ErrNum(), c.err);
    if (c.err != 0) {
      EXPECT_EQ(calc.ErrDescription(), "Type mismatch");
      EXPECT_EQ(f.EndTime, -1);
    } else {
      EXPECT_GE(f.EndTime, 0);
    }
    EXPECT_EQ(calc.Result(), c.text);
  }
}

// A cell that is not a digit, wherever it stands in a long operand, fails
// the division with 13 before any quotient digit is written.
TEST(DivisionTest, NonDigitCellAnywhereFailsWith13) {
  const std::string digits = "1234567890123456789012345";
  // In ASCII '/' stands just below '0' and ':' just above '9', the tightest misses of a range
  // check. '\xb9' is '9' with the high bit set, negative where char is signed.
  const char cells[] = {DigitArray::kEmpty, ':', '/', '\xb9'};
  for (bool in_divisor : {false, true}) {
    // The positions are the first cell, both sides of 8 and of 16, and the last of the 25 digits,
    // so that a check handling several cells at a time is tried at its edges and in its tail.
    for (std::size_t k : {0, 7, 8, 15, 16, 24}) {
      for (char cell : cells) {
        SCOPED_TRACE(std::to_string(k) + (in_divisor ? " in the divisor" : " in the dividend"));
        MathOperator calc = in_divisor ? Operands("7", digits) : Operands(digits, "7");
        // The cell is written straight into the fields, after FirstNum and SecondNum have run.
        // With the long number as divisor, 7 is smaller by length alone, and the bad cell must
        // still be found.
        Fields& f = FieldsOf(calc);
        (in_divisor ? f.SecondInt : f.FirstInt).Mutable()[k] = cell;
        calc.Division();
        EXPECT_EQ(f.LastErrNum, 13);
        EXPECT_EQ(f.EndTime, -1);
      }
    }
  }
}

// Without DigitTable the digit additions fail with 9: in the first step the
// call ends with the result fields as reset, in a later one with the digits
// found so far; EndTime is not stamped either way.
TEST(DivisionTest, FailedStepEndsTheCall) {
  struct Case {
    std::string first, second;
    DigitArray result_int, result_frac;
    std::int32_t err;
  };
  const Case cases[] = {
      {"1", "8", Arr({"0"}), Arr({U}), 9},  // 1 / 8 needs no addition, 10 / 8 does
      {"8", "8", Arr({U}), Arr({U}), 9},    // equal: a count of one
      {"100", "7", Arr({U}), Arr({U}), 9},  //
      {"0", "8", Arr({"0"}), Arr({U}), 0},  // no step
      {"8", "0", Arr({"E"}), Arr({U}), 0},  // no step
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first + " / " + c.second);
    MathOperator calc = Operands(c.first, c.second);
    Fields& f = FieldsOf(calc);
    // Cleared after the operands are set, so that just the division runs without it.
    f.DigitTable.clear();
    calc.Division();
    EXPECT_EQ(f.ResultInt, c.result_int);
    EXPECT_EQ(f.ResultFrac, c.result_frac);
    EXPECT_EQ(f.LastErrNum, c.err);
    // EndTime started at -1, so one comparison covers both outcomes: still negative after a
    // failure, stamped otherwise.
    EXPECT_EQ(f.EndTime < 0, c.err != 0);
  }
}

// A failure is recorded as the failing routine stored it and ends the call
// without EndTime; a later successful call keeps the record.
TEST(DivisionTest, FailureRecordOutlivesLaterDivisions) {
  MathOperator calc;
  calc.Division();
  EXPECT_EQ(calc.ErrNum(), 13);
  calc.FirstNum("1");
  calc.SecondNum("4");
  calc.Division();
  EXPECT_EQ(calc.Result(), "+.25");
  // ErrNum therefore does not tell whether the latest call succeeded; a caller has to look at
  // other fields, such as EndTime, or use a fresh object.
  EXPECT_EQ(calc.ErrNum(), 13);
}

// For every point at which an allocation can fail: either the call succeeded
// with the right fields, or it recorded 7 and did not stamp EndTime.
TEST(DivisionTest, AllocationFailureIsRecordedAndEndsTheCall) {
  struct Case {
    std::string first, second, text;
    bool allocates;  // the zero cases need no storage beyond the arrays' own
  };
  const Case cases[] = {
      {"123456789012345678901234567890.5", "-16000000000000000000000.0000",
       "-7716049.31327160493132716049315625", true},
      {"2", "3", "+." + std::string(9999, '6'), true},
      {"0", "7", "0", false},
      {"7", "0", "E", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first + " / " + c.second);
    // Optional, so that a new calculator can be built in place for each run and nothing carries
    // over from the one before.
    std::optional<MathOperator> calc;
    auto prepare = [&] {
      calc.emplace(Operands(c.first, c.second));
      // Storage the call would otherwise reuse.
      FieldsOf(*calc).DividendDigits = DigitArray();
      FieldsOf(*calc).DivisorDigits = DigitArray();
    };
    // Sets up the first run. Later runs are set up at the end of the check, once the fields of the
    // finished run have been read.
    prepare();
    long runs = ForEachAllocationFailure([&] { calc->Division(); },
                                         [&](long n, bool refused) {
                                           const Fields& f = FieldsOf(*calc);
                                           if (refused) {
                                             EXPECT_EQ(f.LastErrNum, 7) << "n = " << n;
                                             EXPECT_EQ(f.EndTime, -1) << "n = " << n;
                                             // The quotient is written only
                                             // once its storage is there.
                                             EXPECT_EQ(f.ResultInt, Arr({U})) << "n = " << n;
                                             EXPECT_EQ(f.ResultFrac, Arr({U})) << "n = " << n;
                                           } else {
                                             EXPECT_EQ(f.LastErrNum, 0) << "n = " << n;
                                             EXPECT_GE(f.EndTime, 0) << "n = " << n;
                                             EXPECT_EQ(calc->Result(), c.text);
                                           }
                                           prepare();
                                         });
    // A call that allocates nothing is done after a single run. More than one run means that at
    // least one allocation was there to be refused.
    EXPECT_EQ(runs > 1, c.allocates);
  }
}

// ---------------------------------------------------------------------------
// Against bc, which truncates its quotients at the scale as the division
// cuts them off.

TEST(DivisionOracleTest, RandomOperandsAgreeWithBc) {
  // The fixed seed repeats the same operands on one standard library. The distributions are not
  // specified exactly, so another library may draw different ones.
  std::mt19937_64 rng(20240611);
  // Lengths from 1 to 300 digits, mostly short for the divisor: every
  // fraction step costs in proportion to the divisor's length.
  auto length = [&](int short_percent, int middle_percent) {
    int bucket = std::uniform_int_distribution<int>(0, 99)(rng);
    // length(34, 33) picks a limit of 12 for buckets 0 to 33, 60 for 34 to 66 and 300 for the
    // rest. length(70, 22) leaves 8 buckets in 100 for the limit of 300.
    int top = bucket < short_percent ? 12 : bucket < short_percent + middle_percent ? 60 : 300;
    return std::uniform_int_distribution<int>(1, top)(rng);
  };
  auto operand = [&](int digits) {
    // One operand in four has no fraction. Otherwise the fraction may take up to all of the
    // digits, which leaves no integer part.
    int frac = std::uniform_int_distribution<int>(0, 3)(rng) == 0
                   ? 0
                   : std::uniform_int_distribution<int>(0, digits)(rng);
    return RandomOperand(rng, digits - frac, frac);
  };
  std::vector<std::pair<std::string, std::string>> pairs;
  std::vector<std::string> expressions;
  while (pairs.size() < 300) {
    std::string first = operand(length(34, 33));
    std::string second = operand(length(70, 22));
    // Skipped before either list grows, so pairs[i], expressions[i] and later answers[i] belong to
    // the same division. The loop still goes on to 300 pairs.
    if (CanonicalNumber(second) == "0") continue;
    // Must come before the next line, which moves the two strings away.
    expressions.push_back(BcOperand(first) + "/" + BcOperand(second));
    pairs.emplace_back(std::move(first), std::move(second));
  }
  // The scale equals the greatest number of fraction digits the division writes, so both sides cut
  // at the same place.
  std::vector<std::string> answers = RunBc(expressions, 9999);
  MathOperator calc;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    calc.FirstNum(pairs[i].first);
    calc.SecondNum(pairs[i].second);
    calc.Division();
    // Both texts are brought to one form first, since the calculator writes a leading "+" and the
    // two need not agree in notation.
    ASSERT_EQ(CanonicalNumber(calc.Result()), CanonicalNumber(answers[i]))
        << pairs[i].first << " / " << pairs[i].second;
    ASSERT_EQ(FieldsOf(calc).ResultFrac.IsSet(FieldsOf(calc).ResultFrac.size() - 1), false);
  }
  // One check after the loop is enough, because a recorded failure is kept by later successful
  // divisions.
  EXPECT_EQ(calc.ErrNum(), 0);
}

// Large integer quotients on an object that divided before: each costs in
// proportion to its digits, not to its value.
TEST(DivisionOracleTest, LargeIntegerQuotientsOnAUsedObject) {
  std::mt19937_64 rng(7);
  std::string long_dividend = RandomOperand(rng, 100000, 0);
  // The sign is removed so that the third case can put its own "-" in front without doubling it.
  if (long_dividend[0] == '-') long_dividend.erase(0, 1);
  // The third case has four fraction places, so it divides the long number followed by 2500 by 3,
  // which gives an integer part of about 100000 digits.
  const std::pair<std::string, std::string> cases[] = {
      {"1" + std::string(30, '0'), "7"},
      {long_dividend, "3"},
      {"-" + long_dividend + ".25", "0.0003"},
  };
  std::vector<std::string> expressions;
  for (const auto& [first, second] : cases) {
    expressions.push_back(BcOperand(first) + "/" + BcOperand(second));
  }
  std::vector<std::string> answers = RunBc(expressions, 9999);
  MathOperator calc;
  calc.FirstNum("100");
  calc.SecondNum("7");
  calc.Division();
  // Confirms that the earlier division really took place and left a long fraction behind before
  // the large cases run.
  ASSERT_EQ(calc.Result().substr(0, 8), "+14.2857");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    calc.FirstNum(cases[i].first);
    calc.SecondNum(cases[i].second);
    calc.Division();
    EXPECT_EQ(calc.ErrNum(), 0);
    EXPECT_EQ(CanonicalNumber(calc.Result()), CanonicalNumber(answers[i])) << "case " << i;
  }
  // 10^30 / 7 = 142857... with 31 - 1 integer digits.
  calc.FirstNum("1" + std::string(30, '0'));
  calc.SecondNum("7");
  calc.Division();
  // Repeats the first case after the huge ones and checks the digits without bc: 142857 five
  // times, with nothing left over from the longer quotients.
  EXPECT_EQ(FieldsOf(calc).ResultInt, Digits("142857142857142857142857142857"));
}

}  // namespace
}  // namespace corvelanth::testing
