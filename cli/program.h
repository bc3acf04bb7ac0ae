// What the modes of the corvelanth program share: the settings from the
// command line, the exit statuses and the texts of the diagnostics.
#ifndef CORVELANTH_CLI_PROGRAM_H_
#define CORVELANTH_CLI_PROGRAM_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/evaluate.h"
#include "cli/io.h"

namespace corvelanth::cli {

// The options that shape a computation.
struct Settings {
  bool strict = false;  // --strict: an operand that is not a plain decimal is a usage error
  bool quiet = false;   // -q: no warning about such operands
  bool time = false;    // --time: report ExpeledTime of each operation
};

// Exit statuses of the program.
enum ExitStatus : int {
  kExitResult = 0,          // a result (all lines gave one)
  kExitFailure = 1,         // the object recorded a failure
  kExitUsage = 2,           // a usage error (a malformed line in a batch)
  kExitDivisionByZero = 3,  // the result is "E"
  kExitIoError = 4,         // input could not be read or output not written
};

// The texts from the input in these messages are quoted, escaped and cut
// short as Quoted (cli/quote.h) does.
//
// "warning: operand '1e5' is not a plain decimal; read as 15"
std::string NotPlainWarning(std::string_view operand, std::string_view read_as);
// "operand '1e5' is not a plain decimal (--strict)"
std::string StrictRefusal(std::string_view operand);
// "unknown operation 'foo' (use + - x * / or add sub mul div)"
std::string UnknownOperation(std::string_view word);
// "error N: DESCRIPTION"
std::string FailureText(std::int32_t number, std::string_view description);
std::string FailureText(const Outcome& outcome);
// Why "A WORD B" is refused before it runs: WORD is no operation
// (UnknownOperation), or under --strict A or B is not a plain decimal
// (StrictRefusal, A's first). Nothing when it may run; `op` is then the
// operation WORD names.
std::optional<std::string> Refusal(std::string_view a, std::string_view word, std::string_view b,
                                   const Settings& settings, Op& op);
// The warnings (NotPlainWarning) for A and B, in that order, where the
// object read one that is not a plain decimal; none under -q.
std::vector<std::string> OperandWarnings(std::string_view a, std::string_view b,
                                         const Outcome& outcome, const Settings& settings);

// "time: SECONDS s", the seconds as FormatSeconds writes them.
std::string TimeReading(double seconds);

// `text` (About's banner) with its CR LF line ends as "\n".
std::string WithNewlines(std::string_view text);

// Writes one line to `fd` (standard error), "corvelanth: " in front.
void Report(int fd, std::string_view text);

// Writes what `out` (standard output) holds. When that or an earlier write
// of it failed, reports "cannot write standard output: REASON" on `err_fd`
// and returns false.
bool FlushOrReport(OutputBuffer& out, int err_fd);

}  // namespace corvelanth::cli

#endif  // CORVELANTH_CLI_PROGRAM_H_
