// Addition and subtraction: widening, alignment, the signed dispatcher, the
// magnitude comparison, the column algorithms, their failures, and agreement
// with bc.
#include "addsub/addsub.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// An operand text, or nullopt for an operand that is never set.
using Operand = std::optional<std::string>;
constexpr std::nullopt_t kNeverSet = std::nullopt;

// An operand of nullopt never reaches its setter, so that side keeps the state of a new
// MathOperator; the never-set cases depend on this difference from an empty or zero text.
void SetOperands(MathOperator& calc, const Operand& first, const Operand& second) {
  if (first) calc.FirstNum(*first);
  if (second) calc.SecondNum(*second);
}

// Each code other than kOperationAdd runs Subtraction, so the cases must hold one of the two
// codes.
bool RunOperation(MathOperator& calc, std::uint8_t operation) {
  return operation == internal::kOperationAdd ? calc.Addtion() : calc.Subtraction();
}

const char* Name(std::uint8_t operation) {
  return operation == internal::kOperationAdd ? "Addtion" : "Subtraction";
}

// A string of `count` digits, none of them zero.
std::string Digits(std::size_t count, char first = '1') {
  // The string is filled with sevens and its first character then replaced, so Digits(4) is "1777"
  // and Digits(3, '9') is "977". The count must be at least 1, since s[0] of an empty string is
  // its terminator.
  std::string s(count, '7');
  s[0] = first;
  return s;
}

// ---------------------------------------------------------------------------
// PadLeft and PadRight, and WidenLeft and WidenRight in place.

TEST(PadTest, WidenToTheLastIndex) {
  // The target is a last index, not a length: widening {"4", "2"} to last index 4 gives five
  // cells. An empty array widened to 1 becomes two zeros.
  struct Case {
    DigitArray digits;
    std::int32_t last_index;
    DigitArray left, right;
  };
  const Case cases[] = {
      {Arr({"4", "2"}), 4, Arr({"0", "0", "0", "4", "2"}), Arr({"4", "2", "0", "0", "0"})},
      {Arr({"7"}), 1, Arr({"0", "7"}), Arr({"7", "0"})},
      // The empty text of a never-set integer part moves like a digit.
      {Arr({""}), 2, Arr({"0", "0", ""}), Arr({"", "0", "0"})},
      {Arr({}), 1, Arr({"0", "0"}), Arr({"0", "0"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits.Describe() + " to " + std::to_string(c.last_index));
    // The Pad functions return a new array and must leave their argument alone, which the copy
    // checks; the Widen functions change their argument, so each gets a fresh copy of the digits.
    DigitArray copy = c.digits;
    EXPECT_EQ(ModFilter::PadLeft(c.digits, c.last_index), c.left);
    EXPECT_EQ(ModFilter::PadRight(c.digits, c.last_index), c.right);
    EXPECT_EQ(c.digits, copy);
    DigitArray left = c.digits, right = c.digits;
    ModFilter::WidenLeft(left, c.last_index);
    ModFilter::WidenRight(right, c.last_index);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(right, c.right);
  }
}

TEST(PadTest, LongArrayKeepsEveryDigitInOrder) {
  // Nineteen digits widened to last index 21 make 22 cells, hence the three zeros.
  DigitArray digits = DigitArray::FromDigits("1234567890123456789");
  EXPECT_EQ(ModFilter::PadLeft(digits, 21).Cells(), "000" + digits.Cells());
  EXPECT_EQ(ModFilter::PadRight(digits, 21).Cells(), digits.Cells() + "000");
  // In place, in storage already large enough and in storage that is not.
  for (std::size_t room : {22u, 19u}) {
    DigitArray left = digits, right = digits;
    left.Reserve(room);
    // Room for 22 cells holds the widened array, room for 19 just the present digits. Widening to
    // the left in the same storage moves the digits three places over an overlapping range, where
    // copying in the wrong direction would overwrite digits not yet moved.
    right.Reserve(room);
    ModFilter::WidenLeft(left, 21);
    ModFilter::WidenRight(right, 21);
    EXPECT_EQ(left.Cells(), "000" + digits.Cells()) << room;
    EXPECT_EQ(right.Cells(), digits.Cells() + "000") << room;
  }
}

// ---------------------------------------------------------------------------
// AlignOperands.

TEST(AlignTest, WidensTheNarrowerOfEachPair) {
  // Integer parts grow at the front and fractions at the back, so no value changes. For 12 and
  // 3.75 the second integer part becomes 03, and the missing fraction of 12, held as a single
  // zero, becomes 00.
  struct Case {
    std::string first, second;
    DigitArray first_int, second_int, first_frac, second_frac;
  };
  const Case cases[] = {
      {"12", "3.75", Arr({"1", "2"}), Arr({"0", "3"}), Arr({"0", "0"}), Arr({"7", "5"})},
      {"0.001", "250", Arr({"0", "0", "0"}), Arr({"2", "5", "0"}), Arr({"0", "0", "1"}),
       Arr({"0", "0", "0"})},
      {"45.6", "78.9", Arr({"4", "5"}), Arr({"7", "8"}), Arr({"6"}), Arr({"9"})},
      {"7", "1234", Arr({"0", "0", "0", "7"}), Arr({"1", "2", "3", "4"}), Arr({"0"}), Arr({"0"})},
      {"-1.5", "+22.125", Arr({"0", "1"}), Arr({"2", "2"}), Arr({"5", "0", "0"}),
       Arr({"1", "2", "5"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first + " and " + c.second);
    MathOperator calc;
    SetOperands(calc, c.first, c.second);
    Fields& f = FieldsOf(calc);
    ASSERT_TRUE(internal::AlignOperands(f));
    EXPECT_EQ(f.FirstInt, c.first_int);
    EXPECT_EQ(f.SecondInt, c.second_int);
    EXPECT_EQ(f.FirstFrac, c.first_frac);
    EXPECT_EQ(f.SecondFrac, c.second_frac);
    // Aligning again changes nothing.
    ASSERT_TRUE(internal::AlignOperands(f));
    EXPECT_EQ(f.FirstInt, c.first_int);
    EXPECT_EQ(f.SecondFrac, c.second_frac);
  }
}

TEST(AlignTest, NeverSetOperandIsWidenedLikeDigits) {
  MathOperator calc;
  calc.FirstNum("12.25");
  Fields& f = FieldsOf(calc);
  ASSERT_TRUE(internal::AlignOperands(f));
  // The never-set integer part is one empty cell, which stays last behind the new zero. Alignment
  // accepts it; the failure comes only when a column has to read that cell as a digit.
  EXPECT_EQ(f.SecondInt, Arr({"0", ""}));
  EXPECT_EQ(f.SecondFrac, Arr({"0", "0"}));
}

// Arrays long enough to live on the heap: widening them must allocate, and
// aligned ones must not be rebuilt.
TEST(AlignTest, AlignedOperandsAreNotRebuilt) {
  MathOperator calc;
  // Each operand is the wider one in one part, so the addition has to widen SecondInt from 20 to
  // 40 cells and FirstFrac from 30 to 50. After that both pairs are aligned.
  calc.FirstNum(Digits(40) + "." + Digits(30));
  calc.SecondNum(Digits(20) + "." + Digits(50));
  ASSERT_TRUE(calc.Addtion());
  Fields& f = FieldsOf(calc);
  bool aligned, allocated;
  {
    // The argument is the number of allocations granted, so 0 refuses the very first one. The
    // block ends the refusal before the expectations run, because those may allocate for
    // themselves.
    AllocationFailure no_allocation(0);
    aligned = internal::AlignOperands(f);
    allocated = no_allocation.Triggered();
  }
  EXPECT_TRUE(aligned);
  EXPECT_FALSE(allocated);
}

TEST(AlignTest, FailureWhileWideningFractionsKeepsIntegersAligned) {
  MathOperator calc;
  // Against the single digits of 5.5, both parts of the second operand need widening: the integer
  // part to 40 cells and the fraction to 30, one allocation each.
  calc.FirstNum(Digits(40) + "." + Digits(30));
  calc.SecondNum("5.5");
  Fields& f = FieldsOf(calc);
  bool aligned;
  {
    AllocationFailure failure(1);  // the integer widening succeeds, the fraction one not
    aligned = internal::AlignOperands(f);
  }
  EXPECT_FALSE(aligned);
  EXPECT_EQ(f.LastErrNum, 7);
  EXPECT_EQ(f.LastErrDescription, "Out of memory");
  // A failure does not roll back what was already done: SecondInt has its 40 cells while
  // SecondFrac still has one. The fields are then aligned in one pair only.
  EXPECT_EQ(f.SecondInt.Cells(), std::string(39, '0') + "5");
  EXPECT_EQ(f.SecondFrac, Arr({"5"}));
}

// ---------------------------------------------------------------------------
// CompareMagnitudes on aligned fields.

TEST(CompareMagnitudesTest, FirstDifferingDigitDecides) {
  // Both arrays of each pair have equal length, as AlignOperands leaves them. In the first case 1
  // against 0 settles the order at once, and the larger fraction of the second operand has no say.
  struct Case {
    DigitArray first_int, second_int, first_frac, second_frac;
    std::uint8_t code;
  };
  const Case cases[] = {
      {Arr({"1", "0"}), Arr({"0", "2"}), Arr({"0"}), Arr({"5"}), internal::kFirstIsLarger},
      {Arr({"2"}), Arr({"7"}), Arr({"0"}), Arr({"0"}), internal::kSecondIsLarger},
      {Arr({"1"}), Arr({"1"}), Arr({"5", "0"}), Arr({"2", "5"}), internal::kFirstIsLarger},
      {Arr({"1"}), Arr({"1"}), Arr({"2", "4"}), Arr({"2", "5"}), internal::kSecondIsLarger},
      {Arr({"4", "2"}), Arr({"4", "2"}), Arr({"0", "1"}), Arr({"0", "1"}),
       internal::kMagnitudesEqual},
      // The empty text sorts before every digit.
      {Arr({""}), Arr({"0"}), Arr({"0"}), Arr({"0"}), internal::kSecondIsLarger},
      {Arr({""}), Arr({""}), Arr({"0"}), Arr({"0"}), internal::kMagnitudesEqual},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_int.Describe() + c.first_frac.Describe() + " vs " +
                 c.second_int.Describe() + c.second_frac.Describe());
    MathOperator calc;
    Fields& f = FieldsOf(calc);
    // The cells are assigned directly, without the setters or AlignOperands, so that
    // CompareMagnitudes is tested alone and on exactly these cells.
    f.FirstInt = c.first_int;
    f.SecondInt = c.second_int;
    f.FirstFrac = c.first_frac;
    f.SecondFrac = c.second_frac;
    EXPECT_EQ(internal::CompareMagnitudes(f), c.code);
    EXPECT_EQ(f.LastErrNum, 0);
  }
}

TEST(CompareMagnitudesTest, NarrowerSecondOperandIsACaughtFailure) {
  MathOperator calc;
  Fields& f = FieldsOf(calc);
  // The first digits are equal, so the comparison has to go on to index 1, which SecondInt does
  // not have. The failure shows as a return code and an error record, not as an exception leaving
  // the call.
  f.FirstInt = Arr({"1", "2"});
  f.SecondInt = Arr({"1"});
  EXPECT_EQ(internal::CompareMagnitudes(f), internal::kComparisonFailed);
  EXPECT_EQ(f.LastErrNum, 9);
}

// ---------------------------------------------------------------------------
// Addtion and Subtraction: result fields slot by slot.

struct ResultCase {
  // In these cases result_int has one cell more than the aligned integer part, at the front, for a
  // last carry; result_frac has the aligned fraction width. The text leaves out leading integer
  // zeros and a fraction that is a single zero, but shows a wider zero fraction, as in "+10.00".
  std::string first, second;
  std::uint8_t operation;
  std::string sign;
  DigitArray result_int, result_frac;
  std::string text;
};

void CheckResultCases(const std::vector<ResultCase>& cases) {
  for (const ResultCase& c : cases) {
    SCOPED_TRACE(c.first + " " + Name(c.operation) + " " + c.second);
    MathOperator calc;
    SetOperands(calc, c.first, c.second);
    Fields& f = FieldsOf(calc);
    // Taken before the call, because Subtraction works with the opposite second sign and must have
    // put the old one back by the time it returns.
    std::string second_sign = f.SecondSign;
    // A failed assertion returns from this helper only: the remaining cases of the list are
    // skipped, and the calling test goes on.
    ASSERT_TRUE(RunOperation(calc, c.operation));
    EXPECT_EQ(f.ResultSign, c.sign);
    EXPECT_EQ(f.ResultInt, c.result_int);
    EXPECT_EQ(f.ResultFrac, c.result_frac);
    EXPECT_EQ(f.SecondSign, second_sign);
    EXPECT_EQ(calc.Result(), c.text);
  }
}

constexpr std::uint8_t kAdd = internal::kOperationAdd;
constexpr std::uint8_t kSub = internal::kOperationSubtract;

TEST(AddSubTest, SignsAndComparisonChooseTheWork) {
  // Subtraction first turns the second sign round. So 3 - -4 has two equal signs and adds to +7,
  // while 2 - 7 has unequal signs, takes 2 from the larger 7 and keeps the turned sign, giving -5.
  // For -0 - 0 both signs become "-": ResultSign is "-", yet the text is a bare "0".
  CheckResultCases({
      {"12.5", "-0.25", kAdd, "+", Arr({U, "1", "2"}), Arr({"2", "5"}), "+12.25"},
      {"-3", "-4", kAdd, "-", Arr({U, "7"}), Arr({"0"}), "-7"},
      {"3", "-4", kSub, "+", Arr({U, "7"}), Arr({"0"}), "+7"},
      {"2", "7", kSub, "-", Arr({U, "5"}), Arr({"0"}), "-5"},
      {"-7", "2", kAdd, "-", Arr({U, "5"}), Arr({"0"}), "-5"},
      {"-2", "-7", kSub, "+", Arr({U, "5"}), Arr({"0"}), "+5"},
      {"10", "-2.5", kAdd, "+", Arr({U, "0", "7"}), Arr({"5"}), "+7.5"},
      {"1.5", "-1.25", kAdd, "+", Arr({U, "0"}), Arr({"2", "5"}), "+.25"},
      {"0", "0", kAdd, "+", Arr({U, "0"}), Arr({"0"}), "0"},
      {"-0", "0", kSub, "-", Arr({U, "0"}), Arr({"0"}), "0"},
  });
}

TEST(AddSubTest, EqualMagnitudesGiveTheZeroResult) {
  // Unequal signs with equal magnitudes run no columns: the sign is empty and only the first cell
  // of each result array is written. That differs from 0 + 0 above, where the signs agree and the
  // columns do run.
  CheckResultCases({
      {"5", "-5", kAdd, "", Arr({"0", U}), Arr({"0"}), "0"},
      {"1.25", "-1.25", kAdd, "", Arr({"0", U}), Arr({"0", U}), ".0"},
      {"-31.4", "-31.4", kSub, "", Arr({"0", U, U}), Arr({"0"}), "0"},
      {"0", "-0", kAdd, "", Arr({"0", U}), Arr({"0"}), "0"},
  });
}

TEST(AddSubTest, ColumnAdditionCarries) {
  // In 999 + 1 each column gives 10, so the carry travels to the front cell, which becomes "1". In
  // 2 + 3 no carry is left and the front cell stays unassigned. In 0.5 + 0.5 the carry crosses
  // from the fraction into the integer part.
  CheckResultCases({
      {"999", "1", kAdd, "+", Arr({"1", "0", "0", "0"}), Arr({"0"}), "+1000"},
      {"0.5", "0.5", kAdd, "+", Arr({U, "1"}), Arr({"0"}), "+1"},
      {"9.99", "0.01", kAdd, "+", Arr({"1", "0"}), Arr({"0", "0"}), "+10.00"},
      {"12.5", "7.25", kAdd, "+", Arr({U, "1", "9"}), Arr({"7", "5"}), "+19.75"},
      {"1.25", "1.75", kAdd, "+", Arr({U, "3"}), Arr({"0", "0"}), "+3.00"},
      {"2", "3", kAdd, "+", Arr({U, "5"}), Arr({"0"}), "+5"},
      {"-0.6", "-0.7", kAdd, "-", Arr({U, "1"}), Arr({"3"}), "-1.3"},
  });
}

TEST(AddSubTest, ColumnSubtractionBorrows) {
  // The smaller magnitude is always taken from the larger, so no borrow is left at the end and the
  // front cell stays unassigned. In 1000 - 0.001 the borrow passes through three fraction and
  // three integer zeros, each becoming 9, and uses up the leading 1.
  CheckResultCases({
      {"100", "99", kSub, "+", Arr({U, "0", "0", "1"}), Arr({"0"}), "+1"},
      {"10", "2.5", kSub, "+", Arr({U, "0", "7"}), Arr({"5"}), "+7.5"},
      {"1.5", "1.25", kSub, "+", Arr({U, "0"}), Arr({"2", "5"}), "+.25"},
      {"5.75", "0.75", kSub, "+", Arr({U, "5"}), Arr({"0", "0"}), "+5.00"},
      {"100.01", "99.99", kSub, "+", Arr({U, "0", "0", "0"}), Arr({"0", "2"}), "+.02"},
      {"99.99", "100.01", kSub, "-", Arr({U, "0", "0", "0"}), Arr({"0", "2"}), "-.02"},
      {"1000", "0.001", kSub, "+", Arr({U, "0", "9", "9", "9"}), Arr({"9", "9", "9"}), "+999.999"},
  });
}

// Subtraction negates the second sign for its own call only.
TEST(AddSubTest, RepeatedCallsKeepTheSecondSign) {
  struct Case {
    std::string first, second;
    std::vector<std::uint8_t> calls;
    std::vector<std::string> results;
  };
  // Were the turned sign kept after a call, the second 9 - 4 would turn it back and add, giving
  // +13 instead of +5.
  const Case cases[] = {
      {"9", "4", {kSub, kSub, kAdd}, {"+5", "+5", "+13"}},
      {"3", "-4", {kSub, kAdd, kSub}, {"+7", "-1", "+7"}},
      {"1.5", "2.125", {kAdd, kSub, kAdd}, {"+3.625", "-.625", "+3.625"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first + " and " + c.second);
    MathOperator calc;
    SetOperands(calc, c.first, c.second);
    std::string second_sign = FieldsOf(calc).SecondSign;
    for (std::size_t i = 0; i < c.calls.size(); ++i) {
      SCOPED_TRACE(std::to_string(i) + ": " + Name(c.calls[i]));
      ASSERT_TRUE(RunOperation(calc, c.calls[i]));
      EXPECT_EQ(calc.Result(), c.results[i]);
      EXPECT_EQ(FieldsOf(calc).SecondSign, second_sign);
    }
  }
}

TEST(AddSubTest, FreshObjectSubtractionGivesTheZeroResult) {
  MathOperator calc;
  Fields& f = FieldsOf(calc);
  // Two never-set operands count as equal magnitudes, so no column reads their empty cells and the
  // call succeeds. Addtion on the same kind of object does read them and fails with 13.
  ASSERT_TRUE(calc.Subtraction());
  EXPECT_EQ(f.ResultSign, "");
  EXPECT_EQ(f.ResultInt, Arr({"0", U}));
  EXPECT_EQ(f.ResultFrac, Arr({"0"}));
  EXPECT_EQ(f.SecondSign, "");
  EXPECT_EQ(f.LastErrNum, 0);
  EXPECT_EQ(calc.Result(), "0");
}

// ---------------------------------------------------------------------------
// Failures: a digit slot that is not a digit, and exhausted memory.

TEST(AddSubFailureTest, NeverSetOperandFailsInTheFirstIntegerColumn) {
  struct Case {
    Operand first, second;
    std::uint8_t operation;
    std::string sign;
    DigitArray result_int, result_frac;
  };
  // Columns run from the right, fractions first, so the fraction result is complete when the units
  // column meets the empty cell, and no integer cell has been written. The sign is already placed
  // by then.
  const Case cases[] = {
      {kNeverSet, kNeverSet, kAdd, "", Arr({U, U}), Arr({"0"})},
      {"1.25", kNeverSet, kAdd, "+", Arr({U, U}), Arr({"2", "5"})},
      {"1.25", kNeverSet, kSub, "+", Arr({U, U}), Arr({"2", "5"})},
      {"19.5", kNeverSet, kAdd, "+", Arr({U, U, U}), Arr({"5"})},
      {kNeverSet, "-3.75", kAdd, "-", Arr({U, U}), Arr({"7", "5"})},
      {kNeverSet, "-3", kSub, "+", Arr({U, U}), Arr({"0"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first.value_or("(never set)") + " " + Name(c.operation) + " " +
                 c.second.value_or("(never set)"));
    MathOperator calc;
    SetOperands(calc, c.first, c.second);
    Fields& f = FieldsOf(calc);
    // No stamped time is negative, so -1 marks a field as untouched. A failing operation stamps
    // StartTime but must leave EndTime at -1.
    f.StartTime = -1;
    f.EndTime = -1;
    EXPECT_FALSE(RunOperation(calc, c.operation));
    EXPECT_EQ(calc.ErrNum(), 13);
    EXPECT_EQ(calc.ErrDescription(), "Type mismatch");
    EXPECT_EQ(f.ResultSign, c.sign);
    EXPECT_EQ(f.ResultInt, c.result_int);
    EXPECT_EQ(f.ResultFrac, c.result_frac);
    EXPECT_EQ(f.Carry, 0);
    EXPECT_GE(f.StartTime, 0.0);
    EXPECT_EQ(f.EndTime, -1.0);
  }
}

// A column that fails leaves in Carry the carry (or borrow) it received from
// the columns to its right.
TEST(AddSubFailureTest, FailingColumnKeepsTheCarryItReceived) {
  struct Case {
    std::uint8_t operation;
    std::string second_int;  // raw cells: "\x01" is the empty text
    DigitArray result_int, result_frac;
    int carry;
  };
  // In the first case 5 + 7 writes 2 and carries 1 into the column that fails. In the second, 5 -
  // 7 writes 8 and borrows 1. In the third, the units column takes that carry, 1 + 4 + 1 = 6, and
  // passes on 0 to the column holding "x".
  const Case cases[] = {
      {kAdd, "\x01", Arr({U, U}), Arr({"2"}), 1},     // 1.5 + (never set).7
      {kSub, "\x01", Arr({U, U}), Arr({"8"}), 1},     // 1.5 - (never set).7
      {kAdd, "x4", Arr({U, U, "6"}), Arr({"2"}), 0},  // the carry of 5 + 7 used up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Name(c.operation)) + " " + c.second_int);
    MathOperator calc;
    SetOperands(calc, "1.5", "+0.7");
    Fields& f = FieldsOf(calc);
    // The integer cells are replaced after the operand is set, which keeps its sign and fraction.
    // FromCells takes one character for each cell, so "x4" is two cells and FirstInt gets widened
    // to match.
    f.SecondInt = DigitArray::FromCells(c.second_int);
    EXPECT_FALSE(RunOperation(calc, c.operation));
    EXPECT_EQ(calc.ErrNum(), 13);
    EXPECT_EQ(f.ResultInt, c.result_int);
    EXPECT_EQ(f.ResultFrac, c.result_frac);
    EXPECT_EQ(f.Carry, c.carry);
  }
}

TEST(AddSubFailureTest, SuccessLeavesTheErrorRecordAndStampsBothTimes) {
  MathOperator calc;
  // Adding on a fresh object fails on purpose, to put 13 into the error record before the call
  // under test.
  ASSERT_FALSE(calc.Addtion());
  calc.FirstNum("1");
  calc.SecondNum("2");
  Fields& f = FieldsOf(calc);
  f.StartTime = -1;
  f.EndTime = -1;
  ASSERT_TRUE(calc.Subtraction());
  EXPECT_GE(f.StartTime, 0.0);
  EXPECT_GE(f.EndTime, f.StartTime);
  // The earlier 13 is still there after a successful call. Whether an operation worked is
  // therefore told by its return value, not by ErrNum.
  EXPECT_EQ(calc.ErrNum(), 13);
}

// Every allocation of an operation on heap-sized operands of different
// shapes (widening each pair, sizing both result arrays) is refused in turn.
TEST(AddSubFailureTest, ExhaustedMemoryIsRecordedAndEndTimeKept) {
  const std::string first = Digits(40) + "." + Digits(30);
  // The second operand is negative and smaller in magnitude, as it has 20 integer digits against
  // 40. Addtion thus runs the column subtraction and Subtraction the column addition, so both ways
  // are tested with refused memory.
  const std::string second = std::string(1, '-').append(Digits(20, '9')) + "." + Digits(50);
  for (std::uint8_t operation : {kAdd, kSub}) {
    long runs = 0;
    // Round n grants n allocations and refuses the next. The loop ends at the first round in which
    // nothing is refused, so runs ends as the number of allocations the operation makes.
    for (long n = 0;; ++n, ++runs) {
      SCOPED_TRACE(std::string(Name(operation)) + " with " + std::to_string(n) +
                   " allocations granted");
      // Each round needs a new object: operands already widened by an earlier round would ask for
      // fewer allocations and spoil the count.
      MathOperator calc;
      SetOperands(calc, first, second);
      Fields& f = FieldsOf(calc);
      f.EndTime = -1;
      bool ok, refused;
      {
        AllocationFailure failure(n);
        ok = RunOperation(calc, operation);
        refused = failure.Triggered();
      }
      if (!refused) {
        EXPECT_TRUE(ok);
        EXPECT_EQ(f.LastErrNum, 0);
        break;
      }
      EXPECT_FALSE(ok);
      EXPECT_EQ(f.LastErrNum, 7);
      EXPECT_EQ(f.LastErrDescription, "Out of memory");
      EXPECT_EQ(f.EndTime, -1.0);
    }
    // Two widenings and two result arrays; nothing is allocated per digit.
    EXPECT_EQ(runs, 4);
  }
}

// ---------------------------------------------------------------------------
// Agreement with bc.

// The Result text expected for a zero sum or difference: the zero result
// keeps the aligned fraction width, so it shows ".0" when that is above one.
std::string ZeroResultText(std::size_t aligned_width) { return aligned_width > 1 ? ".0" : "0"; }

TEST(AddSubOracleTest, AgreesWithBc) {
  // The fixed seed makes the same pairs come up on each run with a given standard library, so a
  // mismatch can be reproduced.
  std::mt19937_64 rng(20240611);
  std::uniform_int_distribution<int> frac(0, 50), coin(0, 3);
  auto random_length = [&] { return RandomLength(rng, 2000); };
  struct Pair {
    std::string first, second;
  };
  std::vector<Pair> pairs;
  for (int k = 0; k < 300; ++k) {
    std::string first = RandomOperand(rng, random_length(), frac(rng));
    std::string second;
    // About one pair in four derives its second operand from the first. Independent random
    // operands would rarely be equal or differ only deep in their digits.
    if (coin(rng) == 0) {
      // Same shape, one digit changed or none: deep comparisons and zeros.
      second = first;
      // The position may fall on the sign or the point; the text is then left as it is. A chosen
      // digit goes up by one, with 9 becoming 0.
      std::size_t at = std::uniform_int_distribution<std::size_t>(0, second.size() - 1)(rng);
      if (second[at] >= '0' && second[at] <= '9' && coin(rng) != 0) {
        second[at] = static_cast<char>('0' + (second[at] - '0' + 1) % 10);
      }
      // About half of these copies get the opposite sign. With unchanged digits, an opposite sign
      // makes the sum zero and an equal sign makes the difference zero, so both operations meet
      // the zero result.
      if (second[0] == '-') {
        if (coin(rng) < 2) second.erase(0, 1);
      } else if (coin(rng) < 2) {
        second.insert(0, 1, '-');
      }
    } else {
      second = RandomOperand(rng, random_length(), frac(rng));
    }
    pairs.push_back({first, second});
  }
  std::vector<std::string> expressions;
  for (const Pair& p : pairs) {
    // Each pair adds two expressions, sum then difference, so the answers for pair k are at 2k and
    // 2k + 1.
    expressions.push_back(BcOperand(p.first) + "+" + BcOperand(p.second));
    expressions.push_back(BcOperand(p.first) + "-" + BcOperand(p.second));
  }
  std::vector<std::string> answers = RunBc(expressions, 0);

  int zeros = 0;
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    SCOPED_TRACE(pairs[k].first + " and " + pairs[k].second);
    MathOperator calc;
    SetOperands(calc, pairs[k].first, pairs[k].second);
    // The sum, then the difference on the same (now aligned) operands.
    for (std::uint8_t operation : {kAdd, kSub}) {
      SCOPED_TRACE(Name(operation));
      ASSERT_TRUE(RunOperation(calc, operation));
      std::string text = calc.Result();
      const std::string& expected = answers[2 * k + (operation == kSub ? 1 : 0)];
      // Read after the operation, when alignment has given both fractions the same width, so
      // FirstFrac stands for either.
      std::size_t aligned_width = FieldsOf(calc).FirstFrac.size();
      if (CanonicalNumber(expected) == "0") {
        ++zeros;
        // Zero is compared as exact text, since the canonical form would hide the difference
        // between "0" and ".0".
        EXPECT_EQ(text, ZeroResultText(aligned_width));
        continue;
      }
      // Both sides are brought to canonical form because bc writes no plus sign; the sign and
      // fraction width of the text are checked separately below.
      EXPECT_EQ(CanonicalNumber(text), CanonicalNumber(expected));
      ASSERT_TRUE(text[0] == '+' || text[0] == '-') << text;
      std::size_t point = text.find('.');
      if (point != std::string::npos) {
        // Result keeps trailing zeros, so the digits after the point must number exactly the
        // aligned width. A text without a point is right only for width 1, where the single
        // fraction digit is zero.
        EXPECT_EQ(text.size() - point - 1, aligned_width) << text;
      } else {
        EXPECT_EQ(aligned_width, 1u) << text;
      }
    }
  }
  // Makes sure the zero branch was reached at least once; otherwise its expectation could go
  // unchecked without notice.
  EXPECT_GT(zeros, 0);
}

}  // namespace
}  // namespace corvelanth::testing
