// One operation of the corvelanth program on a MathOperator: the operation
// words, the plain-decimal test of operands, and the run of one "A OP B" with
// its failure detection.
#ifndef CORVELANTH_CLI_EVALUATE_H_
#define CORVELANTH_CLI_EVALUATE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "corvelanth/math_operator.h"

namespace corvelanth::cli {

enum class Op { kAdd, kSubtract, kMultiply, kDivide };

// The operation a word names: "+" or "add", "-" or "sub", "x", "*" or "mul",
// "/" or "div". Nothing for any other word.
std::optional<Op> ParseOp(std::string_view word);

// Whether `text` is a plain decimal: optional spaces, an optional "+" or "-",
// digits with at most one "." and at least one digit, optional spaces. So
// "5", "-5.25", "5." and ".5" are plain; ".", "-", "", "1e5", "1,5" and
// "- 5" are not.
bool IsPlainDecimal(std::string_view text);

// Seconds in fixed notation with up to ten decimals, trailing zeros (and a
// trailing ".") removed: 0.0000021 -> "0.0000021", 2 -> "2", -0 -> "0".
std::string FormatSeconds(double seconds);

// What one "A OP B" gave.
struct Outcome {
  // A failure tail of the object ran (or an operation returned false): the
  // result is not printed; `error_number` and `error_description` say why.
  bool failed = false;
  std::int32_t error_number = 0;
  std::string error_description;
  // The Result text when not failed.
  std::string result;
  // ExpeledTime read right after the operation; set when the operation ran.
  std::optional<double> seconds;
  // For an operand that is not a plain decimal but was read: the number the
  // object read it as ("1e5" -> "15"). Empty otherwise.
  std::string first_read_as;
  std::string second_read_as;
};

// Sets FirstNum to `a` and SecondNum to `b` on `calc`, runs `op` and reads
// Result, stopping at the first call that fails. `calc` may have served
// earlier lines: its error record is cleared before each call, so that a
// failure is told by a nonzero ErrNum after it.
Outcome Evaluate(MathOperator& calc, std::string_view a, Op op, std::string_view b);

}  // namespace corvelanth::cli

#endif  // CORVELANTH_CLI_EVALUATE_H_
