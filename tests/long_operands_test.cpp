// Multiply and Division on long operands of digits, which read the operand
// arrays in place and build the flattened copies after the product or the
// quotient: every field must end as the steps in their documented order
// leave it, computed here from the reference routines.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>

#include "base/operations.h"
#include "corvelanth/math_operator.h"
#include "filter/mod_filter.h"
#include "support/alloc_failure.h"
#include "support/fields_util.h"
#include "support/reference.h"

namespace corvelanth::testing {
namespace {

using internal::Fields;

// `count` random digits (a leading "0" allowed).
std::string RandomDigits(std::mt19937_64& rng, std::size_t count) {
  std::uniform_int_distribution<int> digit(0, 9);
  std::string run;
  for (std::size_t i = 0; i < count; ++i) run.push_back(static_cast<char>('0' + digit(rng)));
  return run;
}

// The flattened operand of FlattenOperands: the integer digits ("0" when all
// zeros), then the fraction digits unless all zeros.
std::string Flattened(const std::string& int_cells, const std::string& frac_cells) {
  auto zero = [](const std::string& s) { return s.find_first_not_of('0') == std::string::npos; };
  return (zero(int_cells) ? std::string("0") : int_cells) + (zero(frac_cells) ? "" : frac_cells);
}

std::string WithoutLeadingZeros(const std::string& s) {
  std::size_t first = s.find_first_not_of('0');
  return first == std::string::npos ? "0" : s.substr(first);
}

// The operand arrays are set directly, so that leading zeros of the integer
// part (as alignment leaves them) and trailing zeros of the fraction stay.
struct Operands {
  std::string first_int, first_frac, second_int, second_frac;
};

void SetOperands(Fields& f, const Operands& o) {
  f.FirstSign = "-";
  f.SecondSign = "+";
  f.FirstInt = DigitArray::FromDigits(o.first_int);
  f.FirstFrac = DigitArray::FromDigits(o.first_frac);
  f.SecondInt = DigitArray::FromDigits(o.second_int);
  f.SecondFrac = DigitArray::FromDigits(o.second_frac);
}

// Operands around the seams of the words of eighteen digits: fractions of
// 1, 17, 18, 19 and 37 digits behind integer parts long and short, an integer
// part of zeros, leading zeros, zeros in the fraction; and, long enough for
// the transform on words of sixteen digits, fractions around their seams.
std::vector<Operands> ProductCases() {
  std::mt19937_64 rng(1818);
  std::vector<Operands> cases;
  for (std::size_t frac : {0, 1, 17, 18, 19, 37}) {
    for (std::size_t whole : {1, 5, 40, 700}) {
      cases.push_back({RandomDigits(rng, whole) + "7", RandomDigits(rng, frac) + "1",
                       "9" + RandomDigits(rng, 2 * whole), frac == 0 ? "0" : RandomDigits(rng, 3)});
    }
  }
  cases.push_back({"0000", "000" + RandomDigits(rng, 80) + "9", "0", "5" + RandomDigits(rng, 60)});
  cases.push_back({"000" + RandomDigits(rng, 90) + "1", "0000", "12", "000000"});
  cases.push_back({"1" + std::string(99, '0'), "0", std::string(45, '9'), "9"});
  for (std::size_t frac : {0, 1, 15, 16, 17, 33}) {
    cases.push_back({"00" + RandomDigits(rng, 30'000) + "3", RandomDigits(rng, frac) + "7",
                     "8" + RandomDigits(rng, 40'000 - frac), frac == 0 ? "0" : "05"});
  }
  cases.push_back({"0", "000" + RandomDigits(rng, 45'000) + "1", std::string(30'000, '9'), "0"});
  return cases;
}

TEST(LongProductTest, FieldsAsTheStepsLeaveThem) {
  for (const Operands& o : ProductCases()) {
    SCOPED_TRACE(o.first_int + "." + o.first_frac + " x " + o.second_int + "." + o.second_frac);
    MathOperator calc;
    Fields& f = FieldsOf(calc);
    SetOperands(f, o);
    calc.Multiply();
    ASSERT_EQ(f.LastErrNum, 0);

    const std::string a = Flattened(o.first_int, o.first_frac);
    const std::string b = Flattened(o.second_int, o.second_frac);
    const std::size_t scale = a.size() - Flattened(o.first_int, "").size() + b.size() -
                              Flattened(o.second_int, "").size();
    EXPECT_EQ(f.FirstDigits.Cells(), a);
    EXPECT_EQ(f.SecondDigits.Cells(), b);
    EXPECT_EQ(static_cast<std::size_t>(f.FirstScale + f.SecondScale), scale);
    EXPECT_EQ(f.ResultSign, "-");
    const std::string total = internal::ProductDigits(a, b);
    std::string int_cells = total.substr(0, total.size() - scale);
    int_cells.resize(a.size() + b.size(), DigitArray::kUnset);
    EXPECT_EQ(f.ResultInt.Cells(), int_cells);
    EXPECT_EQ(f.ResultFrac.Cells(), total.substr(total.size() - scale) + DigitArray::kUnset);
    EXPECT_GE(f.EndTime, f.StartTime);
  }
}

TEST(LongQuotientTest, FieldsAsTheStepsLeaveThem) {
  std::mt19937_64 rng(1819);
  const Operands cases[] = {
      {"7", "0", "3", "0"},
      {"000" + RandomDigits(rng, 300), "0", "00" + RandomDigits(rng, 120) + "3", "000"},
      {"1" + std::string(500, '0'), "0", "25", "0"},
      {RandomDigits(rng, 40) + "6", "0", "2" + RandomDigits(rng, 40), "0"},
      {"5", "0", "7" + RandomDigits(rng, 60), "0"},
  };
  for (const Operands& o : cases) {
    SCOPED_TRACE(o.first_int + " / " + o.second_int);
    MathOperator calc;
    Fields& f = FieldsOf(calc);
    SetOperands(f, o);
    calc.Division();
    ASSERT_EQ(f.LastErrNum, 0);
    EXPECT_EQ(f.FirstDigits.Cells(), o.first_int);
    EXPECT_EQ(f.SecondDigits.Cells(), o.second_int);
    EXPECT_EQ(f.FirstScale, 0);
    EXPECT_EQ(f.SecondScale, 0);
    const std::string dividend = WithoutLeadingZeros(o.first_int);
    const std::string divisor = WithoutLeadingZeros(o.second_int);
    EXPECT_EQ(f.DividendDigits.Cells(), dividend);
    EXPECT_EQ(f.DivisorDigits.Cells(), divisor);
    EXPECT_EQ(f.ResultSign, "-");
    internal::QuotientDigits q =
        internal::QuotientRun(dividend, divisor, MathOperator::kDefaultDivisionScale);
    EXPECT_EQ(f.ResultInt.Cells(), q.integer);
    EXPECT_EQ(f.ResultFrac.Cells(), q.fraction + DigitArray::kUnset);
    EXPECT_GE(f.EndTime, f.StartTime);
  }
}

// A refused allocation anywhere in the call leaves the fields as a failure
// at that point of the documented order does: flattening ended the call
// (the first copy made or not), or the copies and the sign are there and
// the result arrays are as they were or of unset elements; EndTime is not
// stamped. A refusal in the product or the quotient, which come first here,
// finds the copies made, as in the documented order.
void RefusedAllocationsIn(const Operands& o) {
  auto all_unset = [](const DigitArray& a, std::size_t size) {
    return a.size() == size && a.Cells().find_first_not_of(DigitArray::kUnset) == std::string::npos;
  };
  for (auto [divide, refusal] :
       {std::pair{false, Refusal::kEveryLater}, std::pair{false, Refusal::kOnlyNext},
        std::pair{true, Refusal::kEveryLater}, std::pair{true, Refusal::kOnlyNext}}) {
    SCOPED_TRACE(divide ? "Division" : "Multiply");
    SCOPED_TRACE(refusal == Refusal::kOnlyNext ? "one refusal" : "every later one refused");
    MathOperator clean;
    SetOperands(FieldsOf(clean), o);
    divide ? clean.Division() : clean.Multiply();
    const std::string answer = clean.Result();
    long runs = 0;
    // Runs refused before the steps ahead of the product or quotient were
    // done: with one refusal, only those where it struck one of their
    // copies.
    long unprepared = 0;
    for (long n = 0;; ++n, ++runs) {
      SCOPED_TRACE(std::to_string(n) + " allocations granted");
      MathOperator calc;
      Fields& f = FieldsOf(calc);
      SetOperands(f, o);
      f.EndTime = -1;
      bool refused;
      {
        AllocationFailure failure(n, refusal);
        divide ? calc.Division() : calc.Multiply();
        refused = failure.Triggered();
      }
      if (!refused) {
        EXPECT_EQ(f.LastErrNum, 0);
        EXPECT_EQ(calc.Result(), answer);
        EXPECT_EQ(f.FirstDigits.SharesWith(f.FirstInt),
                  o.first_int.size() >= internal::kShareMinElements);
        break;
      }
      EXPECT_EQ(f.LastErrNum, 7);
      EXPECT_EQ(f.EndTime, -1.0);
      EXPECT_TRUE(f.FirstDigits.empty() || f.FirstDigits.Cells() == o.first_int);
      if ((divide ? f.DivisorDigits : f.SecondDigits).empty()) ++unprepared;
      if (f.SecondDigits.empty()) {
        EXPECT_TRUE(f.DividendDigits.empty() && f.DivisorDigits.empty());
      } else {
        EXPECT_EQ(f.FirstDigits.Cells(), o.first_int);
        EXPECT_EQ(f.SecondDigits.Cells(), o.second_int);
      }
      if (divide) {
        EXPECT_TRUE(f.DividendDigits.empty() || f.DividendDigits.Cells() == o.first_int);
        EXPECT_TRUE(f.DivisorDigits.empty() || f.DivisorDigits.Cells() == o.second_int);
        EXPECT_EQ(f.ResultSign, f.DivisorDigits.empty() ? "" : "-");
        EXPECT_EQ(f.ResultInt, Arr({U}));
        EXPECT_EQ(f.ResultFrac, Arr({U}));
      } else {
        EXPECT_EQ(f.ResultSign, f.SecondDigits.empty() ? "" : "-");
        const bool sized = all_unset(f.ResultInt, o.first_int.size() + o.second_int.size());
        EXPECT_TRUE(sized || f.ResultInt == Arr({""}));
        EXPECT_TRUE(sized ? (f.ResultFrac == Arr({U}) || f.ResultFrac == Arr({"0"}))
                          : f.ResultFrac == Arr({"0"}));
        if (sized) {
          EXPECT_FALSE(f.SecondDigits.empty());
        }
      }
    }
    EXPECT_GE(runs, 4);
    if (refusal == Refusal::kOnlyNext) {
      EXPECT_LE(unprepared, divide ? 4 : 2);
    }
  }
}

// With operands short, and long enough for the flattened operands to share
// the operand arrays' storage.
TEST(LongOperandsFailureTest, RefusedAllocationLeavesTheDocumentedFields) {
  std::mt19937_64 rng(1820);
  const Operands short_operands{"4" + RandomDigits(rng, 400), "0", "8" + RandomDigits(rng, 260),
                                "0"};
  const Operands long_operands{"4" + RandomDigits(rng, 5000), "0", "8" + RandomDigits(rng, 4200),
                               "0"};
  for (const Operands& o : {short_operands, long_operands}) {
    SCOPED_TRACE(o.first_int.size());
    RefusedAllocationsIn(o);
  }
}

}  // namespace
}  // namespace corvelanth::testing
