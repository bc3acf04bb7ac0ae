// A libFuzzer target: operand texts and member calls on one MathOperator, in
// any order. The input bytes are read as a program: each command byte picks a
// member (FirstNum, SecondNum, the four operations, Result, ErrNum,
// ErrDescription, ExpeledTime, About) and the operand texts come from the
// bytes that follow (raw bytes, texts over a small alphabet of signs, points,
// spaces and control characters, short plain numbers, long digit runs).
//
// After every call the object is checked:
// - intake: the operand's sign and digit arrays are what reading the text by
//   the intake rules gives (trimmed spaces, sign from the first character,
//   split at ".", digits only, no leading zeros in the integer part, no
//   trailing zeros in the fraction part); an empty or all-space text is
//   refused with 9 and keeps the digit arrays; nothing else changes;
// - the operations: on operands set by intake none fails; the result text has
//   the form of its operation (sign, digits, a fraction of the documented
//   width) and the exact value, checked by 128-bit integers for short
//   operands and by a base-10^9 oracle for any length (a long quotient over a
//   long divisor on its first 300 fraction digits); alignment only widens
//   the operands with zeros; after a Division, ResultFrac ends in exactly
//   one unset element;
// - Result: always one of "E", "0" or an optional sign, digits without a
//   leading zero and an optional "." with digits, and the same text when
//   called again;
// - the other members change nothing, About always gives the same banner and
//   the error record holds a known number with its description.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/digit_array.h"
#include "base/fields.h"
#include "corvelanth/math_operator.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

using corvelanth::MathOperator;
using corvelanth::internal::DigitArray;
using corvelanth::internal::Fields;
using corvelanth::internal::FieldsAccess;
using Int = __int128;

// The calls made so far, printed with a failed check.
std::string g_trace;

[[noreturn]] void Fail(const char* what, const std::string& detail = std::string()) {
  std::fprintf(stderr, "check failed: %s %s\ncalls: %s\n", what, detail.c_str(), g_trace.c_str());
  std::abort();
}

void Require(bool ok, const char* what) {
  if (!ok) Fail(what);
}

// A filter shows its box only when it failed, which no text of this size may
// make it do.
void BoxShown(std::string_view text) { Fail("message box shown:", std::string(text)); }

// ---------------------------------------------------------------------------
// The input.

using corvelanth::fuzz::Input;

// Up to 63 raw bytes.
std::string RawText(Input& in) { return std::string(in.Take(in.Byte() % 64)); }

// Up to 47 characters over the characters intake treats specially and a few
// it drops.
std::string AlphabetText(Input& in) {
  static constexpr char kAlphabet[] =
      " +-.0123456789\t\0\x01\xff\xc3\xa9"
      "e,a ..-";
  std::string text;
  for (unsigned n = in.Byte() % 48; n > 0; --n) {
    text.push_back(kAlphabet[in.Byte() % (sizeof kAlphabet - 1)]);
  }
  return text;
}

// A plain number of at most 9 integer and 7 fraction digits.
std::string PlainText(Input& in) {
  unsigned shape = in.Byte();
  std::string text = shape & 1 ? "-" : "";
  for (unsigned i = (shape >> 1) % 10; i > 0; --i) text.push_back('0' + in.Byte() % 10);
  if ((shape >> 5) % 8 != 0) {
    text.push_back('.');
    for (unsigned i = (shape >> 5) % 8; i > 0; --i) text.push_back('0' + in.Byte() % 10);
  }
  return text;
}

// A number of up to 1023 integer and 255 fraction digits: random digits,
// nines, a power of ten or a repeated pattern, long enough for the word
// kernels of multiplication and division.
std::string LongText(Input& in) {
  unsigned shape = in.Byte();
  std::size_t int_length = (in.Byte() | (in.Byte() << 8)) % 1024;
  std::size_t frac_length = shape & 2 ? in.Byte() : 0;
  std::uint32_t seed = in.Byte() | (in.Byte() << 8) | 1u;
  std::string_view pattern = in.Take(1 + in.Byte() % 8);
  auto digit = [&](std::size_t i) -> char {
    switch ((shape >> 2) % 4) {
      case 0:
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return static_cast<char>('0' + seed % 10);
      case 1:
        return '9';
      case 2:
        return i == 0 ? '1' : '0';
      default:
        return pattern.empty()
                   ? '7'
                   : static_cast<char>(
                         '0' + static_cast<unsigned char>(pattern[i % pattern.size()]) % 10);
    }
  };
  std::string text = shape & 1 ? "-" : "";
  for (std::size_t i = 0; i < int_length; ++i) text.push_back(digit(i));
  if (frac_length > 0) {
    text.push_back('.');
    for (std::size_t i = 0; i < frac_length; ++i) text.push_back(digit(int_length + i));
  }
  return text;
}

// ---------------------------------------------------------------------------
// Operands.

// An operand as intake must read `text`: the sign from the first character
// after trimming spaces, the digits of the first part without leading zeros,
// the digits of the second part without trailing zeros when the text has
// exactly one point, "0" for a part without digits. Empty when the trimmed
// text is empty (refused).
struct Operand {
  std::string sign, int_digits, frac_digits;
};

std::optional<Operand> ReadAsIntake(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  Operand op;
  op.sign = text[0] == '-' || text[0] == '+' ? std::string(1, text[0]) : "+";
  auto digits_of = [](std::string_view part) {
    std::string digits;
    for (char c : part) {
      if (c >= '0' && c <= '9') digits.push_back(c);
    }
    return digits;
  };
  std::size_t point = text.find('.');
  op.int_digits = digits_of(text.substr(0, point));
  op.int_digits.erase(0, std::min(op.int_digits.find_first_not_of('0'), op.int_digits.size()));
  if (op.int_digits.empty()) op.int_digits = "0";
  if (point != std::string_view::npos && text.find('.', point + 1) == std::string_view::npos) {
    op.frac_digits = digits_of(text.substr(point + 1));
    while (!op.frac_digits.empty() && op.frac_digits.back() == '0') op.frac_digits.pop_back();
  }
  if (op.frac_digits.empty()) op.frac_digits = "0";
  return op;
}

// The shape every successful intake leaves: "+" or "-"; at least one digit
// in each part, no other cells; no leading zero in the integer part and no
// trailing zero in the fraction part, but for a lone "0".
bool WellShaped(const std::string& sign, const DigitArray& int_part, const DigitArray& frac_part) {
  if (sign != "+" && sign != "-") return false;
  if (int_part.empty() || frac_part.empty()) return false;
  if (!DigitArray::AllDigitCells(int_part.Cells()) ||
      !DigitArray::AllDigitCells(frac_part.Cells())) {
    return false;
  }
  if (int_part.size() > 1 && int_part[0] == '0') return false;
  if (frac_part.size() > 1 && frac_part[frac_part.size() - 1] == '0') return false;
  return true;
}

// Whether an operand holds digits only (set by intake, maybe widened by
// alignment) with a sign.
bool IsSet(const std::string& sign, const DigitArray& int_part, const DigitArray& frac_part) {
  return (sign == "+" || sign == "-") && !int_part.empty() && !frac_part.empty() &&
         DigitArray::AllDigitCells(int_part.Cells()) &&
         DigitArray::AllDigitCells(frac_part.Cells());
}

// The value of a set operand times 10^8 when it has at most 9 significant
// integer and 8 significant fraction digits.
std::optional<Int> SmallValue(const std::string& sign, const DigitArray& int_part,
                              const DigitArray& frac_part) {
  std::string_view i = int_part.Cells(), f = frac_part.Cells();
  i.remove_prefix(std::min(i.find_first_not_of('0'), i.size()));
  while (!f.empty() && f.back() == '0') f.remove_suffix(1);
  if (i.size() > 9 || f.size() > 8) return std::nullopt;
  Int v = 0;
  for (char c : i) v = v * 10 + (c - '0');
  for (std::size_t k = 0; k < 8; ++k) v = v * 10 + (k < f.size() ? f[k] - '0' : 0);
  return sign == "-" ? -v : v;
}

bool IsZero(const DigitArray& a) { return a.Cells().find_first_not_of('0') == std::string::npos; }

// ---------------------------------------------------------------------------
// Whole numbers of any length in base 10^9, least significant limb first,
// without high zero limbs (zero has none): an oracle that shares nothing with
// the library's digit and word arithmetic.

using Big = std::vector<std::uint32_t>;
constexpr std::uint32_t kLimb = 1'000'000'000;

void Trim(Big& a) {
  while (!a.empty() && a.back() == 0) a.pop_back();
}

Big FromDigits(std::string_view digits) {
  Big a;
  for (std::size_t end = digits.size(); end > 0;) {
    std::size_t begin = end >= 9 ? end - 9 : 0;
    std::uint32_t v = 0;
    for (std::size_t i = begin; i < end; ++i)
      v = v * 10 + static_cast<std::uint32_t>(digits[i] - '0');
    a.push_back(v);
    end = begin;
  }
  Trim(a);
  return a;
}

std::string ToDigits(const Big& a) {
  if (a.empty()) return "0";
  std::string s = std::to_string(a.back());
  for (std::size_t i = a.size() - 1; i-- > 0;) {
    std::string limb = std::to_string(a[i]);
    s += std::string(9 - limb.size(), '0') + limb;
  }
  return s;
}

int Compare(const Big& a, const Big& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

Big Add(const Big& a, const Big& b) {
  Big r;
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    std::uint64_t s = carry + (i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] : 0);
    r.push_back(static_cast<std::uint32_t>(s % kLimb));
    carry = s / kLimb;
  }
  if (carry != 0) r.push_back(static_cast<std::uint32_t>(carry));
  return r;
}

// a - b for a >= b.
Big Sub(const Big& a, const Big& b) {
  Big r = a;
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::int64_t d = static_cast<std::int64_t>(a[i]) - borrow - (i < b.size() ? b[i] : 0);
    borrow = d < 0 ? 1 : 0;
    r[i] = static_cast<std::uint32_t>(d + borrow * kLimb);
  }
  Trim(r);
  return r;
}

Big Mul(const Big& a, const Big& b) {
  if (a.empty() || b.empty()) return {};
  std::vector<std::uint64_t> t(a.size() + b.size(), 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < b.size(); ++j) {
      std::uint64_t cur = t[i + j] + std::uint64_t{a[i]} * b[j] + carry;
      t[i + j] = cur % kLimb;
      carry = cur / kLimb;
    }
    t[i + b.size()] += carry;
  }
  Big r(t.begin(), t.end());
  Trim(r);
  return r;
}

// The digits of a set operand, integer then fraction, with `zeros` zeros
// behind.
std::string OperandDigits(const DigitArray& int_part, const DigitArray& frac_part,
                          std::size_t zeros = 0) {
  return int_part.Cells() + frac_part.Cells() + std::string(zeros, '0');
}

// ---------------------------------------------------------------------------
// Texts.

std::string Digits(Int v) {
  std::string s;
  do {
    s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  } while (v > 0);
  return s;
}

// The canonical text of a number text: "-" or nothing, no superfluous
// zeros, "0" for zero.
std::string Canonical(std::string_view t) {
  bool negative = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  std::size_t point = t.find('.');
  std::string int_part(t.substr(0, point));
  std::string frac_part(point == std::string_view::npos ? "" : t.substr(point + 1));
  int_part.erase(0, std::min(int_part.find_first_not_of('0'), int_part.size()));
  while (!frac_part.empty() && frac_part.back() == '0') frac_part.pop_back();
  if (int_part.empty() && frac_part.empty()) return "0";
  return (negative ? "-" : "") + (int_part.empty() ? "0" : int_part) +
         (frac_part.empty() ? "" : "." + frac_part);
}

// The canonical text of v / 10^scale.
std::string CanonicalScaled(Int v, int scale) {
  bool negative = v < 0;
  std::string digits = Digits(negative ? -v : v);
  if (static_cast<int>(digits.size()) <= scale) digits.insert(0, scale + 1 - digits.size(), '0');
  digits.insert(digits.size() - scale, ".");
  return Canonical((negative ? "-" : "") + digits);
}

// The canonical text of magnitude / 10^scale with a sign.
std::string CanonicalBig(bool negative, const Big& magnitude, std::size_t scale) {
  std::string digits = ToDigits(magnitude);
  if (digits.size() <= scale) digits.insert(0, scale + 1 - digits.size(), '0');
  digits.insert(digits.size() - scale, ".");
  return Canonical((negative ? "-" : "") + digits);
}

// A result text split by the grammar of Result: "E", "0", or an optional
// sign, integer digits without a leading zero (maybe none) and, when the
// fraction is shown, "." and its digits (maybe none).
struct ResultParts {
  std::string sign, int_digits, frac_digits;
  bool point = false;
};

std::optional<ResultParts> ParseResult(std::string_view text) {
  ResultParts p;
  if (text == "E" || text == "0") {
    p.int_digits = std::string(text);
    return p;
  }
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    p.sign = std::string(1, text[0]);
    text.remove_prefix(1);
  }
  std::size_t point = text.find('.');
  p.point = point != std::string_view::npos;
  p.int_digits = std::string(text.substr(0, point));
  if (p.point) p.frac_digits = std::string(text.substr(point + 1));
  for (char c : p.int_digits + p.frac_digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  if (!p.int_digits.empty() && p.int_digits[0] == '0') return std::nullopt;
  return p;
}

bool IsZeroText(const std::string& digits) {
  return digits.find_first_not_of('0') == std::string::npos;
}

// ---------------------------------------------------------------------------
// Field snapshots.

bool SameFields(const Fields& a, const Fields& b) {
  return a.FirstInt == b.FirstInt && a.SecondInt == b.SecondInt && a.ResultInt == b.ResultInt &&
         a.FirstFrac == b.FirstFrac && a.SecondFrac == b.SecondFrac &&
         a.ResultFrac == b.ResultFrac && a.FirstSign == b.FirstSign &&
         a.SecondSign == b.SecondSign && a.ResultSign == b.ResultSign && a.Carry == b.Carry &&
         a.DigitTable == b.DigitTable && a.FirstDigits == b.FirstDigits &&
         a.SecondDigits == b.SecondDigits && a.FirstScale == b.FirstScale &&
         a.SecondScale == b.SecondScale && a.DivisorDigits == b.DivisorDigits &&
         a.DividendDigits == b.DividendDigits && a.LastErrNum == b.LastErrNum &&
         a.LastErrDescription == b.LastErrDescription && a.StartTime == b.StartTime &&
         a.EndTime == b.EndTime;
}

// The error record holds nothing or a failure the operations can meet, with
// its description.
void CheckErrorRecord(const Fields& f) {
  struct Known {
    std::int32_t number;
    const char* description;
  };
  static constexpr Known kKnown[] = {{0, ""},
                                     {5, "Invalid procedure call or argument"},
                                     {6, "Overflow"},
                                     {7, "Out of memory"},
                                     {9, "Subscript out of range"},
                                     {13, "Type mismatch"}};
  for (const Known& k : kKnown) {
    if (f.LastErrNum == k.number) {
      Require(f.LastErrDescription == k.description, "error description matches its number");
      return;
    }
  }
  Fail("unknown error number", std::to_string(f.LastErrNum));
}

// ---------------------------------------------------------------------------
// The calls.

class Session {
 public:
  Session() : f_(FieldsAccess::Of(calc_)) {}

  void Intake(bool first, const std::string& text) {
    g_trace += first ? "FirstNum(\"" : "SecondNum(\"";
    g_trace += text.substr(0, 40) + "\") ";
    const Fields before = f_;
    first ? calc_.FirstNum(text) : calc_.SecondNum(text);
    const std::string& sign = first ? f_.FirstSign : f_.SecondSign;
    const DigitArray& int_part = first ? f_.FirstInt : f_.SecondInt;
    const DigitArray& frac_part = first ? f_.FirstFrac : f_.SecondFrac;
    const DigitArray& int_before = first ? before.FirstInt : before.SecondInt;
    const DigitArray& frac_before = first ? before.FirstFrac : before.SecondFrac;
    std::optional<Operand> expected = ReadAsIntake(text);
    if (!expected) {
      Require(f_.LastErrNum == 9, "a refused text records 9");
      Require(f_.LastErrDescription == "Subscript out of range", "description of 9");
      Require(sign == "+", "a refused text leaves the sign +");
      Require(int_part == int_before && frac_part == frac_before,
              "a refused text keeps the digit arrays");
      Require(f_.EndTime == before.EndTime, "a refused text stamps no EndTime");
    } else {
      Require(WellShaped(sign, int_part, frac_part), "operand shape after intake");
      Require(sign == expected->sign, "operand sign as read");
      if (int_part.Cells() != expected->int_digits || frac_part.Cells() != expected->frac_digits) {
        Fail("operand digits as read:", int_part.Describe() + " " + frac_part.Describe());
      }
      Require(
          f_.LastErrNum == before.LastErrNum && f_.LastErrDescription == before.LastErrDescription,
          "a successful intake keeps the error record");
    }
    // Nothing but the operand and the clock readings changes.
    Fields same = f_;
    (first ? same.FirstSign : same.SecondSign) = first ? before.FirstSign : before.SecondSign;
    (first ? same.FirstInt : same.SecondInt) = int_before;
    (first ? same.FirstFrac : same.SecondFrac) = frac_before;
    same.LastErrNum = before.LastErrNum;
    same.LastErrDescription = before.LastErrDescription;
    same.StartTime = before.StartTime;
    same.EndTime = before.EndTime;
    Require(SameFields(same, before), "intake touches only its operand");
  }

  void Operation(unsigned which) {
    static constexpr const char* kNames[] = {"Addtion ", "Subtraction ", "Multiply ", "Division "};
    g_trace += kNames[which];
    const Fields before = f_;
    const bool set = IsSet(f_.FirstSign, f_.FirstInt, f_.FirstFrac) &&
                     IsSet(f_.SecondSign, f_.SecondInt, f_.SecondFrac);
    // The operands as the operation sees them; Subtraction inverts the
    // second sign first.
    std::string second_sign = f_.SecondSign;
    if (which == 1) second_sign = second_sign == "+" ? "-" : "+";
    bool ok = true;
    if (which == 0) ok = calc_.Addtion();
    if (which == 1) ok = calc_.Subtraction();
    if (which == 2) calc_.Multiply();
    if (which == 3) calc_.Division();
    CheckErrorRecord(f_);
    if (which == 3) {
      const std::string& cells = f_.ResultFrac.Cells();
      Require(!cells.empty() && cells.back() == DigitArray::kUnset &&
                  cells.find(DigitArray::kUnset) == cells.size() - 1,
              "after a Division ResultFrac ends in exactly one unset element");
    }
    // Rendered on a copy, so that the call sequence stays the input's.
    MathOperator probe(calc_);
    std::string text;
    try {
      text = probe.Result();
    } catch (const corvelanth::Error& e) {
      Fail("Result failed:", std::to_string(e.Number()));
    }
    g_trace += "-> \"" + text.substr(0, 40) + "\" ";
    std::optional<ResultParts> parts = ParseResult(text);
    if (!parts) Fail("result grammar:", text);
    if (!set) return;

    Require(ok, "an operation on set operands succeeds");
    Require(
        f_.LastErrNum == before.LastErrNum && f_.LastErrDescription == before.LastErrDescription,
        "an operation on set operands records no failure");
    CheckOperandsAfter(which, before, second_sign);
    CheckResultForm(which, before, second_sign, text, *parts);
    CheckExactValue(which, before, second_sign, text, *parts);

    std::optional<Int> a = SmallValue(before.FirstSign, before.FirstInt, before.FirstFrac);
    std::optional<Int> b = SmallValue(before.SecondSign, before.SecondInt, before.SecondFrac);
    if (!a || !b) return;
    std::string expected;
    if (which == 0) expected = CanonicalScaled(*a + *b, 8);
    if (which == 1) expected = CanonicalScaled(*a - *b, 8);
    if (which == 2) expected = CanonicalScaled(*a * *b, 16);
    if (which == 3) {
      if (*b == 0) {
        expected = "E";
      } else {
        // Long division to at most 9999 fraction digits, stopping at a zero
        // remainder.
        Int n = *a < 0 ? -*a : *a, d = *b < 0 ? -*b : *b;
        expected = ((*a < 0) != (*b < 0) ? "-" : "") + Digits(n / d) + ".";
        Int r = n % d;
        for (int i = 0; i < 9999 && r != 0; ++i) {
          r *= 10;
          expected += static_cast<char>('0' + static_cast<int>(r / d));
          r %= d;
        }
        expected = Canonical(expected);
      }
    }
    std::string got = text == "E" ? text : Canonical(text);
    if (got != expected) Fail("exact value:", text + " instead of " + expected);
  }

  void Result() {
    g_trace += "Result ";
    const Fields before = f_;
    std::string text;
    try {
      text = calc_.Result();
    } catch (const corvelanth::Error& e) {
      Fail("Result failed:", std::to_string(e.Number()));
    }
    if (!ParseResult(text)) Fail("result grammar:", text);
    Require(calc_.Result() == text, "Result gives the same text twice");
    Fields same = f_;
    same.StartTime = before.StartTime;
    same.EndTime = before.EndTime;
    if (text == "0") same.ResultSign = before.ResultSign;
    Require(SameFields(same, before), "Result changes only the clock readings and a zero's sign");
    Require(text != "0" || f_.ResultSign.empty(), "a result of 0 clears ResultSign");
  }

  void Query(unsigned which) {
    static constexpr const char* kNames[] = {"ErrNum ", "ErrDescription ", "ExpeledTime ",
                                             "About "};
    g_trace += kNames[which];
    const Fields before = f_;
    if (which == 0) Require(calc_.ErrNum() == f_.LastErrNum, "ErrNum reads the record");
    if (which == 1) {
      Require(calc_.ErrDescription() == f_.LastErrDescription, "ErrDescription reads the record");
    }
    if (which == 2) Require(std::isfinite(calc_.ExpeledTime()), "ExpeledTime is finite");
    if (which == 3) {
      std::string banner = calc_.About();
      if (banner_.empty()) banner_ = banner;
      Require(banner == banner_, "About gives the same banner");
      Require(banner.find("Corvelanth") != std::string::npos && banner.back() == '!',
              "About names the product and ends in !");
    }
    Require(SameFields(f_, before), "the queries change nothing");
  }

 private:
  // Addtion and Subtraction leave the operands aligned: the narrower integer
  // part widened with leading zeros, the narrower fraction part with
  // trailing zeros. Multiply and Division leave the operands as they were.
  // The first sign stays; the second may be left as the operation saw it
  // (every later call reads it from the field, so the checks here hold
  // either way).
  void CheckOperandsAfter(unsigned which, const Fields& before, const std::string& second_sign) {
    Require(f_.FirstSign == before.FirstSign &&
                (f_.SecondSign == before.SecondSign || f_.SecondSign == second_sign),
            "the operand signs after an operation");
    if (which >= 2) {
      Require(f_.FirstInt == before.FirstInt && f_.FirstFrac == before.FirstFrac &&
                  f_.SecondInt == before.SecondInt && f_.SecondFrac == before.SecondFrac,
              "Multiply and Division leave the operands");
      return;
    }
    auto widened = [](const DigitArray& now, const DigitArray& was, bool in_front) {
      if (now.size() < was.size()) return false;
      const std::string zeros(now.size() - was.size(), '0');
      return now.Cells() == (in_front ? zeros + was.Cells() : was.Cells() + zeros);
    };
    Require(
        f_.FirstInt.size() == f_.SecondInt.size() && f_.FirstFrac.size() == f_.SecondFrac.size(),
        "Addtion and Subtraction align the operands");
    Require(widened(f_.FirstInt, before.FirstInt, true) &&
                widened(f_.SecondInt, before.SecondInt, true) &&
                widened(f_.FirstFrac, before.FirstFrac, false) &&
                widened(f_.SecondFrac, before.SecondFrac, false),
            "alignment widens with zeros only");
  }

  // The form of a result on set operands; `second_sign` is the sign the
  // operation saw.
  void CheckResultForm(unsigned which, const Fields& before, const std::string& second_sign,
                       const std::string& text, const ResultParts& p) {
    const bool same_signs = before.FirstSign == second_sign;
    if (which <= 1) {
      // Exactly as many fraction digits as the wider operand when shown. A
      // zero reads "0" when its digits join to exactly that; a zero of equal
      // magnitudes has no sign and only its first fraction digit, ".0".
      const std::size_t width = std::max(before.FirstFrac.size(), before.SecondFrac.size());
      if (p.sign.empty()) {
        Require(text == "0" ? width == 1 : text == ".0" && !same_signs && width > 1,
                "a zero sum reads 0, or .0 when the magnitudes cancel");
        return;
      }
      Require(p.point ? p.frac_digits.size() == width : width == 1,
              "a sum has the wider operand's fraction digits");
      if (IsZeroText(p.int_digits + p.frac_digits)) {
        Require(same_signs, "a signed zero sum comes of operands of one sign");
      }
      return;
    }
    const bool zero_first = IsZero(before.FirstInt) && IsZero(before.FirstFrac);
    const bool zero_second = IsZero(before.SecondInt) && IsZero(before.SecondFrac);
    if (which == 2) {
      // S fraction digits, the scales of both operands; a zero product
      // reads 0 (S = 0) or a sign and ".0".
      auto scale = [](const DigitArray& frac) { return IsZero(frac) ? 0 : frac.size(); };
      const std::size_t s = scale(before.FirstFrac) + scale(before.SecondFrac);
      if (zero_first || zero_second) {
        Require(s == 0 ? text == "0" : text == (same_signs ? "+.0" : "-.0"),
                "a zero product reads 0 or a sign and .0");
        return;
      }
      Require(p.sign == (same_signs ? "+" : "-"), "the sign of a product");
      Require(s == 0 ? !p.point : p.frac_digits.size() == s, "a product has S fraction digits");
      Require(!p.int_digits.empty() || p.point, "a product has digits");
      return;
    }
    if (zero_second) {
      Require(text == "E", "a zero divisor gives E");
      return;
    }
    if (zero_first) {
      Require(text == "0", "a zero dividend gives 0");
      return;
    }
    Require(p.sign == (same_signs ? "+" : "-"), "the sign of a quotient");
    Require(!p.int_digits.empty() || p.point, "a quotient has digits");
    Require(!p.point || (!p.frac_digits.empty() && p.frac_digits.size() <= 9999),
            "a quotient has 1 to 9999 fraction digits when shown");
    Require(!p.point || p.frac_digits.size() == 9999 || p.frac_digits.back() != '0',
            "a quotient that ends early ends in a non-zero digit");
  }

  // The exact value of a result on set operands of any length, by the
  // oracle above: sums and products as they are, a quotient Q with f
  // fraction digits by Q D <= N < (Q + 1) D for N = A 10^f and D = B, both
  // scaled to whole numbers, with equality when it ends before 9999 digits
  // (the quotient is then exact).
  void CheckExactValue(unsigned which, const Fields& before, const std::string& second_sign,
                       const std::string& text, const ResultParts& p) {
    const bool negative_first = before.FirstSign == "-";
    const bool negative_second = second_sign == "-";
    const std::size_t s1 = before.FirstFrac.size(), s2 = before.SecondFrac.size();
    std::string expected;
    if (which <= 1) {
      const std::size_t scale = std::max(s1, s2);
      Big a = FromDigits(OperandDigits(before.FirstInt, before.FirstFrac, scale - s1));
      Big b = FromDigits(OperandDigits(before.SecondInt, before.SecondFrac, scale - s2));
      if (negative_first == negative_second) {
        expected = CanonicalBig(negative_first, Add(a, b), scale);
      } else if (Compare(a, b) >= 0) {
        expected = CanonicalBig(negative_first, Sub(a, b), scale);
      } else {
        expected = CanonicalBig(negative_second, Sub(b, a), scale);
      }
    } else if (which == 2) {
      Big product = Mul(FromDigits(OperandDigits(before.FirstInt, before.FirstFrac)),
                        FromDigits(OperandDigits(before.SecondInt, before.SecondFrac)));
      expected = CanonicalBig(negative_first != negative_second, product, s1 + s2);
    } else {
      if (text == "E" || text == "0") return;  // the zero cases, checked by their form
      // A long quotient over a long divisor is checked on its first 300
      // fraction digits (the floor of A 10^300 / B), which keeps the
      // product Q D small; the rest is the fast kernels' target's.
      std::size_t f = p.frac_digits.size();
      const std::size_t divisor_digits = before.SecondInt.size() + s2 + s1;
      bool exact_expected = f < 9999;
      if ((p.int_digits.size() + f) * divisor_digits > 2'000'000 && f > 300) {
        f = 300;
        exact_expected = false;
      }
      Big n = FromDigits(OperandDigits(before.FirstInt, before.FirstFrac, s2 + f));
      Big d = FromDigits(OperandDigits(before.SecondInt, before.SecondFrac, s1));
      Big qd = Mul(FromDigits(p.int_digits + p.frac_digits.substr(0, f)), d);
      const int c = Compare(qd, n);
      if (c > 0 || (exact_expected && c != 0) || Compare(n, Add(qd, d)) >= 0) {
        Fail("exact quotient:", text.substr(0, 60));
      }
      return;
    }
    if (Canonical(text) != expected) {
      Fail("exact value:", text.substr(0, 60) + " instead of " + expected.substr(0, 60));
    }
  }

  MathOperator calc_;
  Fields& f_;
  std::string banner_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  corvelanth::SetMessageBoxSink(BoxShown);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in{std::string_view(reinterpret_cast<const char*>(data), size)};
  g_trace.clear();
  Session session;
  while (!in.rest.empty()) {
    unsigned op = in.Byte();
    switch (op % 16) {
      case 0:
      case 1:
        session.Intake(op % 2 == 0, PlainText(in));
        break;
      case 2:
      case 3:
        session.Intake(op % 2 == 0, RawText(in));
        break;
      case 4:
      case 5:
        session.Intake(op % 2 == 0, AlphabetText(in));
        break;
      case 6:
      case 7:
        session.Intake(op % 2 == 0, LongText(in));
        break;
      case 8:
      case 9:
      case 10:
      case 11:
        session.Operation(op % 16 - 8);
        break;
      case 12:
        session.Result();
        break;
      case 13:
        session.Query((op >> 4) & 1);  // ErrNum or ErrDescription
        break;
      default:
        session.Query(op % 16 - 12);  // ExpeledTime or About
        break;
    }
  }
  return 0;
}
