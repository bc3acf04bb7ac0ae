// The class as a C++ value (moves, noexcept) and the public helpers beside
// it (ClearError, FirstNumValue, SecondNumValue).
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "corvelanth/math_operator.h"
#include "support/alloc_failure.h"
#include "support/fields_util.h"

namespace corvelanth::testing {
namespace {

static_assert(std::is_nothrow_move_constructible_v<MathOperator>);
static_assert(std::is_nothrow_move_assignable_v<MathOperator>);
static_assert(std::is_nothrow_destructible_v<MathOperator>);
static_assert(noexcept(std::declval<const MathOperator&>().ErrNum()));
static_assert(noexcept(std::declval<const MathOperator&>().ExpeledTime()));
static_assert(noexcept(ClearError(std::declval<MathOperator&>())));
static_assert(noexcept(SetMessageBoxSink(nullptr)));

// What a sequence of calls shows, one text per call.
std::vector<std::string> CallsOn(MathOperator& calc) {
  std::vector<std::string> seen;
  seen.push_back(std::to_string(calc.ErrNum()));
  seen.push_back(calc.ErrDescription());
  seen.push_back(calc.ExpeledTime() == 0 ? "no time" : "a time");
  seen.push_back(calc.Result());
  seen.push_back(FirstNumValue(calc));
  seen.push_back(calc.Addtion() ? "True" : "False");  // 13 on a new object
  seen.push_back(std::to_string(calc.ErrNum()) + " " + calc.ErrDescription());
  calc.FirstNum("12.5");
  calc.SecondNum("-0.25");
  seen.push_back(calc.Subtraction() ? "True" : "False");
  seen.push_back(calc.Result());
  calc.Multiply();
  seen.push_back(calc.Result());
  calc.Division();
  seen.push_back(calc.Result());
  return seen;
}

// An object with operands, a result and a failure in its record.
MathOperator Used() {
  MathOperator calc;
  calc.FirstNum("7");
  calc.SecondNum("");  // error 9
  calc.SecondNum("2");
  calc.Division();
  return calc;
}

void ExpectUsedState(const MathOperator& calc) {
  EXPECT_EQ(FirstNumValue(calc), "7");
  EXPECT_EQ(SecondNumValue(calc), "2");
  EXPECT_EQ(calc.ErrNum(), 9);
  EXPECT_EQ(MathOperator(calc).Result(), "+3.5");
}

TEST(MoveTest, ConstructionTakesTheStateAndLeavesANewObject) {
  MathOperator a = Used();
  const internal::Fields* state = &FieldsOf(a);
  MathOperator b(std::move(a));
  EXPECT_EQ(&FieldsOf(b), state) << "the state moves, it is not copied";
  ExpectUsedState(b);
  MathOperator fresh;
  EXPECT_EQ(CallsOn(a), CallsOn(fresh));
}

TEST(MoveTest, AssignmentTakesTheStateAndLeavesANewObject) {
  MathOperator a = Used();
  MathOperator b;
  b.FirstNum("1");
  b = std::move(a);
  ExpectUsedState(b);
  MathOperator fresh;
  EXPECT_EQ(CallsOn(a), CallsOn(fresh));
  // A moved-from object takes a state again and gives it on.
  a = Used();
  ExpectUsedState(a);
}

TEST(MoveTest, SelfMoveKeepsTheState) {
  MathOperator a = Used();
  MathOperator& same = a;
  a = std::move(same);
  ExpectUsedState(a);
}

TEST(MoveTest, CopiesOfAMovedFromObjectAreNewObjects) {
  MathOperator a = Used();
  MathOperator b(std::move(a));
  MathOperator copy(a);
  MathOperator assigned = Used();
  assigned = a;
  MathOperator fresh1, fresh2;
  EXPECT_EQ(CallsOn(copy), CallsOn(fresh1));
  EXPECT_EQ(CallsOn(assigned), CallsOn(fresh2));
  // And a copy assigned onto a moved-from object is the whole source.
  a = b;
  ExpectUsedState(a);
  ExpectUsedState(b);
}

TEST(MoveTest, AVectorGrowsByMoving) {
  std::vector<MathOperator> calcs;
  calcs.push_back(Used());
  const internal::Fields* state = &FieldsOf(calcs[0]);
  for (int i = 0; i < 40; ++i) calcs.emplace_back();
  EXPECT_EQ(&FieldsOf(calcs[0]), state);
  ExpectUsedState(calcs[0]);
}

TEST(MoveTest, AMovedFromObjectMakesItsStateOnFirstUse) {
  MathOperator a = Used();
  MathOperator b(std::move(a));
  // Reading a moved-from object allocates nothing and cannot fail.
  {
    AllocationFailure no_memory(0);
    EXPECT_EQ(a.ErrNum(), 0);
    EXPECT_EQ(a.ExpeledTime(), 0.0);
    ClearError(a);
    EXPECT_FALSE(no_memory.Triggered());
  }
  // Its first call that needs the state makes one; without memory that
  // throws, as the constructor does, and the object stays new.
  {
    AllocationFailure no_memory(0);
    EXPECT_THROW(a.FirstNum("5"), std::bad_alloc);
  }
  EXPECT_EQ(FirstNumValue(a), "");
  a.FirstNum("5");
  EXPECT_EQ(FirstNumValue(a), "5");
}

TEST(ClearErrorTest, ClearsTheRecordSoThatARepeatedFailureShows) {
  MathOperator calc;
  calc.FirstNum("");  // error 9
  ASSERT_EQ(calc.ErrNum(), 9);
  ClearError(calc);
  EXPECT_EQ(calc.ErrNum(), 0);
  EXPECT_EQ(calc.ErrDescription(), "");
  calc.FirstNum("1");
  EXPECT_EQ(calc.ErrNum(), 0) << "a call that succeeds writes no number";
  calc.FirstNum("   ");  // the same failure again
  EXPECT_EQ(calc.ErrNum(), 9);
  EXPECT_EQ(calc.ErrDescription(), "Subscript out of range");
}

TEST(ClearErrorTest, LeavesOperandsAndResult) {
  MathOperator calc;
  calc.FirstNum("2");
  calc.SecondNum("3");
  ASSERT_TRUE(calc.Addtion());
  ClearError(calc);
  EXPECT_EQ(calc.Result(), "+5");
  EXPECT_EQ(FirstNumValue(calc), "2");
}

struct ValueCase {
  const char* text;
  const char* value;
};

class OperandValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(OperandValueTest, FirstAndSecondAsRead) {
  const ValueCase& c = GetParam();
  MathOperator calc;
  calc.FirstNum(c.text);
  calc.SecondNum(std::string("  ") + c.text + " ");
  EXPECT_EQ(FirstNumValue(calc), c.value);
  EXPECT_EQ(SecondNumValue(calc), c.value);
}

INSTANTIATE_TEST_SUITE_P(Texts, OperandValueTest,
                         ::testing::Values(ValueCase{"5", "5"}, ValueCase{"1e5", "15"},
                                           ValueCase{"-abc", "-0"}, ValueCase{"+1.50", "1.5"},
                                           ValueCase{"-007.0100", "-7.01"},
                                           ValueCase{"1,234.5", "1234.5"}, ValueCase{".5", "0.5"},
                                           ValueCase{"5.", "5"}));

TEST(OperandValueTest, NewObjectAndFailedIntake) {
  MathOperator calc;
  EXPECT_EQ(FirstNumValue(calc), "");
  EXPECT_EQ(SecondNumValue(calc), "");
  calc.SecondNum("12");
  calc.SecondNum("");  // refused: the operand stays as it was
  EXPECT_EQ(calc.ErrNum(), 9);
  EXPECT_EQ(SecondNumValue(calc), "12");
}

}  // namespace
}  // namespace corvelanth::testing
