// One operation of the corvelanth program on a MathOperator.
#include "cli/evaluate.h"

#include <cassert>
#include <charconv>
#include <system_error>

namespace corvelanth::cli {
namespace {

// Runs `call` and tells whether it failed. The error record is cleared
// first: every failure writes a nonzero number, so a nonzero ErrNum
// afterwards was written by this call, even when an earlier line failed the
// same way. (Comparing the record before and after would miss the second of
// two equal failures, and the clock stamps do not settle it either: a
// division can record a failed step and still end normally.) `call` must
// not throw.
template <typename Call>
bool FailureRecorded(MathOperator& calc, Call&& call) noexcept {
  ClearError(calc);
  call();
  return calc.ErrNum() != 0;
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

  if (FailureRecorded(calc, [&] { calc.FirstNum(a); })) {
    FailFromRecord(calc, out);
    return out;
  }
  if (!IsPlainDecimal(a)) out.first_read_as = FirstNumValue(calc);
  if (FailureRecorded(calc, [&] { calc.SecondNum(b); })) {
    FailFromRecord(calc, out);
    return out;
  }
  if (!IsPlainDecimal(b)) out.second_read_as = SecondNumValue(calc);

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
