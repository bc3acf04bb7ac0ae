// Result: joining the result fields into text.
#include <gtest/gtest.h>

#include <random>

#include "corvelanth/math_operator.h"
#include "filter/mod_filter.h"
#include "support/fields_util.h"

namespace corvelanth::testing {
namespace {

// sign_after is what ResultSign holds once Result has run: rendering can change that field, while
// both arrays must stay as they were.
struct ResultCase {
  std::string sign;
  DigitArray int_part;
  DigitArray frac_part;
  std::string text;
  std::string sign_after;
};

class ResultTableTest : public ::testing::TestWithParam<ResultCase> {};

// The fields are written directly, without intake or an operation, so that combinations no
// calculation need produce can be rendered too.
TEST_P(ResultTableTest, JoinsTheFields) {
  const ResultCase& c = GetParam();
  MathOperator calc;
  Fields& f = FieldsOf(calc);
  f.ResultSign = c.sign;
  f.ResultInt = c.int_part;
  f.ResultFrac = c.frac_part;
  EXPECT_EQ(calc.Result(), c.text);
  EXPECT_EQ(f.ResultSign, c.sign_after);
  EXPECT_EQ(f.ResultInt, c.int_part);
  EXPECT_EQ(f.ResultFrac, c.frac_part);
  EXPECT_EQ(calc.Result(), c.text);  // a second call renders the same
}

// The integer elements are joined and their leading zeros dropped, so "0" with "5" gives "+.5". A
// fraction of exactly one "0" is left out, whereas "0", "0" is shown as ".00", and so is a "0"
// followed by an unset element, as ".0". A single "0" on both sides renders as "0" and empties the
// sign; two integer zeros do not count as that case and leave the bare "+".
INSTANTIATE_TEST_SUITE_P(
    Fields, ResultTableTest,
    ::testing::Values(ResultCase{"-", Arr({"1", "2"}), Arr({"5"}), "-12.5", "-"},
                      ResultCase{"+", Arr({"1", "2"}), Arr({"0"}), "+12", "+"},
                      ResultCase{"+", Arr({"0"}), Arr({"5"}), "+.5", "+"},
                      ResultCase{"-", Arr({"0"}), Arr({"0", "5"}), "-.05", "-"},
                      ResultCase{"+", Arr({"0"}), Arr({"0"}), "0", ""},
                      ResultCase{"+", Arr({"1"}), Arr({"0", "0"}), "+1.00", "+"},
                      ResultCase{"+", Arr({"0", "0", "7"}), Arr({"0"}), "+7", "+"},
                      ResultCase{"+", Arr({U, "1", "2"}), Arr({"0"}), "+12", "+"},
                      ResultCase{"+", Arr({"0", "0"}), Arr({"0"}), "+", "+"},
                      ResultCase{"", Arr({"0", U, U}), Arr({"0", U}), ".0", ""},
                      ResultCase{"", Arr({"0", U}), Arr({"0"}), "0", ""},
                      ResultCase{"", Arr({"E"}), Arr({U}), "E", ""},
                      // A new object: one empty text, "0" and no sign.
                      ResultCase{"", Arr({""}), Arr({"0"}), "", ""},
                      // Element 0 unset or empty never shows a lone fraction.
                      ResultCase{"+", Arr({"3"}), Arr({U}), "+3", "+"},
                      ResultCase{"+", Arr({"3"}), Arr({""}), "+3", "+"},
                      ResultCase{"+", Arr({"3"}), Arr({"", "0", U}), "+3.0", "+"},
                      // No integer elements at all contributes nothing.
                      ResultCase{"-", Arr({}), Arr({"2"}), "-.2", "-"}));

// Unset elements and empty texts contribute nothing wherever they stand, in
// arrays long enough to be read a word of cells at a time.
TEST(ResultTest, CellsWithoutTextAnywhereAreSkipped) {
  // Each cell is unset or empty one time in four each, and a digit otherwise. The digits run from
  // 1 to 9, so no leading zero is trimmed and the expected text is simply the digits in order.
  // Lengths from 1 to 40 put the gaps at varying places within a word and in the remainder after
  // the last whole one.
  std::mt19937 rng(17);
  for (std::size_t n = 1; n <= 40; ++n) {
    for (int trial = 0; trial < 20; ++trial) {
      std::string int_cells, frac_cells, expected = "-";
      for (std::size_t i = 0; i < n; ++i) {
        int kind = static_cast<int>(rng() % 4);
        char digit = static_cast<char>('1' + rng() % 9);
        int_cells += kind == 0 ? DigitArray::kUnset : kind == 1 ? DigitArray::kEmpty : digit;
        if (kind >= 2) expected += digit;
      }
      expected += '.';
      for (std::size_t i = 0; i < n; ++i) {
        int kind = static_cast<int>(rng() % 4);
        char digit = static_cast<char>('1' + rng() % 9);
        frac_cells += kind == 0 ? DigitArray::kUnset : kind == 1 ? DigitArray::kEmpty : digit;
        if (kind >= 2) expected += digit;
      }
      frac_cells += '7';  // the fraction is shown
      expected += '7';
      MathOperator calc;
      Fields& f = FieldsOf(calc);
      f.ResultSign = "-";
      f.ResultInt = DigitArray::FromCells(int_cells);
      f.ResultFrac = DigitArray::FromCells(frac_cells);
      EXPECT_EQ(calc.Result(), expected)
          << f.ResultInt.Describe() << " " << f.ResultFrac.Describe();
    }
  }
}

// Reading the first element of a fraction that has none raises error 9, and Result passes it to
// the caller instead of storing it.
TEST(ResultTest, FractionWithoutElementsFailsWithNineToTheCaller) {
  MathOperator calc;
  calc.FirstNum("");  // 9 in the record
  calc.FirstNum("1");
  Fields& f = FieldsOf(calc);
  // The record gets a number other than 9, so that a failure stored by Result would be visible as
  // a change.
  f.LastErrNum = 13;
  f.LastErrDescription = "Type mismatch";
  f.ResultInt = Arr({"4"});
  f.ResultFrac = Arr({});
  // Kept to show that the failed call does not touch the time stamp either.
  double end_before = f.EndTime;
  try {
    (void)calc.Result();
    ADD_FAILURE() << "Result did not fail";
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), 9);
    EXPECT_EQ(e.Description(), "Subscript out of range");
  }
  EXPECT_EQ(calc.ErrNum(), 13);
  EXPECT_EQ(calc.ErrDescription(), "Type mismatch");
  EXPECT_EQ(f.EndTime, end_before);
}

// Trimming stops at the first character that is not "0", the point included, and a text of zeros
// only becomes empty. No last zero is spared, so a caller that wants "0" shown has to handle that
// itself.
TEST(TrimLeadingZerosTest, RemovesEveryLeadingZero) {
  EXPECT_EQ(ModFilter::TrimLeadingZeros("0.5"), ".5");
  EXPECT_EQ(ModFilter::TrimLeadingZeros("000"), "");
  EXPECT_EQ(ModFilter::TrimLeadingZeros("0070"), "70");
  EXPECT_EQ(ModFilter::TrimLeadingZeros(""), "");
}

}  // namespace
}  // namespace corvelanth::testing
