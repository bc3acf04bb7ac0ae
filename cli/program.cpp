// The diagnostics of the corvelanth program.
#include "cli/program.h"

#include <cstring>

#include "cli/io.h"
#include "cli/quote.h"

namespace corvelanth::cli {

// For operand "1e5", which the object reads as 15, the warning names both, so the user sees which
// number was used.
std::string NotPlainWarning(std::string_view operand, std::string_view read_as) {
  std::string text = "warning: operand ";
  text.append(Quoted(operand)).append(" is not a plain decimal; read as ");
  text.append(Shortened(read_as));
  return text;
}

std::string StrictRefusal(std::string_view operand) {
  std::string text = "operand ";
  text.append(Quoted(operand)).append(" is not a plain decimal (--strict)");
  return text;
}

std::string UnknownOperation(std::string_view word) {
  std::string text = "unknown operation ";
  text.append(Quoted(word)).append(" (use + - x * / or add sub mul div)");
  return text;
}

// `op` is written only on acceptance; after a refusal it keeps the caller's value. The word is
// checked first, so an unknown operation is reported even when an operand would be refused too.
std::optional<std::string> Refusal(std::string_view a, std::string_view word, std::string_view b,
                                   const Settings& settings, Op& op) {
  std::optional<Op> named = ParseOp(word);
  if (!named) return UnknownOperation(word);
  if (settings.strict) {
    for (std::string_view operand : {a, b}) {
      if (!IsPlainDecimal(operand)) return StrictRefusal(operand);
    }
  }
  op = *named;
  return std::nullopt;
}

std::vector<std::string> OperandWarnings(std::string_view a, std::string_view b,
                                         const Outcome& outcome, const Settings& settings) {
  std::vector<std::string> warnings;
  if (settings.quiet) return warnings;
  // Evaluate leaves these fields empty for plain decimals and for operands it never read, so a
  // failure on the first operand gives no warning about either.
  if (!outcome.first_read_as.empty()) warnings.push_back(NotPlainWarning(a, outcome.first_read_as));
  if (!outcome.second_read_as.empty()) {
    warnings.push_back(NotPlainWarning(b, outcome.second_read_as));
  }
  return warnings;
}

std::string FailureText(std::int32_t number, std::string_view description) {
  std::string text = "error " + std::to_string(number) + ": ";
  text.append(description);
  return text;
}

// An operation that returned false without a record gives "error 0: Addtion returned False".
std::string FailureText(const Outcome& outcome) {
  return FailureText(outcome.error_number, outcome.error_description);
}

std::string TimeReading(double seconds) { return "time: " + FormatSeconds(seconds) + " s"; }

std::string WithNewlines(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a CR directly before an LF is dropped: "a\r\nb\r" becomes "a\nb\r".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

void Report(int fd, std::string_view text) {
  std::string line = "corvelanth: ";
  line.append(text).push_back('\n');
  // The result is ignored, so a failed write of a diagnostic goes unnoticed.
  WriteAll(fd, line);
}

bool FlushOrReport(OutputBuffer& out, int err_fd) {
  if (out.Flush()) return true;
  // Uses the errno saved at the failed write. The failure sticks in `out`, so each later call
  // reports it again.
  Report(err_fd, std::string("cannot write standard output: ") + std::strerror(out.Error()));
  return false;
}

}  // namespace corvelanth::cli
