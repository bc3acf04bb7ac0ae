// Operand intake: FirstNum, SecondNum and the digit filters.
#include <gtest/gtest.h>

#include "corvelanth/math_operator.h"
#include "filter/mod_filter.h"
#include "support/alloc_failure.h"
#include "support/fields_util.h"

namespace corvelanth::testing {
namespace {

// The tests feed operand texts to MathOperator through FirstNum and SecondNum, then read the
// stored sign, integer digits and fraction digits back through FieldsOf. A table covers texts that
// are accepted; single tests cover refusal, replacement, text lying in the operand's own storage,
// very long operands and exhausted memory. The last two tests call the digit filters and the digit
// check directly, with no calculator between. The exhausted-memory test shares file-level box
// state with its sink and must reset the count after each run.
struct IntakeCase {
  std::string text;
  std::string sign;
  std::string int_digits;
  std::string frac_digits;
};

class IntakeTableTest : public ::testing::TestWithParam<IntakeCase> {};

TEST_P(IntakeTableTest, SplitsIntoSignAndDigits) {
  const IntakeCase& c = GetParam();
  // Each text goes through both setters, on a new calculator each time, so the checks on the other
  // operand compare against its initial state.
  for (bool first : {true, false}) {
    MathOperator calc;
    if (first) {
      calc.FirstNum(c.text);
    } else {
      calc.SecondNum(c.text);
    }
    const Fields& f = FieldsOf(calc);
    EXPECT_EQ(first ? f.FirstSign : f.SecondSign, c.sign);
    EXPECT_EQ(first ? f.FirstInt : f.SecondInt, DigitArray::FromDigits(c.int_digits));
    EXPECT_EQ(first ? f.FirstFrac : f.SecondFrac, DigitArray::FromDigits(c.frac_digits));
    EXPECT_EQ(calc.ErrNum(), 0);
    // The other operand is untouched.
    EXPECT_EQ(first ? f.SecondInt : f.FirstInt, Arr({""}));
    EXPECT_EQ(first ? f.SecondSign : f.FirstSign, "");
  }
}

// Leading zeros leave the integer part and trailing zeros the fraction: "-007.0100" gives "-", "7"
// and "01". Only a minus that comes first after spaces counts, so "+-5", "12-" and "\t-5" are all
// positive. Other characters drop out ("1e5" reads as 15), but a second point costs the whole
// fraction: "1.2.3" gives 1 and 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, IntakeTableTest,
    ::testing::Values(IntakeCase{"12.50", "+", "12", "5"}, IntakeCase{"-007.0100", "-", "7", "01"},
                      IntakeCase{".5", "+", "0", "5"}, IntakeCase{"5.", "+", "5", "0"},
                      IntakeCase{"  +3 ", "+", "3", "0"}, IntakeCase{"1.2.3", "+", "1", "0"},
                      IntakeCase{"abc", "+", "0", "0"}, IntakeCase{"-", "-", "0", "0"},
                      IntakeCase{"-0.000", "-", "0", "0"}, IntakeCase{".", "+", "0", "0"},
                      IntakeCase{"1e5", "+", "15", "0"}, IntakeCase{"1,234.5", "+", "1234", "5"},
                      IntakeCase{"12-", "+", "12", "0"}, IntakeCase{"- 1 2 . 5", "-", "12", "5"},
                      IntakeCase{"+-5", "+", "5", "0"}, IntakeCase{"\t-5", "+", "5", "0"},
                      IntakeCase{".05", "+", "0", "05"},
                      IntakeCase{"0009000.0900", "+", "9000", "09"},
                      // Non-ASCII characters (UTF-8 here) are never digits, signs or spaces.
                      IntakeCase{"\xE2\x88\x92"
                                 "5",
                                 "+", "5", "0"},
                      IntakeCase{"\xC2\xA0-5\xC2\xA0", "+", "5", "0"}));

TEST(IntakeTest, EmptyAndSpaceTextsAreRefusedWithNine) {
  for (std::string text : {"", " ", "     "}) {
    MathOperator calc;
    // An earlier value gives the refusal something to preserve. Only the sign changes, so -12.5 is
    // left holding the digits of 12.5 with a "+".
    calc.FirstNum("-12.5");
    double end_before = FieldsOf(calc).EndTime;
    calc.FirstNum(text);
    const Fields& f = FieldsOf(calc);
    EXPECT_EQ(calc.ErrNum(), 9) << '"' << text << '"';
    EXPECT_EQ(calc.ErrDescription(), "Subscript out of range");
    EXPECT_EQ(f.FirstSign, "+");  // the sign is written before the refusal
    EXPECT_EQ(f.FirstInt, Arr({"1", "2"}));
    EXPECT_EQ(f.FirstFrac, Arr({"5"}));
    EXPECT_EQ(f.EndTime, end_before);
  }
  MathOperator fresh;
  fresh.SecondNum("");
  EXPECT_EQ(FieldsOf(fresh).SecondSign, "+");
  // A fresh operand's parts differ: the integer part is one empty cell, the fraction a "0".
  EXPECT_EQ(FieldsOf(fresh).SecondInt, Arr({""}));
  EXPECT_EQ(FieldsOf(fresh).SecondFrac, Arr({"0"}));
}

TEST(IntakeTest, SettingAgainKeepsOnlyTheNewValueAndTouchesNothingElse) {
  MathOperator calc;
  calc.SecondNum("-4.5");
  calc.FirstNum("");  // a failure in the record
  auto& f = FieldsOf(calc);
  f.ResultSign = "-";
  f.ResultInt = Arr({"9", U});
  calc.FirstNum("1.25");
  // Going from 1.25 to 300 makes the integer part grow and the fraction fall back from 2, 5 to a
  // single 0, so digits left over from the first value would show.
  calc.FirstNum("300");
  EXPECT_EQ(f.FirstInt, Arr({"3", "0", "0"}));
  EXPECT_EQ(f.FirstFrac, Arr({"0"}));
  EXPECT_EQ(f.SecondSign, "-");
  EXPECT_EQ(f.SecondInt, Arr({"4"}));
  EXPECT_EQ(f.ResultSign, "-");
  EXPECT_EQ(f.ResultInt, Arr({"9", U}));
  // Successful intakes do not clear the record: the 9 from the empty text outlives both later
  // calls.
  EXPECT_EQ(calc.ErrNum(), 9);
}

// The filters write into the operand's own arrays; a text that lies in them
// (reached through the fields) is still read whole.
TEST(IntakeTest, TextInTheOperandsOwnArraysIsReadWhole) {
  struct Case {
    bool first;
    std::string cells, int_digits, frac_digits;
  };
  for (const Case& c : {Case{true, "7x8.9", "78", "9"}, Case{false, "5x12.30", "512", "3"}}) {
    MathOperator calc;
    Fields& f = FieldsOf(calc);
    internal::SharedDigits& int_part = c.first ? f.FirstInt : f.SecondInt;
    int_part = DigitArray::FromCells(c.cells);
    // The view points into the very array the call will replace. A filter that stored digits
    // before reading to the end would alter its own input.
    std::string_view text = int_part.Cells();
    if (c.first) {
      calc.FirstNum(text);
    } else {
      calc.SecondNum(text);
    }
    EXPECT_EQ(calc.ErrNum(), 0);
    EXPECT_EQ(int_part, DigitArray::FromDigits(c.int_digits)) << c.cells;
    EXPECT_EQ(c.first ? f.FirstFrac : f.SecondFrac, DigitArray::FromDigits(c.frac_digits));
  }
}

TEST(IntakeTest, LongOperandsAreCompact) {
  std::string text(1'000'000, '7');
  // The point at index 500,000 leaves 500,000 digits before it and 499,999 after.
  text[500'000] = '.';
  MathOperator calc;
  calc.FirstNum(text);
  const Fields& f = FieldsOf(calc);
  EXPECT_EQ(f.FirstInt.size(), 500'000u);
  EXPECT_EQ(f.FirstFrac.size(), 499'999u);
  // 999,999 digits must fit in 1,100,000 characters of capacity, about one byte per digit with a
  // tenth to spare.
  EXPECT_LE(f.FirstInt.Cells().capacity() + f.FirstFrac.Cells().capacity(), 1'100'000u);
}

// A sink that keeps the last box without allocating (it runs while memory is
// exhausted).
char last_box[512];
std::size_t last_box_size = 0;
long box_count = 0;
void RecordBox(std::string_view text) {
  // The copy stops at 512 characters and adds no terminator, hence the separate length.
  last_box_size = text.copy(last_box, sizeof last_box);
  ++box_count;
}

// Exhausted memory inside a filter: the box is shown, and the failure ends the
// intake through its failure tail, keeping the operand's previous digits.
TEST(IntakeTest, FilterFailureShowsBoxAndLeavesOperandAsItWas) {
  MessageBoxSink previous = SetMessageBoxSink(&RecordBox);
  MathOperator calc;
  calc.FirstNum("-8.25");
  // Long enough that each filter allocates.
  std::string text = "  -12345678901234567.56789012345678901  ";
  long boxes_seen = 0;
  long runs = ForEachAllocationFailure(
      [&] { calc.FirstNum(text); },
      [&](long, bool refused) {
        const Fields& f = FieldsOf(calc);
        if (refused) {
          EXPECT_EQ(calc.ErrNum(), 7);
          EXPECT_EQ(calc.ErrDescription(), "Out of memory");
          // These are the digits of -8.25, so on this shared calculator no refused run may come
          // after a successful one.
          EXPECT_EQ(f.FirstInt, Arr({"8"}));
          EXPECT_EQ(f.FirstFrac, Arr({"2", "5"}));
          // The refused call has moved StartTime on, while EndTime still dates from before it.
          EXPECT_LT(f.EndTime, f.StartTime);
        } else {
          EXPECT_EQ(f.FirstInt, DigitArray::FromDigits("12345678901234567"));
          EXPECT_EQ(f.FirstFrac, DigitArray::FromDigits("56789012345678901"));
        }
        // Without a box in this run, the buffer may still hold the text of an earlier one.
        if (box_count > 0) {
          EXPECT_EQ(std::string_view(last_box, last_box_size),
                    "The Error No is = 7 Error Description = Out of memory");
        }
        EXPECT_EQ(box_count, refused ? 1 : 0);
        boxes_seen += box_count;
        box_count = 0;
      });
  SetMessageBoxSink(previous);
  EXPECT_GE(runs, 3);
  // At least one box must have appeared, or the comparison of its text would never have run.
  EXPECT_GE(boxes_seen, 1);
}

TEST(FilterTest, IntegerAndFractionFilters) {
  struct Case {
    std::string text, integer, fraction;
  };
  for (const Case& c : std::vector<Case>{{"", "0", "0"},
                                         {"000", "0", "0"},
                                         {"0120", "120", "012"},
                                         {"a1b0c", "10", "1"},
                                         {"0a0b10c0", "100", "001"},
                                         {"9", "9", "9"}}) {
    // Both filters see the same digits and trim opposite ends: "0a0b10c0" holds 00100, which
    // becomes 100 as an integer and 001 as a fraction. With nothing left, each gives "0".
    EXPECT_EQ(ModFilter::FilterIntegerPart(c.text), DigitArray::FromDigits(c.integer)) << c.text;
    EXPECT_EQ(ModFilter::FilterFractionPart(c.text), DigitArray::FromDigits(c.fraction)) << c.text;
  }
}

// The digit check of the filters' fast path (and of the products): every
// length around the word boundaries, a non-digit in every position, bytes
// next to "0" and "9" and with the high bit set.
TEST(FilterTest, DigitCheckSeesEveryCell) {
  for (std::size_t n = 0; n <= 72; ++n) {
    std::string cells;
    // Steps of 7 modulo 10 pass through all ten digits in every ten cells.
    for (std::size_t i = 0; i < n; ++i) cells += static_cast<char>('0' + (i * 7) % 10);
    // At n = 0 this also requires an empty run to count as all digits.
    EXPECT_TRUE(DigitArray::AllDigitCells(cells)) << n;
    for (std::size_t i = 0; i < n; ++i) {
      // '/' and ':' are the neighbours of '0' and '9'; \xB0 and \xB9 are those two digits with the
      // high bit set, which a check ignoring that bit would accept.
      for (char bad : {'/', ':', '\0', '\x01', '.', '\x80', '\xB0', '\xB9', '\xFF'}) {
        std::string with_bad = cells;
        with_bad[i] = bad;
        EXPECT_FALSE(DigitArray::AllDigitCells(with_bad))
            << n << " cells, " << static_cast<int>(static_cast<unsigned char>(bad)) << " at " << i;
      }
    }
  }
}

}  // namespace
}  // namespace corvelanth::testing
