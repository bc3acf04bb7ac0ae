// Multiplication: the zero test, flattening, the sign rule, the product of
// digit runs, Multiply's result fields and failures, and agreement with bc.
#include "multiply/multiply.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/operations.h"
#include "corvelanth/math_operator.h"
#include "filter/mod_filter.h"
#include "multiply/product.h"
#include "support/alloc_failure.h"
#include "support/bc_oracle.h"
#include "support/fields_util.h"
#include "support/reference.h"

namespace corvelanth::testing {
namespace {

// An operand text, or nullopt for an operand that is never set.
using Operand = std::optional<std::string>;
// In the case tables this stands for an operand whose intake call is skipped altogether, so the
// field keeps what a new object holds: one empty text as its digits and scale 0, as the last row
// of the flattening table shows.
constexpr std::nullopt_t kNeverSet = std::nullopt;

// What runs on the operands before the call under test.
enum class Before { kNothing, kAddtion, kSubtraction };

// Brings a new object to the state a case describes: intake first, then the optional earlier
// operation, which needs both operands and leaves them widened to a common shape. That operation
// is expected to succeed; a failure is reported but does not stop the test, so later mismatches
// may follow from it.
void Prepare(MathOperator& calc, const Operand& first, const Operand& second,
             Before before = Before::kNothing) {
  if (first) calc.FirstNum(*first);
  if (second) calc.SecondNum(*second);
  if (before == Before::kAddtion) {
    EXPECT_TRUE(calc.Addtion());
  } else if (before == Before::kSubtraction) {
    EXPECT_TRUE(calc.Subtraction());
  }
}

// value_or yields a std::string, which is what makes the + after the plain character pointer a
// concatenation.
std::string Describe(const Operand& first, const Operand& second, Before before) {
  const char* prefix = before == Before::kAddtion       ? "after Addtion: "
                       : before == Before::kSubtraction ? "after Subtraction: "
                                                        : "";
  return prefix + first.value_or("(never set)") + " x " + second.value_or("(never set)");
}

// A string of `count` digits, none of them zero.
std::string Digits(std::size_t count) { return std::string(count, '3'); }

// ---------------------------------------------------------------------------
// IsAllZero, FlattenOperands, SetProductSign.

TEST(IsAllZeroTest, TrueOnlyWhenEveryElementIsZero) {
  struct Case {
    DigitArray digits;
    bool all_zero;
  };
  // An array without elements counts as zero because nothing in it contradicts that. An empty text
  // or an unset element does contradict it, even beside a "0".
  const Case cases[] = {
      {Arr({"0"}), true},       {Arr({"0", "0", "0"}), true}, {Arr({}), true},
      {Arr({"0", "1"}), false}, {Arr({"1", "0"}), false},     {Arr({""}), false},
      {Arr({"0", U}), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ModFilter::IsAllZero(c.digits), c.all_zero) << c.digits.Describe();
  }
}

// Flattening joins the integer and fraction elements into one run and records how many of them
// were fraction: "12.5" gives 1, 2, 5 with scale 1. After Addtion with "2.125", "1.5" has been
// padded to three places and gives 1, 5, 0, 0 with scale 3. Zero widened by "0.001" still comes
// back as a single "0" with scale 0.
TEST(FlattenTest, DigitsAndScales) {
  struct Case {
    Operand first, second;
    Before before;
    DigitArray first_digits;
    std::int32_t first_scale;
    DigitArray second_digits;
    std::int32_t second_scale;
  };
  const Case cases[] = {
      {"12.5", "0.4", Before::kNothing, Arr({"1", "2", "5"}), 1, Arr({"0", "4"}), 1},
      {"3.05", "7", Before::kNothing, Arr({"3", "0", "5"}), 2, Arr({"7"}), 0},
      {"-0", ".5", Before::kNothing, Arr({"0"}), 0, Arr({"0", "5"}), 1},
      // Widened by alignment: an all-zero integer part still gives one "0";
      // other parts are copied whole, padding included.
      {"0.5", "12", Before::kAddtion, Arr({"0", "5"}), 1, Arr({"1", "2"}), 0},
      {"7", "1234", Before::kAddtion, Arr({"0", "0", "0", "7"}), 0, Arr({"1", "2", "3", "4"}), 0},
      {"1.5", "2.125", Before::kAddtion, Arr({"1", "5", "0", "0"}), 3, Arr({"2", "1", "2", "5"}),
       3},
      {"0", "0.001", Before::kAddtion, Arr({"0"}), 0, Arr({"0", "0", "0", "1"}), 3},
      {kNeverSet, "5", Before::kNothing, Arr({""}), 0, Arr({"5"}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.first, c.second, c.before));
    MathOperator calc;
    Prepare(calc, c.first, c.second, c.before);
    Fields& f = FieldsOf(calc);
    // A full copy taken before the call, so that the last four checks can show that flattening
    // reads the operand parts without changing them.
    const Fields before = f;
    ASSERT_TRUE(internal::FlattenOperands(f));
    EXPECT_EQ(f.FirstDigits, c.first_digits);
    EXPECT_EQ(f.FirstScale, c.first_scale);
    EXPECT_EQ(f.SecondDigits, c.second_digits);
    EXPECT_EQ(f.SecondScale, c.second_scale);
    EXPECT_EQ(f.FirstInt, before.FirstInt);
    EXPECT_EQ(f.FirstFrac, before.FirstFrac);
    EXPECT_EQ(f.SecondInt, before.SecondInt);
    EXPECT_EQ(f.SecondFrac, before.SecondFrac);
  }
}

// The product of 2 and 3 leaves "2" and "3" in the flattened fields. The new operands are long
// enough that copying each one has to allocate, so a refusal can strike between the two: the first
// field then holds the new digits and the second still holds the old "3".
TEST(FlattenTest, FailureKeepsWhatWasAssigned) {
  MathOperator calc;
  Prepare(calc, "2", "3");
  calc.Multiply();
  calc.FirstNum(Digits(20));
  calc.SecondNum(Digits(30));
  Fields& f = FieldsOf(calc);
  bool flattened;
  {
    // The guard lives in an inner block so that the checks after it can allocate again.
    AllocationFailure failure(1);  // the first copy succeeds, the second not
    flattened = internal::FlattenOperands(f);
  }
  EXPECT_FALSE(flattened);
  EXPECT_EQ(f.LastErrNum, 7);
  EXPECT_EQ(f.FirstDigits.Cells(), Digits(20));
  EXPECT_EQ(f.SecondDigits, Arr({"3"}));
}

// The rule compares the two sign texts and nothing else: equal gives plus, different gives minus.
// An operand that was never set has an empty sign, so paired with "+" it yields "-", which the
// never-set cases further down rely on.
TEST(SetProductSignTest, EqualSignTextsGivePlus) {
  struct Case {
    std::string first, second, result;
  };
  const Case cases[] = {
      {"+", "+", "+"}, {"-", "-", "+"}, {"+", "-", "-"}, {"-", "+", "-"},
      {"", "", "+"},   {"", "+", "-"},  {"-", "", "-"},
  };
  for (const Case& c : cases) {
    MathOperator calc;
    Fields& f = FieldsOf(calc);
    f.FirstSign = c.first;
    f.SecondSign = c.second;
    internal::SetProductSign(f);
    EXPECT_EQ(f.ResultSign, c.result) << "'" << c.first << "' and '" << c.second << "'";
  }
}

// ---------------------------------------------------------------------------
// The product of digit runs and the partial-product addition.

TEST(ProductDigitsTest, RunHasTheSchoolbookLength) {
  // For factors of m and n digits the run has m + n - 1 digits, and one more when the top column
  // carries out. Leading zeros are kept: "125" x "04" is 500 written as the four digits "0500",
  // while "3" x "7" carries and gives the two digits "21". Multiply needs this fixed length to
  // find the decimal point by counting from the right.
  struct Case {
    std::string first, second, run;
  };
  const Case cases[] = {
      {"125", "04", "0500"},       {"05", "02", "010"},     {"3", "7", "21"},
      {"99", "99", "9801"},        {"123", "456", "56088"}, {"0001", "0001", "0000001"},
      {"000", "00", "0000"},       {"9", "1", "9"},         {"999", "999", "998001"},
      {"0007", "1234", "0008638"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(internal::ProductDigits(c.first, c.second), c.run) << c.first << " x " << c.second;
  }
}

// Factors of up to kShortProductDigits digits take the short route, longer
// ones the word kernels: every shape across that boundary, with random
// digits, all nines (the largest columns and carries) and leading zeros,
// gives the long multiplication's run.
TEST(ProductDigitsTest, ShortRouteAndItsBoundaryKeepTheRun) {
  // The fixed seed repeats the same digits on each run. Kind 0 leaves them random, kind 1 keeps
  // the nines the string starts with, and kind 2 puts zeros over the front of random digits.
  std::mt19937_64 rng(36);
  auto run = [&](std::size_t length, int kind) {
    std::string digits(length, '9');
    if (kind != 1) {
      for (char& c : digits) c = static_cast<char>('0' + rng() % 10);
    }
    // Between 1 and 12 zeros, capped at the run's length so that the fill stays inside the string;
    // a short run can therefore become all zeros.
    if (kind == 2) std::fill_n(digits.begin(), std::min<std::size_t>(length, 1 + rng() % 12), '0');
    return digits;
  };
  // One digit past the short limit, so the loops reach pairs with both factors short, with only
  // one of them long, and with both long.
  const std::size_t limit = internal::kShortProductDigits + 1;
  for (std::size_t m = 1; m <= limit; ++m) {
    for (std::size_t n = 1; n <= limit; ++n) {
      for (int kind : {0, 1, 2}) {
        std::string a = run(m, kind), b = run(n, kind);
        EXPECT_EQ(internal::ProductDigits(a, b), internal::SchoolbookProductDigits(a, b))
            << a << " x " << b;
      }
    }
  }
}

// A cell that is not a digit must be noticed in either factor and also behind valid digits, as in
// "2x". ADD_FAILURE is reached only when the call returns normally.
TEST(ProductDigitsTest, NonDigitCellFailsWithTypeMismatch) {
  const std::string empty_text(1, DigitArray::kEmpty);
  for (const auto& [first, second] : std::vector<std::pair<std::string, std::string>>{
           {empty_text, "5"}, {"5", empty_text}, {"12" + empty_text, "34"}, {"1", "2x"}}) {
    try {
      (void)internal::ProductDigits(first, second);
      ADD_FAILURE() << "no failure";
    } catch (const Error& e) {
      EXPECT_EQ(e.Number(), 13);
    }
  }
}

// The texts are reversed, with the lowest digit first, and the total is updated in place. "99"
// plus "19" is 99 + 91 = 190, written "091". The sum is as long as the row, plus one digit for a
// carry out, so a row shorter than the total loses the upper digits: "123" with "4" leaves just 1
// + 4 = "5".
TEST(AddPartialProductTest, SumCoversTheRow) {
  struct Case {
    std::string total, row, sum;  // reversed digit texts
  };
  const Case cases[] = {
      {"", "005", "005"},                         // an unset total reads as empty
      {"005", "0000", "0050"}, {"9", "1", "01"},  // carry out appends "1"
      {"99", "19", "091"},     {"12", "0000", "1200"},
      {"123", "4", "5"},  // what lies beyond the row is not carried over
  };
  for (const Case& c : cases) {
    std::string total = c.total;
    const std::string row = c.row;
    internal::AddPartialProduct(total, row);
    EXPECT_EQ(total, c.sum) << c.total << " + " << c.row;
    EXPECT_EQ(row, c.row);
  }
}

// ---------------------------------------------------------------------------
// Multiply: result fields slot by slot.

struct ProductCase {
  // The arrays are compared element by element with the unset ones included, so a case fixes the
  // size of each result array as well as the digits in it.
  Operand first, second;
  Before before;
  std::string sign;
  DigitArray result_int, result_frac;
  std::string text;
};

// Runs each case on a new object. The fields are compared before Result is called, because Result
// can itself empty ResultSign when it renders a zero.
void CheckProductCases(const std::vector<ProductCase>& cases) {
  for (const ProductCase& c : cases) {
    SCOPED_TRACE(Describe(c.first, c.second, c.before));
    MathOperator calc;
    Prepare(calc, c.first, c.second, c.before);
    Fields& f = FieldsOf(calc);
    // An impossible time, so that a missing stamp shows: -1 would be below StartTime.
    f.EndTime = -1;
    const std::int32_t errors_before = f.LastErrNum;
    calc.Multiply();
    EXPECT_EQ(f.LastErrNum, errors_before);
    EXPECT_GE(f.EndTime, f.StartTime);
    EXPECT_EQ(f.ResultSign, c.sign);
    EXPECT_EQ(f.ResultInt, c.result_int);
    EXPECT_EQ(f.ResultFrac, c.result_frac);
    EXPECT_EQ(calc.Result(), c.text);
  }
}

constexpr Before kFresh = Before::kNothing;

// ResultInt has one element for each digit of both factors, and ResultFrac one more than the two
// scales together; what the product does not fill stays unset. For 12.5 x 0.4 the run is "0500"
// and the scales add up to 2, so "05" goes to the integer part and "00" to the fraction. Result
// then drops the leading zero but keeps the trailing ones: "+5.00".
TEST(MultiplyTest, PlacesTheTotalByTheScales) {
  CheckProductCases({
      {"12.5", "0.4", kFresh, "+", Arr({"0", "5", U, U, U}), Arr({"0", "0", U}), "+5.00"},
      {"-3", "7", kFresh, "-", Arr({"2", "1"}), Arr({U}), "-21"},
      {"99", "99", kFresh, "+", Arr({"9", "8", "0", "1"}), Arr({U}), "+9801"},
      {"123", "-456", kFresh, "-", Arr({"5", "6", "0", "8", "8", U}), Arr({U}), "-56088"},
      {"9.99", "9.9", kFresh, "+", Arr({"9", "8", U, U, U}), Arr({"9", "0", "1", U}), "+98.901"},
      {"0.5", "0.2", kFresh, "+", Arr({"0", U, U, U}), Arr({"1", "0", U}), "+.10"},
      {"-0.001", "-0.001", kFresh, "+", Arr({"0", U, U, U, U, U, U, U}),
       Arr({"0", "0", "0", "0", "0", "1", U}), "+.000001"},
      {"1.05", "20", kFresh, "+", Arr({"2", "1", U, U, U}), Arr({"0", "0", U}), "+21.00"},
  });
}

// With a zero factor no digit run is placed. If both scales are 0, the "0" goes to the first
// integer element. Otherwise the integer part stays unset and the "0" goes to the last fraction
// place, with empty texts before it: 0 x 0.25 has scale 2 and gives "", "0" and an unset element.
// The sign field still follows the sign rule, though a plain "0" is rendered without it.
TEST(MultiplyTest, ZeroShortcut) {
  CheckProductCases({
      {"0", "5", kFresh, "+", Arr({"0", U}), Arr({U}), "0"},
      {"-0", "5", kFresh, "-", Arr({"0", U}), Arr({U}), "0"},
      {"0", "-5", kFresh, "-", Arr({"0", U}), Arr({U}), "0"},
      {"0", "2.5", kFresh, "+", Arr({U, U, U}), Arr({"0", U}), "+.0"},
      {"0", "0.25", kFresh, "+", Arr({U, U, U, U}), Arr({"", "0", U}), "+.0"},
      {"-0.5", "0", kFresh, "-", Arr({U, U, U}), Arr({"0", U}), "-.0"},
      {"0.000", "123.45", kFresh, "+", Arr({U, U, U, U, U, U}), Arr({"", "0", U}), "+.0"},
  });
}

// Padding from an earlier operation shows in the product. Fresh, 1.5 x 2.125 is 15 x 2125 with
// scale 4, "+3.1875"; after Addtion it is 1500 x 2125 with scale 6, "+3.187500".
TEST(MultiplyTest, OperandsWidenedOrSignedByEarlierOperations) {
  CheckProductCases({
      {"1.5", "2.125", Before::kAddtion, "+", Arr({"3", U, U, U, U, U, U, U}),
       Arr({"1", "8", "7", "5", "0", "0", U}), "+3.187500"},
      {"1.5", "2.125", kFresh, "+", Arr({"3", U, U, U, U, U}), Arr({"1", "8", "7", "5", U}),
       "+3.1875"},
      {"0.5", "12", Before::kAddtion, "+", Arr({"0", "6", U, U}), Arr({"0", U}), "+6.0"},
      // Subtraction leaves SecondSign as intake gave it.
      {"3", "7", Before::kSubtraction, "+", Arr({"2", "1"}), Arr({U}), "+21"},
  });
}

// The zero factor settles the result before the other operand's empty cell is read as a digit, so
// no type mismatch arises. The minus comes from comparing the empty sign with "+" or "-".
TEST(MultiplyTest, NeverSetOperandTimesZeroIsZero) {
  CheckProductCases({
      {"0", kNeverSet, kFresh, "-", Arr({"0", U}), Arr({U}), "0"},
      {kNeverSet, "-0.000", kFresh, "-", Arr({"0", U}), Arr({U}), "0"},
  });
}

// ---------------------------------------------------------------------------
// Failures.

TEST(MultiplyFailureTest, NeverSetOperandFailsWithTypeMismatch) {
  struct Case {
    Operand first, second;
    std::string sign;
    DigitArray result_int, result_frac;
  };
  // Sign and array sizes are already set when the product meets the empty cell, which counts as
  // one digit: "-0.75" has three digits, hence four integer elements, all still unset.
  const Case cases[] = {
      {kNeverSet, kNeverSet, "+", Arr({U, U}), Arr({U})},
      {"12", kNeverSet, "-", Arr({U, U, U}), Arr({U})},
      {kNeverSet, "-0.75", "-", Arr({U, U, U, U}), Arr({U, U, U})},
      {kNeverSet, "0.25", "-", Arr({U, U, U, U}), Arr({U, U, U})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.first, c.second, Before::kNothing));
    MathOperator calc;
    Prepare(calc, c.first, c.second);
    Fields& f = FieldsOf(calc);
    f.StartTime = -1;
    f.EndTime = -1;
    calc.Multiply();
    EXPECT_EQ(calc.ErrNum(), 13);
    EXPECT_EQ(calc.ErrDescription(), "Type mismatch");
    EXPECT_EQ(f.ResultSign, c.sign);
    EXPECT_EQ(f.ResultInt, c.result_int);
    EXPECT_EQ(f.ResultFrac, c.result_frac);
    EXPECT_GE(f.StartTime, 0.0);
    EXPECT_EQ(f.EndTime, -1.0);
  }
}

// When flattening fails, Multiply stops there: the error record is the one
// flattening stored, the result fields are those of the previous product and
// EndTime is not stamped.
TEST(MultiplyFailureTest, FlatteningFailureEndsTheCall) {
  // With no allocation granted the first copy is refused and "2" stays in FirstDigits; with one
  // granted the first copy is done and the second refused.
  for (long granted : {0L, 1L}) {
    SCOPED_TRACE(std::to_string(granted) + " allocations granted");
    MathOperator calc;
    Prepare(calc, "-2", "3");
    calc.Multiply();
    ASSERT_EQ(calc.Result(), "-6");
    calc.FirstNum(Digits(20));
    calc.SecondNum(Digits(30));
    Fields& f = FieldsOf(calc);
    // Copied outside the guard's block, since copying the fields may itself allocate.
    const Fields before = f;
    f.EndTime = -1;
    {
      AllocationFailure failure(granted);  // refused in copying an integer part
      calc.Multiply();
    }
    EXPECT_EQ(f.LastErrNum, 7);
    EXPECT_EQ(f.LastErrDescription, "Out of memory");
    EXPECT_EQ(f.EndTime, -1.0);
    EXPECT_EQ(f.ResultSign, before.ResultSign);
    EXPECT_EQ(f.ResultInt, before.ResultInt);
    EXPECT_EQ(f.ResultFrac, before.ResultFrac);
    EXPECT_EQ(f.SecondDigits, Arr({"3"}));
    EXPECT_EQ(f.FirstDigits.Cells(), granted == 0 ? std::string("2") : Digits(20));
  }
}

// Grants one more allocation each round until a call gets through without a refusal, so each
// allocation in Multiply is refused once. The object is new in each round, as storage kept from an
// earlier one would hide allocations. At the end, runs equals the number of allocations a complete
// call makes.
TEST(MultiplyFailureTest, ExhaustedMemoryAnywhereIsRecorded) {
  const std::string first = Digits(20) + "." + Digits(20);
  const std::string second = "-" + Digits(30) + "." + Digits(10);
  long runs = 0;
  for (long n = 0;; ++n, ++runs) {
    SCOPED_TRACE(std::to_string(n) + " allocations granted");
    MathOperator calc;
    Prepare(calc, first, second);
    Fields& f = FieldsOf(calc);
    f.EndTime = -1;
    bool refused;
    {
      AllocationFailure failure(n);
      calc.Multiply();
      // Read while the guard still exists; it tells a refused round from the complete one that
      // ends the loop.
      refused = failure.Triggered();
    }
    if (!refused) {
      EXPECT_EQ(f.LastErrNum, 0);
      EXPECT_GE(f.EndTime, 0.0);
      break;
    }
    EXPECT_EQ(f.LastErrNum, 7);
    EXPECT_EQ(f.EndTime, -1.0);
  }
  // Flattening, sizing and the two buffers of the product; nothing per digit.
  EXPECT_LE(runs, 10);
}

// ---------------------------------------------------------------------------
// Agreement with bc.

TEST(MultiplyOracleTest, AgreesWithBc) {
  std::mt19937_64 rng(20240612);
  std::uniform_int_distribution<int> frac(0, 50), coin(0, 9);
  auto random_length = [&] { return RandomLength(rng, 2000); };
  struct Pair {
    std::string first, second;
  };
  std::vector<Pair> pairs;
  for (int k = 0; k < 300; ++k) {
    // About two operands in ten get no fraction, the others up to 50 places.
    std::string first = RandomOperand(rng, random_length(), coin(rng) < 2 ? 0 : frac(rng));
    std::string second = RandomOperand(rng, random_length(), coin(rng) < 2 ? 0 : frac(rng));
    // One pair in ten gets a zero as second factor, written either plainly or with a sign and a
    // fraction, so that the zero shortcut is met too.
    if (coin(rng) == 0) second = coin(rng) < 5 ? "0" : "-0.0";
    pairs.push_back({first, second});
  }
  std::vector<std::string> expressions;
  for (const Pair& p : pairs) expressions.push_back(BcOperand(p.first) + "*" + BcOperand(p.second));
  std::vector<std::string> answers = RunBc(expressions, 200);

  for (std::size_t k = 0; k < pairs.size(); ++k) {
    SCOPED_TRACE(pairs[k].first + " x " + pairs[k].second);
    MathOperator calc;
    Prepare(calc, pairs[k].first, pairs[k].second);
    calc.Multiply();
    ASSERT_EQ(calc.ErrNum(), 0);
    const Fields& f = FieldsOf(calc);
    // Valid only after Multiply, whose flattening sets both scales.
    const std::size_t scale = static_cast<std::size_t>(f.FirstScale + f.SecondScale);
    std::string text = calc.Result();
    std::size_t point = text.find('.');
    // Zero is checked apart because Result shortens it: whatever the scale, the text ends in ".0"
    // or is a bare "0", so counting fraction places would not fit.
    if (CanonicalNumber(answers[k]) == "0") {
      if (scale == 0) {
        EXPECT_EQ(text, "0");
      } else {
        EXPECT_EQ(text.substr(text.size() - 2), ".0") << text;
      }
      continue;
    }
    // Compared in canonical form, because Result writes a plus sign and keeps trailing zeros. The
    // exact number of fraction places, which that form hides, is checked separately below.
    EXPECT_EQ(CanonicalNumber(text), CanonicalNumber(answers[k]));
    if (scale == 0) {
      EXPECT_EQ(point, std::string::npos) << text;
    } else {
      // Has to stop the test on failure, since the next line calculates with the position.
      ASSERT_NE(point, std::string::npos) << text;
      EXPECT_EQ(text.size() - point - 1, scale) << text;
    }
  }
}

}  // namespace
}  // namespace corvelanth::testing
