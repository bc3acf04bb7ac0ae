// The operations of the second interface (Compare, Remainder,
// IntegerDivision, Power, SquareRoot) and the DivisionScale setting: the
// operand fields are read as Decimal values, the Decimal operation computes,
// and the answer goes back into the result fields in the shape Result
// renders.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "base/clock.h"
#include "base/operations.h"
#include "corvelanth/decimal.h"

namespace corvelanth::internal {
namespace {

// The most digits a result text may hold: a 32-bit index reaches them.
constexpr double kMaxResultDigits = std::numeric_limits<std::int32_t>::max();

// The number one operand's fields hold: the sign, the integer digits and the
// fraction digits without trailing zeros (the zeros alignment appends to a
// fraction change nothing, so every operation sees the operand as intake
// read it). Fails with 13 when a cell is not a digit (an operand never set
// holds the empty text).
Decimal OperandValue(const SignText& sign, const DigitArray& int_part,
                     const DigitArray& frac_part) {
  RequireDigitCells(int_part.Cells());
  RequireDigitCells(frac_part.Cells());
  std::string_view frac = frac_part.Cells();
  while (!frac.empty() && frac.back() == '0') frac.remove_suffix(1);
  std::string text;
  text.reserve(int_part.size() + frac.size() + 3);
  if (SameText(sign, "-")) text += '-';
  text += int_part.empty() ? std::string_view("0") : std::string_view(int_part.Cells());
  if (!frac.empty()) {
    text += '.';
    text += frac;
  }
  return Decimal::Parse(text);
}

Decimal FirstValue(const Fields& f) { return OperandValue(f.FirstSign, f.FirstInt, f.FirstFrac); }
Decimal SecondValue(const Fields& f) {
  return OperandValue(f.SecondSign, f.SecondInt, f.SecondFrac);
}

// Writes `value` into the result fields as Division shapes a quotient: the
// sign "+" or "-", ResultInt the integer digits ("0" below one), ResultFrac
// the fraction digits followed by one unset element. Zero is ["0"] and
// [unset] without a sign, which Result renders "0". An `exact` quotient or
// root ends at its last digit, as Division's exact quotients do ("+.25",
// not ".25" and 9997 zeros). Everything is built before a field changes;
// fails with 6 for a text past a 32-bit index.
void WriteResult(Fields& f, const Decimal& value, bool exact = false) {
  if (value.IsZero()) {
    DigitArray int_part = DigitArray::FromDigits("0");
    DigitArray frac_part = DigitArray::Unset(1);
    f.ResultInt = std::move(int_part);
    f.ResultFrac = std::move(frac_part);
    f.ResultSign.clear();
    return;
  }
  std::string text = value.ToString();
  if (static_cast<double>(text.size()) > kMaxResultDigits) throw Error(6);
  std::string_view digits = text;
  bool negative = digits.front() == '-';
  if (negative) digits.remove_prefix(1);
  std::size_t point = digits.find('.');
  if (exact && point != std::string_view::npos) {
    digits = digits.substr(0, digits.find_last_not_of('0') + 1);
    if (digits.back() == '.') {
      digits.remove_suffix(1);
      point = std::string_view::npos;
    }
  }
  DigitArray int_part = DigitArray::FromDigits(digits.substr(0, point));
  DigitArray frac_part;
  if (point != std::string_view::npos) {
    frac_part.Reserve(digits.size() - point);
    frac_part.Append(digits.substr(point + 1));
  }
  frac_part.Append(DigitArray::kUnset);
  f.ResultInt = std::move(int_part);
  f.ResultFrac = std::move(frac_part);
  AssignText(f.ResultSign, negative ? "-" : "+");
}

// The marker of a division by zero, as Division leaves it.
void WriteDivisionByZero(Fields& f) {
  DigitArray int_part = DigitArray::FromDigits("E");
  DigitArray frac_part = DigitArray::Unset(1);
  f.ResultInt = std::move(int_part);
  f.ResultFrac = std::move(frac_part);
  f.ResultSign.clear();
}

// Runs `body` as a timed, guarded operation: StartTime first, EndTime after
// a body that completes; a failure is recorded in the error record. A scale
// past the Decimal type's bound is an overflow (6).
template <typename Body>
void TimedOperation(Fields& f, Body&& body) noexcept {
  f.StartTime = ClockReading();
  Guarded(f, [&] {
    try {
      body();
    } catch (const ScaleError&) {
      throw Error(6);
    }
    f.EndTime = ClockReading();
    return true;
  });
}

// log10 of |value| for a value other than zero, to a few digits, from the
// leading digits and the exponent of its scientific text.
double Log10Magnitude(const Decimal& value) {
  std::string text = value.ToScientific();
  std::size_t e = text.find('E');
  std::string mantissa = text.substr(0, std::min<std::size_t>(e, 20));
  return std::log10(std::abs(std::strtod(mantissa.c_str(), nullptr))) +
         std::strtod(text.c_str() + e + 1, nullptr);
}

// base^exponent for an integer exponent, into the result fields. The sizes
// are checked first, so that a power whose text (or, for a negative
// exponent, the exact power it is the reciprocal of) passes a 32-bit index
// fails with 6 before any work, and a negative power too small to show a
// digit within `scale` fraction digits is zero at once.
void WritePower(Fields& f, const Decimal& base, const Decimal& exponent, std::int32_t scale) {
  if (base.IsZero()) {
    if (exponent.IsNegative()) return WriteDivisionByZero(f);
    return WriteResult(f, exponent.IsZero() ? Decimal(1) : Decimal());
  }
  if (Abs(base) == 1) {
    // Any exponent, however long: only its parity counts.
    bool odd = !DivMod(exponent, 2).remainder.IsZero();
    return WriteResult(f, base.IsNegative() && odd ? Decimal(-1) : Decimal(1));
  }
  const double magnitude = std::abs(exponent.ToDouble());
  const double log10_base = Log10Magnitude(base);
  const double fraction_digits = magnitude * static_cast<double>(base.Scale());
  if (fraction_digits > kMaxResultDigits) throw Error(6);
  if (!exponent.IsNegative()) {
    if (magnitude * log10_base > kMaxResultDigits) throw Error(6);
    return WriteResult(f, Pow(base, exponent.ToInt64()));
  }
  // The reciprocal: |value| is 10^(-magnitude * log10_base).
  if (magnitude * log10_base > static_cast<double>(scale) + 2) return WriteResult(f, Decimal());
  if (-magnitude * log10_base > kMaxResultDigits) throw Error(6);
  // The quotient 1 / base^-exponent, cut after `scale` fraction digits as
  // Division cuts; an exact one ends at its last digit.
  Decimal power = Pow(base, -exponent.ToInt64());
  Decimal quotient = Divide(1, power, scale);
  WriteResult(f, quotient, quotient * power == 1);
}

// The quotient truncated to an integer (IntegerDivision) or the remainder
// first - quotient * second, with the first operand's sign and the larger
// scale (Remainder), into the result fields. A zero divisor gives "E".
void WriteDivMod(Fields& f, Decimal DivModResult::*part) {
  Decimal first = FirstValue(f);
  Decimal second = SecondValue(f);
  if (second.IsZero()) return WriteDivisionByZero(f);
  WriteResult(f, DivMod(first, second).*part);
}

}  // namespace

// Compare: -1, 0 or 1 by value; no result field is written.
std::int32_t Compare(Fields& f) noexcept {
  std::int32_t order = 0;
  TimedOperation(f, [&] { order = corvelanth::Compare(FirstValue(f), SecondValue(f)); });
  return order;
}

void Remainder(Fields& f) noexcept {
  TimedOperation(f, [&] { WriteDivMod(f, &DivModResult::remainder); });
}

void IntegerDivision(Fields& f) noexcept {
  TimedOperation(f, [&] { WriteDivMod(f, &DivModResult::quotient); });
}

// Power: the first operand to the second, an integer (5 otherwise).
void Power(Fields& f) noexcept {
  TimedOperation(f, [&] {
    Decimal base = FirstValue(f);
    Decimal exponent = SecondValue(f);
    if (!exponent.IsInteger()) throw Error(5);
    WritePower(f, base, exponent, f.DivisionScale);
  });
}

// SquareRoot: of the first operand, cut after DivisionScale fraction digits
// as Division cuts a quotient (an exact root ends at its last digit); 5 for
// a negative operand.
void SquareRoot(Fields& f) noexcept {
  TimedOperation(f, [&] {
    Decimal value = FirstValue(f);
    if (value.IsNegative()) throw Error(5);
    Decimal root = Sqrt(value, f.DivisionScale);
    WriteResult(f, root, root * root == value);
  });
}

void SetDivisionScale(Fields& f, std::int32_t scale) noexcept {
  Guarded(f, [&] {
    if (scale < 0 || scale > MathOperator::kMaxDivisionScale) throw Error(5);
    f.DivisionScale = scale;
    return true;
  });
}

}  // namespace corvelanth::internal
