// The public helpers beside the class (ClearError, FirstNumValue,
// SecondNumValue), through the public header only.
#include <gtest/gtest.h>

#include <string>

#include "corvelanth/math_operator.h"

namespace corvelanth::testing {
namespace {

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
