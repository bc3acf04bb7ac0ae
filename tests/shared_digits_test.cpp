// SharedDigits: long arrays shared and short ones copied, changes made on a
// copy of one's own, refused allocations leaving the fields as they were;
// and Division's dividend and divisor sharing the flattened operands.
#include "base/shared_digits.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "corvelanth/math_operator.h"
#include "support/alloc_failure.h"
#include "support/fields_util.h"

namespace corvelanth::testing {
namespace {

using internal::kShareMinElements;
using internal::SharedDigits;

DigitArray Repeated(std::size_t n, char digit) {
  return DigitArray::FromDigits(std::string(n, digit));
}

TEST(SharedDigitsTest, LongArraysSharedShortOnesCopied) {
  for (std::size_t n : {std::size_t{1}, kShareMinElements - 1, kShareMinElements}) {
    SCOPED_TRACE(n);
    SharedDigits source(Repeated(n, '7'));
    SharedDigits field(Repeated(3, '1'));
    field.ShareFrom(source);
    EXPECT_EQ(field, Repeated(n, '7'));
    EXPECT_EQ(source, Repeated(n, '7'));
    EXPECT_EQ(field.SharesWith(source), n >= kShareMinElements);
    // A copy of the struct holding them shares as they do.
    const SharedDigits copy = field;
    EXPECT_EQ(copy.SharesWith(source), n >= kShareMinElements);
  }
}

TEST(SharedDigitsTest, ChangesTouchOnlyTheFieldChanged) {
  SharedDigits source(Repeated(kShareMinElements, '5'));
  SharedDigits field;
  field.ShareFrom(source);
  field.Mutable().Cells().append("0");
  EXPECT_FALSE(field.SharesWith(source));
  EXPECT_EQ(field.Cells(), std::string(kShareMinElements, '5') + "0");
  EXPECT_EQ(source, Repeated(kShareMinElements, '5'));
  // Assigning to the source leaves the field's digits alone, and so does
  // assigning to a field that shares.
  SharedDigits other;
  other.ShareFrom(source);
  source.Assign("12");
  EXPECT_EQ(source, DigitArray::FromDigits("12"));
  EXPECT_EQ(other, Repeated(kShareMinElements, '5'));
  other = DigitArray::FromDigits("3");
  EXPECT_EQ(other, DigitArray::FromDigits("3"));
}

// Every allocation refused in turn: a failed ShareFrom, Mutable or Assign
// leaves both fields as they were.
TEST(SharedDigitsTest, RefusedAllocationsLeaveTheFieldsAsTheyWere) {
  const DigitArray long_run = Repeated(kShareMinElements + 10, '9');
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    SharedDigits source(long_run);
    SharedDigits field(Repeated(2, '4'));
    if (step > 0) field.ShareFrom(source);
    const DigitArray field_before = field;
    ForEachAllocationFailure(
        [&] {
          try {
            if (step == 0) field.ShareFrom(source);
            if (step == 1) field.Mutable().Cells().push_back('1');
            if (step == 2) field.Assign(std::string(kShareMinElements * 2, '2'));
          } catch (const std::bad_alloc&) {
          }
        },
        [&](long, bool refused) {
          EXPECT_EQ(source, long_run);
          if (refused) {
            EXPECT_EQ(field, field_before);
          } else if (step == 0) {
            EXPECT_TRUE(field.SharesWith(source));
          }
          field = field_before;
          if (step > 0) field.ShareFrom(source);
        });
  }
}

// A long whole-number division keeps one copy of each operand's digits for
// the flattened operand and the division's dividend or divisor; fractions
// (the divisor scaled by zeros) and leading zeros give arrays of their own.
TEST(SharedDigitsTest, DivisionSharesTheFlattenedOperands) {
  const std::string a(2 * kShareMinElements, '8');
  const std::string b(kShareMinElements, '3');
  MathOperator calc;
  calc.FirstNum(a);
  calc.SecondNum(b);
  calc.Division();
  ASSERT_EQ(calc.ErrNum(), 0);
  const internal::Fields& f = FieldsOf(calc);
  EXPECT_TRUE(f.DividendDigits.SharesWith(f.FirstDigits));
  EXPECT_TRUE(f.DivisorDigits.SharesWith(f.SecondDigits));
  EXPECT_EQ(f.DividendDigits.Cells(), a);
  EXPECT_EQ(f.DivisorDigits.Cells(), b);

  calc.FirstNum("0." + a);
  calc.SecondNum(b);
  calc.Division();
  ASSERT_EQ(calc.ErrNum(), 0);
  EXPECT_FALSE(f.DividendDigits.SharesWith(f.FirstDigits));
  EXPECT_FALSE(f.DivisorDigits.SharesWith(f.SecondDigits));
  EXPECT_EQ(f.FirstDigits.Cells(), "0" + a);
  EXPECT_EQ(f.DividendDigits.Cells(), a);
  EXPECT_EQ(f.DivisorDigits.Cells(), b + std::string(a.size(), '0'));

  // A copy of the object shares with it and is not changed by its next call.
  MathOperator copy = calc;
  calc.FirstNum("1");
  calc.Division();
  EXPECT_EQ(FieldsOf(copy).DividendDigits.Cells(), a);
  EXPECT_EQ(FieldsOf(copy).FirstDigits.Cells(), "0" + a);
  EXPECT_EQ(FieldsOf(calc).FirstDigits.Cells(), "1");
}

}  // namespace
}  // namespace corvelanth::testing
