// The calculator object: construction, the error record, timing and About.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>

#include "base/clock.h"
#include "corvelanth/math_operator.h"
#include "support/fields_util.h"

namespace corvelanth::testing {
namespace {

// Result comes last because it is a timed call and would stamp the clock before ExpeledTime is
// read.
TEST(MathOperatorTest, NewObjectReportsNothing) {
  MathOperator calc;
  EXPECT_EQ(calc.ErrNum(), 0);
  EXPECT_EQ(calc.ErrDescription(), "");
  EXPECT_EQ(calc.ExpeledTime(), 0.0);
  EXPECT_EQ(calc.Result(), "");
}

// Each digit array starts with one element, an empty string for the integer parts and "0" for the
// fractions, rather than with none.
TEST(MathOperatorTest, ConstructionFields) {
  MathOperator calc;
  const Fields& f = FieldsOf(calc);
  EXPECT_EQ(f.FirstInt, Arr({""}));
  EXPECT_EQ(f.SecondInt, Arr({""}));
  EXPECT_EQ(f.ResultInt, Arr({""}));
  EXPECT_EQ(f.FirstFrac, Arr({"0"}));
  EXPECT_EQ(f.SecondFrac, Arr({"0"}));
  EXPECT_EQ(f.ResultFrac, Arr({"0"}));
  EXPECT_EQ(f.FirstSign, "");
  EXPECT_EQ(f.SecondSign, "");
  EXPECT_EQ(f.ResultSign, "");
  EXPECT_EQ(f.DigitTable, "0123456789");
  EXPECT_EQ(f.Carry, 0);
}

// A copy takes the error record along but shares no digits: setting its operand to 5 leaves the
// original's FirstInt as constructed.
TEST(MathOperatorTest, ObjectsAreIndependent) {
  MathOperator a, b;
  a.FirstNum("");
  EXPECT_EQ(a.ErrNum(), 9);
  EXPECT_EQ(b.ErrNum(), 0);
  MathOperator copy(a);
  EXPECT_EQ(copy.ErrNum(), 9);
  copy.FirstNum("5");
  EXPECT_EQ(FieldsOf(a).FirstInt, Arr({""}));
}

// Blank input fails with error 9, and the later successful calls do not clear the record.
TEST(MathOperatorTest, FailureStaysInRecordAfterSuccesses) {
  MathOperator calc;
  calc.FirstNum("   ");
  calc.FirstNum("12");
  calc.SecondNum("3");
  (void)calc.Result();
  EXPECT_EQ(calc.ErrNum(), 9);
  EXPECT_EQ(calc.ErrDescription(), "Subscript out of range");
}

TEST(MathOperatorTest, AboutIsFixedAndChangesNothing) {
  MathOperator calc;
  calc.FirstNum("");
  // A copy, not a reference like the one taken afterwards; two references would compare the fields
  // with themselves.
  Fields before = FieldsOf(calc);
  std::string about = calc.About();
  EXPECT_EQ(calc.About(), about);
  EXPECT_NE(about.find("Corvelanth"), std::string::npos);
  EXPECT_NE(about.find("0.2 beta"), std::string::npos);
  EXPECT_NE(about.find("Copyright"), std::string::npos);
  EXPECT_EQ(about.back(), '!');
  std::size_t pairs = 0;
  // Stepping by two moves past the pair just found. Three pairs make four lines.
  for (std::size_t i = 0; (i = about.find("\r\n", i)) != std::string::npos; i += 2) ++pairs;
  EXPECT_EQ(pairs, 3u);
  const Fields& after = FieldsOf(calc);
  EXPECT_EQ(after.StartTime, before.StartTime);
  EXPECT_EQ(after.EndTime, before.EndTime);
  EXPECT_EQ(after.LastErrNum, before.LastErrNum);
}

// A clock that hands out the readings it is given, in order.
class ScriptedClock {
 public:
  // The clock source is a plain function without an object, so the script lives in static members
  // and only one ScriptedClock can be in use at a time. The readings are in place before the
  // source is switched.
  explicit ScriptedClock(std::vector<double> readings) {
    readings_ = std::move(readings);
    next_ = 0;
    previous_ = internal::SetClockSource(&Read);
  }
  // Puts the earlier source back, so later tests do not read this script.
  ~ScriptedClock() { internal::SetClockSource(previous_); }

 private:
  // Once the script runs out, further readings are 0.0.
  static double Read() { return next_ < readings_.size() ? readings_[next_++] : 0.0; }
  static inline std::vector<double> readings_;
  static inline std::size_t next_;
  internal::ClockSource previous_;
};

TEST(TimingTest, ExpeledTimeFollowsTheLastTimedCall) {
  MathOperator calc;
  ScriptedClock clock({100.0, 100.25, 200.0, 200.5});
  calc.FirstNum("1");
  EXPECT_DOUBLE_EQ(calc.ExpeledTime(), 0.25);
  (void)calc.Result();
  EXPECT_DOUBLE_EQ(calc.ExpeledTime(), 0.5);
}

// The failing call takes only its start reading, 20.0, and the end stays at 10.5 from the call
// before: 10.5 - 20.0 is -9.5.
TEST(TimingTest, FailedCallLeavesEndTimeSoDurationIsNegative) {
  MathOperator calc;
  ScriptedClock clock({10.0, 10.5, 20.0});
  calc.FirstNum("1");
  calc.SecondNum("");
  EXPECT_DOUBLE_EQ(FieldsOf(calc).EndTime, 10.5);
  EXPECT_DOUBLE_EQ(calc.ExpeledTime(), -9.5);
}

// No day is added back: 0.1 - 86399.9 is -86399.8.
TEST(TimingTest, CallAcrossMidnightIsNegative) {
  MathOperator calc;
  ScriptedClock clock({86399.9, 0.1});
  calc.FirstNum("1");
  EXPECT_DOUBLE_EQ(calc.ExpeledTime(), -86399.8);
}

// The difference of 0.00000000004 is less than half a unit in the tenth place, so it rounds to
// zero.
TEST(TimingTest, ExpeledTimeRoundsToTenPlaces) {
  MathOperator calc;
  ScriptedClock clock({1.0, 1.00000000004});
  calc.FirstNum("1");
  EXPECT_DOUBLE_EQ(calc.ExpeledTime(), 0.0);
}

// Seconds since local midnight from the standard library alone.
double IndependentSecondsSinceMidnight() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // Measured from the same instant as t, so the whole seconds and the fraction belong together.
  double fraction = duration<double>(now - system_clock::from_time_t(t)).count();
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec + fraction;
}

// Brackets each reading between two independent ones, with 50 microseconds of tolerance on either
// side, and also requires that readings never go back.
TEST(TimingTest, SystemClockAgreesWithLocalTimeAndAdvances) {
  // Long enough for the clock to calibrate and extrapolate several times.
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(60);
  double previous = internal::SystemClockReading();
  long readings = 0;
  while (std::chrono::steady_clock::now() < until) {
    double before = IndependentSecondsSinceMidnight();
    double reading = internal::SystemClockReading();
    double after = IndependentSecondsSinceMidnight();
    // The seconds restart at midnight, so the bracket would be upside down.
    if (after < before) continue;  // midnight passed
    EXPECT_GE(reading, before - 50e-6);
    EXPECT_LE(reading, after + 50e-6);
    EXPECT_GE(reading, previous);
    previous = reading;
    ++readings;
  }
  // Guards against a loop that passes because it compared hardly anything.
  EXPECT_GT(readings, 100);
}

TEST(TimingTest, SystemClockIsSecondsSinceMidnight) {
  double a = internal::SystemClockReading();
  double b = internal::SystemClockReading();
  EXPECT_GE(a, 0.0);
  EXPECT_LT(a, 86400.0 + 3600.0);
  EXPECT_TRUE(b >= a || a - b > 80000.0);  // monotone except across midnight
}

}  // namespace
}  // namespace corvelanth::testing
