// SharedDigits: long arrays shared and short ones copied, changes made on a
// copy of one's own, refused allocations leaving the fields as they were;
// the flattened operands sharing the operand fields of whole numbers, and
// Division's dividend and divisor sharing the flattened operands.
#include "base/shared_digits.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <string_view>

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
  EXPECT_TRUE(f.FirstDigits.SharesWith(f.FirstInt));
  EXPECT_TRUE(f.SecondDigits.SharesWith(f.SecondInt));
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

// Long whole operands after a product: the flattened operands hold the
// operand fields' storage. Each change of an operand field afterwards gives
// the field digits of its own and leaves the flattened operands (and so a
// division's working fields) as the product left them; with any allocation
// refused, each field holds either its old value or its new one and the
// flattened operands are untouched.
class SharedOperandsTest : public ::testing::Test {
 protected:
  static void NoBox(std::string_view) {}
  void SetUp() override { previous_sink_ = SetMessageBoxSink(&NoBox); }
  void TearDown() override { SetMessageBoxSink(previous_sink_); }

  // 2K fours times K threes, K = kShareMinElements.
  static const std::string& First() {
    static const std::string text(2 * kShareMinElements, '4');
    return text;
  }
  static const std::string& Second() {
    static const std::string text(kShareMinElements, '3');
    return text;
  }
  static MathOperator AfterProduct() {
    MathOperator calc;
    calc.FirstNum(First());
    calc.SecondNum(Second());
    calc.Multiply();
    return calc;
  }

 private:
  MessageBoxSink previous_sink_ = nullptr;
};

TEST_F(SharedOperandsTest, ChangesAfterSharingMakeCopiesOfTheirOwn) {
  struct Case {
    const char* name;
    std::function<void(MathOperator&)> change;
    std::string first_int, second_int, first_frac, second_frac;
  };
  const std::string widened = std::string(kShareMinElements, '0') + Second();
  const std::string second_text = "-" + First() + ".25";  // made before any refusal
  const Case cases[] = {
      {"FirstNum", [](MathOperator& c) { c.FirstNum("98765432109876543210.5"); },
       "98765432109876543210", Second(), "5", "0"},
      {"SecondNum", [&](MathOperator& c) { c.SecondNum(second_text); }, First(), First(), "0",
       "25"},
      // Alignment widens the second integer part, which is shared.
      {"Addtion", [](MathOperator& c) { c.Addtion(); }, First(), widened, "0", "0"},
      {"Subtraction", [](MathOperator& c) { c.Subtraction(); }, First(), widened, "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MathOperator calc = AfterProduct();
    ASSERT_EQ(calc.ErrNum(), 0);
    const std::string product = calc.Result();
    {
      const internal::Fields& f = FieldsOf(calc);
      ASSERT_TRUE(f.FirstDigits.SharesWith(f.FirstInt));
      ASSERT_TRUE(f.SecondDigits.SharesWith(f.SecondInt));
    }
    const long runs = ForEachAllocationFailure(
        [&] { c.change(calc); },
        [&](long, bool refused) {
          const internal::Fields& f = FieldsOf(calc);
          EXPECT_EQ(f.FirstDigits.Cells(), First());
          EXPECT_EQ(f.SecondDigits.Cells(), Second());
          auto old_or_new = [&](const SharedDigits& field, std::string_view before,
                                std::string_view after) {
            return field.Cells() == (refused ? field.Cells() : after) &&
                   (field.Cells() == before || field.Cells() == after);
          };
          EXPECT_TRUE(old_or_new(f.FirstInt, First(), c.first_int));
          EXPECT_TRUE(old_or_new(f.SecondInt, Second(), c.second_int));
          EXPECT_TRUE(old_or_new(f.FirstFrac, "0", c.first_frac));
          EXPECT_TRUE(old_or_new(f.SecondFrac, "0", c.second_frac));
          EXPECT_EQ(refused, calc.ErrNum() == 7);
          calc = AfterProduct();
        });
    EXPECT_GT(runs, 1);  // the change allocates: its new digits
    // Done without a failure, the operands give what unshared ones give.
    c.change(calc);
    MathOperator plain;
    plain.FirstNum(FirstNumValue(calc));
    plain.SecondNum(SecondNumValue(calc));
    plain.Multiply();
    calc.Multiply();
    EXPECT_EQ(calc.Result(), plain.Result());
    calc = AfterProduct();
    EXPECT_EQ(calc.Result(), product);
  }
}

// Only long whole operands share: a short one is copied, as before, and one
// with a fraction is flattened into digits of its own.
TEST_F(SharedOperandsTest, OnlyLongWholeOperandsShare) {
  struct Case {
    std::string text;
    bool shared;
  };
  const Case cases[] = {
      {std::string(kShareMinElements - 1, '6'), false},
      {std::string(kShareMinElements, '6'), true},
      {std::string(kShareMinElements, '6') + ".000", true},
      {std::string(kShareMinElements, '6') + ".5", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    for (bool product : {true, false}) {
      MathOperator calc;
      calc.FirstNum(c.text);
      calc.SecondNum("7");
      product ? calc.Multiply() : calc.Division();
      ASSERT_EQ(calc.ErrNum(), 0);
      const internal::Fields& f = FieldsOf(calc);
      EXPECT_EQ(f.FirstDigits.SharesWith(f.FirstInt), c.shared);
      EXPECT_EQ(f.FirstInt.Cells(), c.text.substr(0, c.text.find('.')));
      EXPECT_FALSE(f.SecondDigits.SharesWith(f.SecondInt));
    }
  }
}

TEST_F(SharedOperandsTest, ObjectCopiesShareAndStayApart) {
  MathOperator calc = AfterProduct();
  const std::string product = calc.Result();
  MathOperator copy = calc;
  EXPECT_TRUE(FieldsOf(copy).FirstInt.SharesWith(FieldsOf(calc).FirstInt));
  EXPECT_TRUE(FieldsOf(copy).FirstDigits.SharesWith(FieldsOf(calc).FirstInt));
  calc.Addtion();  // widens the original's second operand
  calc.FirstNum("2");
  EXPECT_EQ(calc.Result(),
            "+" + std::string(kShareMinElements, '4') + std::string(kShareMinElements, '7'));
  const internal::Fields& f = FieldsOf(copy);
  EXPECT_EQ(f.FirstInt.Cells(), First());
  EXPECT_EQ(f.SecondInt.Cells(), Second());
  EXPECT_EQ(f.SecondDigits.Cells(), Second());
  EXPECT_EQ(copy.Result(), product);
  copy.Multiply();
  EXPECT_EQ(copy.Result(), product);
}

}  // namespace
}  // namespace corvelanth::testing
