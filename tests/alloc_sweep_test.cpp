// The allocation-failure sweep: every public member of MathOperator, called
// from a set of representative states, with its 1st, 2nd, 3rd, ... allocation
// refused in turn until the call runs to its end without a refusal.
//
// Each run starts from a new object brought into the state with allocation
// working; only the member under test runs with the countdown armed. After a
// refusal the run checks the member's failure contract (the guarded members
// record 7 and return their failure value, the unguarded ones throw 7 and
// leave the record alone), that no operand lost digits, that the object
// answers a full calculation correctly once memory is back, and that
// destroying it gives back every block it took. The run without a refusal
// must match the same call on an object that never saw the countdown.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <map>
#include <new>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "corvelanth/math_operator.h"
#include "support/alloc_failure.h"
#include "support/fields_util.h"

namespace corvelanth::testing {
namespace {

// ---------------------------------------------------------------------------
// Operands. Built at start-up, so that no run sees their storage come or go.

// `count` random digits, the first not "0".
std::string DigitRun(std::mt19937_64& rng, int count) {
  std::uniform_int_distribution<int> digit(0, 9);
  std::string run;
  for (int i = 0; i < count; ++i) {
    int d = digit(rng);
    if (i == 0 && d == 0) d = 7;
    run.push_back(static_cast<char>('0' + d));
  }
  return run;
}

std::mt19937_64 operand_rng(20261222);
// An operand text of the given numbers of digits; the fraction ends in a
// digit other than "0".
std::string OperandText(std::string_view sign, int int_digits, int frac_digits) {
  return std::string(sign) + DigitRun(operand_rng, int_digits) + "." +
         DigitRun(operand_rng, frac_digits - 1) + "3";
}
// A few hundred digits: their products and quotients run the word kernels,
// the divisor long enough for the recursive division.
const std::string kLongFirst = OperandText("-", 300, 41);
const std::string kLongSecond = OperandText("", 240, 160);
// Products of these run Karatsuba, of the next the transform. Alignment
// widens the second operand's integer part and the first one's fraction for
// the long operands, the other two for these.
const std::string kKaratsubaFirst = OperandText("", 1300, 50);
const std::string kKaratsubaSecond = OperandText("-", 1500, 30);
const std::string kTransformFirst = OperandText("-", 30000, 20);
const std::string kTransformSecond = OperandText("-", 29000, 10);
// The texts the intake members read under the countdown: long enough that
// both filters allocate, signed otherwise than the states' operands.
const std::string kNewFirst =
    "  +" + DigitRun(operand_rng, 220) + "." + DigitRun(operand_rng, 110) + "100  ";
const std::string kNewSecond =
    " -00" + DigitRun(operand_rng, 150) + "." + DigitRun(operand_rng, 60);

// The calculation every object must get right after a failure: products of
// this size run the word product, the quotient ends early.
constexpr std::string_view kCheckFirst = "-98765432109876543210.123456789";
constexpr std::string_view kCheckSecond = "0.390625";
struct CheckAnswer {
  const char* operation;
  std::string_view text;
};
constexpr std::array<CheckAnswer, 4> kCheckAnswers{{
    {"Addtion", "-98765432109876543209.732831789"},
    {"Subtraction", "-98765432109876543210.514081789"},
    {"Multiply", "-38580246917920524691.454475308203125"},
    {"Division", "-252839506201283950617.91604937984"},
}};

void RunOperation(MathOperator& calc, std::string_view operation) {
  if (operation == "Addtion") {
    calc.Addtion();
  } else if (operation == "Subtraction") {
    calc.Subtraction();
  } else if (operation == "Multiply") {
    calc.Multiply();
  } else {
    calc.Division();
  }
}

// ---------------------------------------------------------------------------
// The states a member is called from.

struct State {
  const char* name;
  void (*prepare)(MathOperator&);
};

void SetShort(MathOperator& c) {
  c.FirstNum("-2.375");  // products of 4 x 3 digits stay with the schoolbook
  c.SecondNum("31.5");
}
void SetLong(MathOperator& c) {
  c.FirstNum(kLongFirst);
  c.SecondNum(kLongSecond);
}

const State kStates[] = {
    {"fresh", [](MathOperator&) {}},
    {"short", SetShort},
    {"long", SetLong},
    {"Karatsuba size",
     [](MathOperator& c) {
       c.FirstNum(kKaratsubaFirst);
       c.SecondNum(kKaratsubaSecond);
     }},
    {"transform size",
     [](MathOperator& c) {
       c.FirstNum(kTransformFirst);
       c.SecondNum(kTransformSecond);
     }},
    {"short+Addtion",
     [](MathOperator& c) {
       SetShort(c);
       c.Addtion();
     }},
    {"short+Subtraction",
     [](MathOperator& c) {
       SetShort(c);
       c.Subtraction();
     }},
    {"short+Multiply",
     [](MathOperator& c) {
       SetShort(c);
       c.Multiply();
     }},
    {"short+Division",
     [](MathOperator& c) {
       SetShort(c);
       c.Division();
     }},
    {"long+Addtion",
     [](MathOperator& c) {
       SetLong(c);
       c.Addtion();
     }},
    {"long+Subtraction",
     [](MathOperator& c) {
       SetLong(c);
       c.Subtraction();
     }},
    {"long+Multiply",
     [](MathOperator& c) {
       SetLong(c);
       c.Multiply();
     }},
    {"long+Division",
     [](MathOperator& c) {
       SetLong(c);
       c.Division();
     }},
    // The zero results: "E" and no sign, and a difference of zero.
    {"long by zero+Division",
     [](MathOperator& c) {
       c.FirstNum(kLongFirst);
       c.SecondNum("-0.000");
       c.Division();
     }},
    {"long equal+Subtraction",
     [](MathOperator& c) {
       c.FirstNum(kLongSecond);
       c.SecondNum(kLongSecond);
       c.Subtraction();
     }},
    // Refused with 9, whose description is too long for a string's own
    // buffer: ErrDescription then allocates.
    {"long+refused FirstNum",
     [](MathOperator& c) {
       SetLong(c);
       c.FirstNum("   ");
     }},
    // Refused with 13: the second operand was never set, so the working
    // arrays hold a cell that is no digit and Division takes the digit steps.
    {"first only+Multiply",
     [](MathOperator& c) {
       c.FirstNum(kLongFirst);
       c.Multiply();
     }},
};

// ---------------------------------------------------------------------------
// The members under test.

// What a call gave: its value, or the failure it threw (held without a copy,
// so that taking it needs no memory). An object the call makes or assigns to
// lives in `other`.
struct Outcome {
  std::exception_ptr failure;
  std::string text;
  double number = 0;
  std::optional<MathOperator> other;
};

enum class Kind {
  kIntake,     // guarded, no result; its filters show the message box
  kBoolean,    // guarded, false on failure
  kNoResult,   // guarded, no result
  kUnguarded,  // throws corvelanth::Error to the caller, record untouched
  kObject,     // construction, copy, assignment: std::bad_alloc to the caller
};

struct Member {
  const char* name;
  Kind kind;
  void (*call)(MathOperator&, Outcome&);
  int operand = 0;           // intake: 1 or 2
  const char* sign = "";     // intake: the sign its text gives
  bool clock_value = false;  // the value depends on clock readings
  // Made ready before the call, with allocation working.
  void (*setup)(Outcome&) = nullptr;
  // The call does not depend on the state: swept from a new object only.
  bool fresh_only = false;
};

// The object assigned to: other operands, a result and a failure of its own.
void SetupTarget(Outcome& o) {
  o.other.emplace();
  o.other->FirstNum("-0.0009");
  o.other->SecondNum("4");
  o.other->Division();
  o.other->FirstNum("");
}

const Member kMembers[] = {
    {"FirstNum", Kind::kIntake, [](MathOperator& c, Outcome&) { c.FirstNum(kNewFirst); }, 1, "+"},
    {"SecondNum", Kind::kIntake, [](MathOperator& c, Outcome&) { c.SecondNum(kNewSecond); }, 2,
     "-"},
    {"Addtion", Kind::kBoolean, [](MathOperator& c, Outcome& o) { o.number = c.Addtion(); }},
    {"Subtraction", Kind::kBoolean,
     [](MathOperator& c, Outcome& o) { o.number = c.Subtraction(); }},
    {"Multiply", Kind::kNoResult, [](MathOperator& c, Outcome&) { c.Multiply(); }},
    {"Division", Kind::kNoResult, [](MathOperator& c, Outcome&) { c.Division(); }},
    // The operations of the second interface, on the Decimal type: Compare
    // gives 0 on failure, as Addtion gives false.
    {"Compare", Kind::kBoolean, [](MathOperator& c, Outcome& o) { o.number = c.Compare(); }},
    {"Remainder", Kind::kNoResult, [](MathOperator& c, Outcome&) { c.Remainder(); }},
    {"IntegerDivision", Kind::kNoResult, [](MathOperator& c, Outcome&) { c.IntegerDivision(); }},
    {"Power", Kind::kNoResult, [](MathOperator& c, Outcome&) { c.Power(); }},
    {"SquareRoot", Kind::kNoResult, [](MathOperator& c, Outcome&) { c.SquareRoot(); }},
    {"Result", Kind::kUnguarded, [](MathOperator& c, Outcome& o) { o.text = c.Result(); }},
    {"About", Kind::kUnguarded, [](MathOperator& c, Outcome& o) { o.text = c.About(); }},
    {"ErrNum", Kind::kUnguarded, [](MathOperator& c, Outcome& o) { o.number = c.ErrNum(); }},
    {"ErrDescription", Kind::kUnguarded,
     [](MathOperator& c, Outcome& o) { o.text = c.ErrDescription(); }},
    {"ExpeledTime", Kind::kUnguarded,
     [](MathOperator& c, Outcome& o) { o.number = c.ExpeledTime(); }, 0, "", true},
    // The C++ class's own members: they throw std::bad_alloc as they are.
    {.name = "Construction",
     .kind = Kind::kObject,
     .call = [](MathOperator&, Outcome& o) { o.other.emplace(); },
     .fresh_only = true},
    {.name = "CopyConstruction",
     .kind = Kind::kObject,
     .call = [](MathOperator& c, Outcome& o) { o.other.emplace(c); }},
    {.name = "CopyAssignment",
     .kind = Kind::kObject,
     .call = [](MathOperator& c, Outcome& o) { *o.other = c; },
     .setup = SetupTarget},
};

void PrintTo(const Member& m, std::ostream* os) { *os << m.name; }

void Call(const Member& m, MathOperator& calc, Outcome& out) {
  try {
    m.call(calc, out);
  } catch (...) {
    out.failure = std::current_exception();
  }
}

bool ThrewBadAlloc(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    return true;
  } catch (...) {
    return false;
  }
}

// The number and description of a thrown corvelanth::Error; -1 for anything
// else.
std::pair<int32_t, std::string> Thrown(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const Error& e) {
    return {e.Number(), e.Description()};
  } catch (...) {
    return {-1, ""};
  }
}

// ---------------------------------------------------------------------------
// The message box, kept without allocating (it is shown while memory is
// refused).

char last_box[512];
std::size_t last_box_size = 0;
long box_count = 0;
void RecordBox(std::string_view text) {
  last_box_size = text.copy(last_box, sizeof last_box);
  ++box_count;
}

// ---------------------------------------------------------------------------
// Comparing fields.

// Cells as a failure message shows them: in full when short, else by their
// number and the place of the first difference from `other`.
std::string Brief(const std::string& cells, const std::string& other) {
  if (cells.size() <= 40) return DigitArray::FromCells(cells).Describe();
  std::size_t i = 0;
  while (i < cells.size() && i < other.size() && cells[i] == other[i]) ++i;
  return std::to_string(cells.size()) + " cells, the first difference at index " +
         std::to_string(i);
}

::testing::AssertionResult SameCells(const char* got_text, const char* want_text,
                                     const std::string& got, const std::string& want) {
  if (got == want) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got_text << " is " << Brief(got, want) << ", "
                                       << want_text << " is " << Brief(want, got);
}
::testing::AssertionResult SameArray(const char* got_text, const char* want_text,
                                     const DigitArray& got, const DigitArray& want) {
  return SameCells(got_text, want_text, got.Cells(), want.Cells());
}

// An operand's value as its cells show it: the integer cells without leading
// "0", the fraction cells without trailing "0". Alignment pads with such
// zeros, so it keeps this value.
struct OperandValue {
  std::string sign, integer, fraction;
};

::testing::AssertionResult SameValue(const char* got_text, const char* want_text,
                                     const OperandValue& got, const OperandValue& want) {
  if (got.sign != want.sign) {
    return ::testing::AssertionFailure() << got_text << " has the sign \"" << got.sign << "\", "
                                         << want_text << " \"" << want.sign << "\"";
  }
  ::testing::AssertionResult integer = SameCells(got_text, want_text, got.integer, want.integer);
  if (!integer) return integer << " (integer digits)";
  ::testing::AssertionResult fraction = SameCells(got_text, want_text, got.fraction, want.fraction);
  if (!fraction) return fraction << " (fraction digits)";
  return ::testing::AssertionSuccess();
}

OperandValue ValueOf(const std::string& sign, const DigitArray& integer,
                     const DigitArray& fraction) {
  const std::string& i = integer.Cells();
  const std::string& f = fraction.Cells();
  std::size_t first = i.find_first_not_of('0');
  std::size_t last = f.find_last_not_of('0');
  return {sign, first == std::string::npos ? std::string() : i.substr(first),
          last == std::string::npos ? std::string() : f.substr(0, last + 1)};
}
OperandValue FirstValue(const Fields& f) { return ValueOf(f.FirstSign, f.FirstInt, f.FirstFrac); }
OperandValue SecondValue(const Fields& f) {
  return ValueOf(f.SecondSign, f.SecondInt, f.SecondFrac);
}

// Every field but the clock readings.
void ExpectSameFields(const Fields& got, const Fields& want) {
  EXPECT_EQ(got.FirstSign, want.FirstSign);
  EXPECT_PRED_FORMAT2(SameArray, got.FirstInt, want.FirstInt);
  EXPECT_PRED_FORMAT2(SameArray, got.FirstFrac, want.FirstFrac);
  EXPECT_EQ(got.SecondSign, want.SecondSign);
  EXPECT_PRED_FORMAT2(SameArray, got.SecondInt, want.SecondInt);
  EXPECT_PRED_FORMAT2(SameArray, got.SecondFrac, want.SecondFrac);
  EXPECT_EQ(got.ResultSign, want.ResultSign);
  EXPECT_PRED_FORMAT2(SameArray, got.ResultInt, want.ResultInt);
  EXPECT_PRED_FORMAT2(SameArray, got.ResultFrac, want.ResultFrac);
  EXPECT_EQ(got.Carry, want.Carry);
  EXPECT_EQ(got.DigitTable, want.DigitTable);
  EXPECT_PRED_FORMAT2(SameArray, got.FirstDigits, want.FirstDigits);
  EXPECT_PRED_FORMAT2(SameArray, got.SecondDigits, want.SecondDigits);
  EXPECT_EQ(got.FirstScale, want.FirstScale);
  EXPECT_EQ(got.SecondScale, want.SecondScale);
  EXPECT_PRED_FORMAT2(SameArray, got.DividendDigits, want.DividendDigits);
  EXPECT_PRED_FORMAT2(SameArray, got.DivisorDigits, want.DivisorDigits);
  EXPECT_EQ(got.LastErrNum, want.LastErrNum);
  EXPECT_EQ(got.LastErrDescription, want.LastErrDescription);
}

// ---------------------------------------------------------------------------
// The checks of one run.

// After the call under test refused an allocation. `other_before` is the
// object assigned to, as it was before the call. `own_failure` is the number
// the call records from this state with memory to spare (0: none): a
// refusal may then strike while that failure's own description is made or
// copied, and the record keeps it, or 7 with the description when that
// fits, or 7 alone (the error record's last resort).
void CheckRefusedCall(const Member& m, const Fields& before, const Fields& f, const Outcome& out,
                      const std::optional<Fields>& other_before, int32_t own_failure) {
  if (m.kind == Kind::kObject) {
    ASSERT_TRUE(out.failure) << "completed although an allocation was refused";
    EXPECT_TRUE(ThrewBadAlloc(out.failure));
    // All or nothing: an object assigned to keeps every field it had, one
    // being made does not come to be.
    if (other_before) {
      ASSERT_TRUE(out.other);
      SCOPED_TRACE("the object assigned to");
      ExpectSameFields(internal::FieldsAccess::Of(*out.other), *other_before);
      EXPECT_EQ(internal::FieldsAccess::Of(*out.other).EndTime, other_before->EndTime);
    } else {
      EXPECT_FALSE(out.other);
    }
    ExpectSameFields(f, before);
  } else if (m.kind == Kind::kUnguarded) {
    ASSERT_TRUE(out.failure) << "completed although an allocation was refused";
    auto [number, description] = Thrown(out.failure);
    EXPECT_EQ(number, 7);
    EXPECT_EQ(description, "Out of memory");
    EXPECT_EQ(f.LastErrNum, before.LastErrNum);
    EXPECT_EQ(f.LastErrDescription, before.LastErrDescription);
  } else {
    EXPECT_FALSE(out.failure) << "a guarded member threw";
    if (own_failure != 0 && f.LastErrNum == own_failure) {
      EXPECT_EQ(f.LastErrDescription, Error(own_failure).Description());
    } else if (own_failure != 0 && f.LastErrDescription.empty()) {
      EXPECT_EQ(f.LastErrNum, 7);
    } else {
      EXPECT_EQ(f.LastErrNum, 7);
      EXPECT_EQ(f.LastErrDescription, "Out of memory");
    }
    if (m.kind == Kind::kBoolean) {
      EXPECT_EQ(out.number, 0) << "reported success";
    }
  }
  EXPECT_EQ(f.EndTime, before.EndTime) << "stamped EndTime after a failure";

  if (m.kind == Kind::kIntake) {
    // Either the whole new operand or the old digits: here the old digits,
    // with the sign read from the new text.
    const bool first = m.operand == 1;
    EXPECT_EQ(first ? f.FirstSign : f.SecondSign, m.sign);
    EXPECT_PRED_FORMAT2(SameArray, first ? f.FirstInt : f.SecondInt,
                        first ? before.FirstInt : before.SecondInt);
    EXPECT_PRED_FORMAT2(SameArray, first ? f.FirstFrac : f.SecondFrac,
                        first ? before.FirstFrac : before.SecondFrac);
    EXPECT_PRED_FORMAT2(SameValue, first ? SecondValue(f) : FirstValue(f),
                        first ? SecondValue(before) : FirstValue(before));
    // Every allocation of intake is a filter's: the filter shows the box.
    EXPECT_EQ(box_count, 1);
    EXPECT_EQ(std::string_view(last_box, last_box_size),
              "The Error No is = 7 Error Description = Out of memory");
  } else {
    EXPECT_PRED_FORMAT2(SameValue, FirstValue(f), FirstValue(before));
    EXPECT_PRED_FORMAT2(SameValue, SecondValue(f), SecondValue(before));
    EXPECT_EQ(box_count, 0);
  }
}

// After the call under test ran without a refusal: it did what the same call
// does on an object that never met the countdown.
void CheckCompletedCall(const Member& m, const Fields& f, const Outcome& out,
                        const Fields& reference, const Outcome& reference_out) {
  EXPECT_EQ(bool(out.failure), bool(reference_out.failure));
  if (out.failure && reference_out.failure) {
    EXPECT_EQ(Thrown(out.failure), Thrown(reference_out.failure));
  }
  EXPECT_EQ(out.text, reference_out.text);
  if (!m.clock_value) {
    EXPECT_EQ(out.number, reference_out.number);
  }
  ExpectSameFields(f, reference);
  EXPECT_EQ(bool(out.other), bool(reference_out.other));
  if (out.other && reference_out.other) {
    SCOPED_TRACE("the object made or assigned to");
    ExpectSameFields(internal::FieldsAccess::Of(*out.other),
                     internal::FieldsAccess::Of(*reference_out.other));
  }
  EXPECT_EQ(box_count, 0);
}

// With allocation working, the object gets a full calculation right.
void CheckRecovery(MathOperator& calc) {
  for (const CheckAnswer& answer : kCheckAnswers) {
    calc.FirstNum(kCheckFirst);
    calc.SecondNum(kCheckSecond);
    RunOperation(calc, answer.operation);
    EXPECT_EQ(calc.Result(), answer.text) << "then " << answer.operation;
  }
}

int FailureParts() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

// ---------------------------------------------------------------------------
// The sweep.

struct Mode {
  const char* name;
  Refusal refusal;
};
const Mode kModes[] = {{"every later", Refusal::kEveryLater},
                       {"only the next", Refusal::kOnlyNext}};

// Allocation points refused, by mode and member.
std::map<std::string, std::map<std::string, long>> refused_points;

// Sweeps one (state, member) case; returns the number of allocation points
// refused.
long SweepCase(const State& state, const Member& m, Refusal refusal) {
  SCOPED_TRACE(std::string(m.name) + " from state " + state.name);

  MathOperator reference;
  state.prepare(reference);
  Outcome reference_out;
  if (m.setup) m.setup(reference_out);
  box_count = 0;
  Call(m, reference, reference_out);
  EXPECT_EQ(box_count, 0);
  // The failure the call records by itself from this state, if any.
  int32_t own_failure = 0;
  if (m.kind != Kind::kObject && m.kind != Kind::kUnguarded) {
    MathOperator probe;
    state.prepare(probe);
    ClearError(probe);
    Outcome probe_out;
    Call(m, probe, probe_out);
    own_failure = probe.ErrNum();
  }

  // One run's object and what it holds. Made after the live count is read
  // and gone before it is read again.
  struct Trial {
    MathOperator calc;
    Fields before;
    Outcome out;
    std::optional<Fields> other_before;
  };
  std::optional<Trial> trial;
  long live_before = 0;
  int parts_before = 0;
  auto prepare = [&] {
    live_before = LiveAllocations();
    parts_before = FailureParts();
    trial.emplace();
    state.prepare(trial->calc);
    trial->before = FieldsOf(trial->calc);
    if (m.setup) m.setup(trial->out);
    if (trial->out.other) trial->other_before = FieldsOf(*trial->out.other);
    box_count = 0;
  };

  long points = 0;
  prepare();
  ForEachAllocationFailure(
      [&] { Call(m, trial->calc, trial->out); },
      [&](long n, bool refused) {
        {
          SCOPED_TRACE("allocations granted: " + std::to_string(n));
          const Fields& f = FieldsOf(trial->calc);
          if (refused) {
            CheckRefusedCall(m, trial->before, f, trial->out, trial->other_before, own_failure);
          } else {
            CheckCompletedCall(m, f, trial->out, FieldsOf(reference), reference_out);
          }
          CheckRecovery(trial->calc);
          if (trial->out.other) CheckRecovery(*trial->out.other);
        }
        trial.reset();
        // A failure message above holds memory of its own.
        if (FailureParts() == parts_before) {
          EXPECT_EQ(LiveAllocations(), live_before)
              << "blocks left behind, allocations granted: " << n;
        }
        if (refused) {
          ++points;
          prepare();
        }
      },
      refusal);
  return points;
}

class AllocSweepTest : public ::testing::TestWithParam<Member> {
 protected:
  void SetUp() override { previous_sink_ = SetMessageBoxSink(&RecordBox); }
  void TearDown() override { SetMessageBoxSink(previous_sink_); }

 private:
  MessageBoxSink previous_sink_ = nullptr;
};

TEST_P(AllocSweepTest, EveryAllocationOfOneCallRefusedInTurn) {
  // The live count must see the blocks a call keeps, or the leak check says
  // nothing.
  long live = LiveAllocations();
  void* block = ::operator new(100);
  ASSERT_EQ(LiveAllocations(), live + 1);
  ::operator delete(block);
  ASSERT_EQ(LiveAllocations(), live);

  const Member& m = GetParam();
  for (const Mode& mode : kModes) {
    long total = 0;
    std::string line;
    for (const State& state : kStates) {
      if (m.fresh_only && &state != &kStates[0]) continue;
      long points = SweepCase(state, m, mode.refusal);
      total += points;
      line += std::string(" ") + state.name + "=" + std::to_string(points);
    }
    refused_points[mode.name][m.name] = total;
    std::printf("[ sweep    ] %s, %s refused: %ld allocation points:%s\n", m.name, mode.name, total,
                line.c_str());
  }
}

INSTANTIATE_TEST_SUITE_P(Members, AllocSweepTest, ::testing::ValuesIn(kMembers),
                         [](const ::testing::TestParamInfo<Member>& info) {
                           return std::string(info.param.name);
                         });

// The summary lines of the whole run, one for each mode.
class SweepSummary : public ::testing::Environment {
 public:
  void TearDown() override {
    for (const auto& [mode, by_member] : refused_points) {
      long total = 0;
      std::string line;
      for (const auto& [member, points] : by_member) {
        total += points;
        line += " " + member + "=" + std::to_string(points);
      }
      std::printf("[ sweep    ] %s refused: %ld allocation points in total over %zu members:%s\n",
                  mode.c_str(), total, by_member.size(), line.c_str());
    }
  }
};

[[maybe_unused]] const auto* const summary = ::testing::AddGlobalTestEnvironment(new SweepSummary);

}  // namespace
}  // namespace corvelanth::testing
