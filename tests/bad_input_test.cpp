// Hostile operand texts through the C++ interface: texts of ten million
// characters, control characters and embedded NULs, and bytes that are not
// well-formed UTF-8. Intake keeps the ten digit characters, the first "+" or
// "-" and the "." and drops every other byte; only an empty or all-space text
// is refused (9). No text reaches the message box.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "corvelanth/math_operator.h"
#include "support/bc_oracle.h"
#include "support/fields_util.h"

namespace corvelanth::testing {
namespace {

constexpr std::size_t kLong = 10'000'000;

// Counts the boxes the digit filters show while alive.
class BoxCounter {
 public:
  BoxCounter() { previous_ = SetMessageBoxSink(&Count); }
  ~BoxCounter() { SetMessageBoxSink(previous_); }
  static long count() { return count_; }

 private:
  static void Count(std::string_view) { ++count_; }
  static inline long count_ = 0;
  MessageBoxSink previous_;
};

// `count` digits cycling through 1234567890.
std::string Cycle(std::size_t count) {
  std::string text;
  text.reserve(count);
  for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('0' + (i + 1) % 10);
  return text;
}

// A byte that intake drops: anything but a digit, "+", "-", "." or a space.
char Junk(std::size_t i) {
  static const std::string kJunk = [] {
    std::string bytes;
    for (int b = 0; b < 256; ++b) {
      char c = static_cast<char>(b);
      if ((c < '0' || c > '9') && c != '+' && c != '-' && c != '.' && c != ' ') bytes += c;
    }
    return bytes;
  }();
  return kJunk[i % kJunk.size()];
}

// Junk of `count` bytes with the digit (i / 1000) % 10 at every thousandth
// position i; returns the digits in `digits`.
std::string SparseDigits(std::size_t count, std::string& digits) {
  std::string text;
  text.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (i % 1000 == 999) {
      char d = static_cast<char>('0' + (i / 1000) % 10);
      text += d;
      digits += d;
    } else {
      text += Junk(i);
    }
  }
  return text;
}

// An operand text and what intake must make of it; an empty `sign` means the
// text is refused with 9.
struct Intake {
  std::string text;
  std::string sign;
  std::string int_digits;
  std::string frac_digits;
};

// Checks intake of `c` through both setters. The integer and fraction fields
// are compared whole (a mismatch in ten million digits is summarised by
// GoogleTest's diff of the describing text, so compare the cells).
void ExpectIntake(const Intake& c, const std::string& label) {
  for (bool first : {true, false}) {
    SCOPED_TRACE(label + (first ? " (FirstNum)" : " (SecondNum)"));
    MathOperator calc;
    if (first) {
      calc.FirstNum(c.text);
    } else {
      calc.SecondNum(c.text);
    }
    const Fields& f = FieldsOf(calc);
    const std::string& sign = first ? f.FirstSign : f.SecondSign;
    const DigitArray& int_part = first ? f.FirstInt : f.SecondInt;
    const DigitArray& frac_part = first ? f.FirstFrac : f.SecondFrac;
    if (c.sign.empty()) {
      EXPECT_EQ(calc.ErrNum(), 9);
      EXPECT_EQ(calc.ErrDescription(), "Subscript out of range");
      EXPECT_EQ(sign, "+");
      EXPECT_EQ(int_part, Arr({""}));
      EXPECT_EQ(frac_part, Arr({"0"}));
      continue;
    }
    EXPECT_EQ(calc.ErrNum(), 0);
    EXPECT_EQ(sign, c.sign);
    EXPECT_EQ(int_part.size(), c.int_digits.size());
    EXPECT_TRUE(int_part.Cells() == c.int_digits);
    EXPECT_EQ(frac_part.size(), c.frac_digits.size());
    EXPECT_TRUE(frac_part.Cells() == c.frac_digits);
  }
}

// Texts of ten million characters.
TEST(LongTextTest, IntakeOfTenMillionCharacters) {
  BoxCounter boxes;
  std::vector<std::pair<std::string, Intake>> cases;
  {
    std::string digits = Cycle(kLong);
    cases.push_back({"all digits", {digits, "+", digits, "0"}});
  }
  {
    std::string text = Cycle(kLong);
    text[kLong / 2] = '.';
    // Cycle's digit at kLong - 1 is "0": the fraction loses that one zero.
    cases.push_back(
        {"digits with a point in the middle",
         {text, "+", text.substr(0, kLong / 2), text.substr(kLong / 2 + 1, kLong / 2 - 2)}});
  }
  cases.push_back({"spaces only", {std::string(kLong, ' '), "", "", ""}});
  {
    std::string digits;
    std::string text = SparseDigits(kLong, digits);
    // Junk(0) is a NUL: no sign; the first digits are zeros.
    cases.push_back({"junk with sparse digits",
                     {text, "+", digits.substr(digits.find_first_not_of('0')), "0"}});
  }
  {
    std::string digits;
    std::string text = "-" + SparseDigits(kLong / 2, digits);
    std::string fraction;
    text += "." + SparseDigits(kLong / 2, fraction);
    fraction.resize(fraction.find_last_not_of('0') + 1);
    cases.push_back({"signed junk with sparse digits and one point",
                     {text, "-", digits.substr(digits.find_first_not_of('0')), fraction}});
  }
  cases.push_back({"leading zeros", {std::string(kLong, '0') + "7", "+", "7", "0"}});
  cases.push_back({"trailing fraction zeros", {"-." + std::string(kLong, '0'), "-", "0", "0"}});
  cases.push_back({"fraction digit then zeros",
                   {"0." + std::string(kLong, '0') + "5" + std::string(kLong, '0'), "+", "0",
                    std::string(kLong, '0') + "5"}});
  cases.push_back({"points only", {std::string(kLong, '.'), "+", "0", "0"}});
  cases.push_back({"signs only", {std::string(kLong, '-'), "-", "0", "0"}});
  cases.push_back({"spaces around a digit",
                   {std::string(kLong, ' ') + "-5" + std::string(kLong, ' '), "-", "5", "0"}});
  for (const auto& [label, c] : cases) ExpectIntake(c, label);
  EXPECT_EQ(BoxCounter::count(), 0);
}

// An operation on long operands, with an answer that follows a pattern in n;
// the pattern is checked with bc at a small n, then the operation is run at
// ten million digits.
struct LongOperation {
  const char* label;
  std::function<std::string(std::size_t)> first, second;
  const char* operation;  // "+", "-", "*" or "/"
  std::function<std::string(std::size_t)> answer;
};

std::string Operate(MathOperator& calc, const std::string& a, const char* op,
                    const std::string& b) {
  calc.FirstNum(a);
  calc.SecondNum(b);
  switch (op[0]) {
    case '+':
      EXPECT_TRUE(calc.Addtion());
      break;
    case '-':
      EXPECT_TRUE(calc.Subtraction());
      break;
    case '*':
      calc.Multiply();
      break;
    default:
      calc.Division();
      break;
  }
  return calc.Result();
}

std::string Rep(std::size_t n, char c) { return std::string(n, c); }

TEST(LongTextTest, OperationsOnTenMillionDigits) {
  const std::vector<LongOperation> cases = {
      {"carry through every column", [](auto n) { return Rep(n, '9'); },
       [](auto n) { return Rep(n, '1'); }, "+",
       [](auto n) { return "+1" + Rep(n - 1, '1') + "0"; }},
      {"aligned fractions", [](auto n) { return "-" + Rep(n / 2, '9') + "." + Rep(n / 2, '9'); },
       [](auto n) { return "-." + Rep(n / 2 - 1, '0') + "1"; }, "+",
       [](auto n) { return "-1" + Rep(n / 2, '0') + "." + Rep(n / 2, '0'); }},
      {"borrow through every column", [](auto n) { return "2" + Rep(n - 1, '0'); },
       [](auto n) { return "1" + Rep(n - 1, '9'); }, "-", [](auto) { return std::string("+1"); }},
      {"difference below one", [](auto) { return std::string("1"); },
       [](auto n) { return "." + Rep(n, '9'); }, "-",
       [](auto n) { return "+." + Rep(n - 1, '0') + "1"; }},
      {"long times one digit", [](auto n) { return Rep(n, '9'); },
       [](auto) { return std::string("9"); }, "*",
       [](auto n) { return "+8" + Rep(n - 1, '9') + "1"; }},
      {"long times a short fraction", [](auto n) { return "-" + Rep(n, '9'); },
       [](auto) { return std::string("0.09"); }, "*",
       [](auto n) { return "-8" + Rep(n - 2, '9') + ".91"; }},
      {"long over one digit, exact", [](auto n) { return Rep(n, '9'); },
       [](auto) { return std::string("-0.3"); }, "/",
       [](auto n) { return "-" + Rep(n, '3') + "0"; }},
      {"long over one digit, cut after 9999 places", [](auto n) { return "1" + Rep(n - 1, '0'); },
       [](auto) { return std::string("3"); }, "/",
       [](auto n) { return "+" + Rep(n - 1, '3') + "." + Rep(9999, '3'); }},
  };
  BoxCounter boxes;
  std::vector<std::string> expressions;
  for (const LongOperation& c : cases) {
    expressions.push_back(BcOperand(c.first(6)) + c.operation + "(" + BcOperand(c.second(6)) + ")");
  }
  std::vector<std::string> bc = RunBc(expressions, 9999);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const LongOperation& c = cases[i];
    SCOPED_TRACE(c.label);
    ASSERT_EQ(CanonicalNumber(c.answer(6)), CanonicalNumber(bc[i]));
    MathOperator calc;
    EXPECT_EQ(Operate(calc, c.first(6), c.operation, c.second(6)), c.answer(6));
    std::string expected = c.answer(kLong);
    std::string got = Operate(calc, c.first(kLong), c.operation, c.second(kLong));
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected)
        << "first difference at "
        << std::mismatch(got.begin(), got.end(), expected.begin(), expected.end()).first -
               got.begin();
    EXPECT_EQ(calc.ErrNum(), 0);
  }
  EXPECT_EQ(BoxCounter::count(), 0);
}

// Every byte value but the digits, the signs, the point and the space is
// dropped wherever it stands, and the first character counts as the sign
// only when it is "+" or "-" itself.
TEST(ByteTest, EveryOtherByteIsDroppedEverywhere) {
  for (int b = 0; b < 256; ++b) {
    char c = static_cast<char>(b);
    if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == ' ') continue;
    std::string x(1, c);
    ExpectIntake({x + "-1" + x + "2" + x + "." + x + "3" + x + "0" + x, "+", "12", "3"},
                 "byte " + std::to_string(b));
    ExpectIntake({"-" + x + "0" + x + "4", "-", "4", "0"},
                 "byte " + std::to_string(b) + " after -");
    ExpectIntake({x, "+", "0", "0"}, "byte " + std::to_string(b) + " alone");
  }
}

// Texts with control characters, embedded NULs and bytes that are not
// well-formed UTF-8.
TEST(ByteTest, ControlCharactersAndIllFormedUtf8) {
  using namespace std::string_literals;
  const std::vector<std::pair<const char*, Intake>> cases = {
      {"NUL inside",
       {"1\0"s
        "2.\0"s
        "5"s,
        "+", "12", "5"}},
      {"NUL first", {"\0-5"s, "+", "5", "0"}},
      {"NUL after the sign",
       {"-\0"s
        "5"s,
        "-", "5", "0"}},
      {"NUL alone", {"\0"s, "+", "0", "0"}},
      {"NULs around spaces", {"\0   \0"s, "+", "0", "0"}},
      {"tab is not trimmed", {" \t -7 ", "+", "7", "0"}},
      {"CR LF inside", {"1\r\n2.5\r\n", "+", "12", "5"}},
      {"LF alone", {"\n", "+", "0", "0"}},
      {"DEL",
       {"\x7f"
        "9\x7f",
        "+", "9", "0"}},
      {"escape sequence keeps its digits", {"\x1b[31m5\x1b[0m", "+", "3150", "0"}},
      {"lone continuation bytes",
       {"\x80\xBF"
        "5\x80",
        "+", "5", "0"}},
      {"truncated sequences",
       {"\xE2\x82"
        "1\xF0\x9F\x98",
        "+", "1", "0"}},
      {"overlong point is no point",
       {"1\xC0\xAE"
        "5",
        "+", "15", "0"}},
      {"overlong digit is no digit",
       {"\xC0\xB1\xE0\x80\xB2"
        "3",
        "+", "3", "0"}},
      {"overlong minus is no sign",
       {"\xC0\xAD"
        "5",
        "+", "5", "0"}},
      {"overlong space is not trimmed", {"\xC0\xA0-5", "+", "5", "0"}},
      {"0xFF and 0xFE",
       {"\xFF\xFE"
        "8.\xFF"
        "2",
        "+", "8", "2"}},
      {"high bytes whose low bits are digits", {"\xB1\xB2.\xB3", "+", "0", "0"}},
      {"an encoded surrogate",
       {"\xED\xA0\x80"
        "6",
        "+", "6", "0"}},
      {"fullwidth and Arabic-Indic digits",
       {"\xEF\xBC\x91\xD9\xA1"
        "4",
        "+", "4", "0"}},
      {"a point in another script",
       {"1\xE3\x80\x82"
        "5",
        "+", "15", "0"}},
  };
  BoxCounter boxes;
  for (const auto& [label, c] : cases) ExpectIntake(c, label);
  EXPECT_EQ(BoxCounter::count(), 0);
}

// Operands read from junk compute like their digits.
TEST(ByteTest, JunkOperandsCompute) {
  using namespace std::string_literals;
  MathOperator calc;
  calc.FirstNum(
      "\0-1\xC0\xAE"s
      "2\r\n.\xFF"s
      "5"s);  // 12.5: a NUL first, so no sign
  calc.SecondNum(
      "  -\x1b\x7f"
      "0.5\t");  // -0.5
  EXPECT_TRUE(calc.Addtion());
  EXPECT_EQ(calc.Result(), "+12");
  calc.Multiply();
  EXPECT_EQ(calc.Result(), "-6.25");
  calc.Division();
  EXPECT_EQ(calc.Result(), "-25");
  EXPECT_EQ(calc.ErrNum(), 0);
}

}  // namespace
}  // namespace corvelanth::testing
