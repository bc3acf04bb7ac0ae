// One operation of the corvelanth program on a MathOperator.
#include "cli/evaluate.h"

#include <cassert>
#include <charconv>
#include <limits>
#include <system_error>

#include "component/fields.h"

namespace corvelanth::cli {
namespace {

using internal::DigitArray;
using internal::Fields;
using internal::FieldsAccess;

// A number no failure carries: the failures are the platform's run-time
// error numbers, all small and positive.
constexpr std::int32_t kNoFailureMark = std::numeric_limits<std::int32_t>::min();

// Runs `call` and tells whether a failure tail of `calc` ran meanwhile.
//
// The error record is never cleared, and a repeat of the same failure writes
// the same number and description again, so comparing the record before and
// after a call misses the second of two equal failures. The clock stamps do
// not settle it either: a division can record a failed step and still end
// normally, stamping EndTime, and two readings of a coarse clock can be equal.
// What every failure tail does is write LastErrNum. So the number is replaced
// by a mark no failure carries before the call; if the mark is still there
// afterwards no tail ran, and the saved number is put back. The program is
// part of this project and reaches the field through FieldsAccess on purpose:
// the public members offer no reliable signal. `call` must not throw.
template <typename Call>
bool FailureRecorded(MathOperator& calc, Call&& call) noexcept {
  Fields& f = FieldsAccess::Of(calc);
  const std::int32_t saved = f.LastErrNum;
  f.LastErrNum = kNoFailureMark;
  call();
  if (f.LastErrNum != kNoFailureMark) return true;
  f.LastErrNum = saved;
  return false;
}

// The number an operand was read as, from the fields intake left: "-" for a
// negative sign, the integer digits, then "." and the fraction digits unless
// the fraction is the lone "0". "1e5" gives "15", "-abc" gives "-0".
std::string ReadAs(const internal::SignText& sign, const DigitArray& int_part,
                   const DigitArray& frac_part) {
  std::string text;
  if (sign == "-") text += '-';
  for (std::size_t i = 0; i < int_part.size(); ++i) text += int_part.Text(i);
  bool zero_fraction = frac_part.size() == 1 && frac_part.Text(0) == "0";
  if (!frac_part.empty() && !zero_fraction) {
    text += '.';
    for (std::size_t i = 0; i < frac_part.size(); ++i) text += frac_part.Text(i);
  }
  return text;
}

// Marks `out` failed with the failure in the error record of `calc`.
void FailFromRecord(const MathOperator& calc, Outcome& out) {
  out.failed = true;
  out.error_number = calc.ErrNum();
  out.error_description = calc.ErrDescription();
}

const char* MemberName(Op op) {
  switch (op) {
    case Op::kAdd:
      return "Addtion";
    case Op::kSubtract:
      return "Subtraction";
    case Op::kMultiply:
      return "Multiply";
    case Op::kDivide:
      return "Division";
  }
  return "?";
}

}  // namespace

std::optional<Op> ParseOp(std::string_view word) {
  if (word == "+" || word == "add") return Op::kAdd;
  if (word == "-" || word == "sub") return Op::kSubtract;
  if (word == "x" || word == "*" || word == "mul") return Op::kMultiply;
  if (word == "/" || word == "div") return Op::kDivide;
  return std::nullopt;
}

// Scans: spaces, a sign, digits with one "." at most, spaces, the end.
bool IsPlainDecimal(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  bool point = false;
  for (; i < n; ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  while (i < n && text[i] == ' ') ++i;
  return i == n && digits > 0;
}

std::string FormatSeconds(double seconds) {
  char buffer[64];
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed, 10);
  if (ec != std::errc()) return "?";
  std::string text(buffer, end);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return text;
}

Outcome Evaluate(MathOperator& calc, std::string_view a, Op op, std::string_view b) {
  Outcome out;
  Fields& f = FieldsAccess::Of(calc);

  if (FailureRecorded(calc, [&] { calc.FirstNum(a); })) {
    FailFromRecord(calc, out);
    return out;
  }
  if (!IsPlainDecimal(a)) out.first_read_as = ReadAs(f.FirstSign, f.FirstInt, f.FirstFrac);
  if (FailureRecorded(calc, [&] { calc.SecondNum(b); })) {
    FailFromRecord(calc, out);
    return out;
  }
  if (!IsPlainDecimal(b)) out.second_read_as = ReadAs(f.SecondSign, f.SecondInt, f.SecondFrac);

  bool succeeded = true;
  bool recorded = FailureRecorded(calc, [&] {
    switch (op) {
      case Op::kAdd:
        succeeded = calc.Addtion();
        break;
      case Op::kSubtract:
        succeeded = calc.Subtraction();
        break;
      case Op::kMultiply:
        calc.Multiply();
        break;
      case Op::kDivide:
        calc.Division();
        break;
    }
  });
  out.seconds = calc.ExpeledTime();
  if (recorded || !succeeded) {
    FailFromRecord(calc, out);
    // A false result without a written record: the record holds an older
    // failure or none, so it says nothing about this one.
    if (!recorded) {
      out.error_number = 0;
      out.error_description = std::string(MemberName(op)) + " returned False";
    }
    return out;
  }

  try {
    out.result = calc.Result();
  } catch (const Error& e) {
    out.failed = true;
    out.error_number = e.Number();
    out.error_description = e.Description();
  }
  assert(!out.failed || out.result.empty());
  return out;
}

}  // namespace corvelanth::cli
