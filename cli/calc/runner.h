// The calculator's runs of statements: lines from `-e` texts, files and
// standard input evaluated on one session, with the printed values on
// standard output and the errors, one line each, on standard error.
#ifndef CORVELANTH_CLI_CALC_RUNNER_H_
#define CORVELANTH_CLI_CALC_RUNNER_H_

#include <string>
#include <string_view>
#include <vector>

#include "cli/calc/session.h"
#include "cli/io.h"

namespace corvelanth::cli::calc {

// Runs lines of statements on a session.
class Runner {
 public:
  // `out` receives the printed values; errors and --time readings are
  // written to `err_fd` (after `out` is flushed, so that both keep their
  // order on a terminal). With `time`, each statement's time is reported.
  Runner(Session& session, OutputBuffer& out, int err_fd, bool time)
      : session_(session), out_(out), err_fd_(err_fd), time_(time) {}

  // Parses and runs one line (without its "\n") of `source` (a file name,
  // "-e", "<stdin>", or "" at the prompt), statement by statement. An error
  // is reported as "SOURCE:LINE:COLUMN: MESSAGE" (or "LINE:COLUMN: MESSAGE"
  // when `source` is empty) and the run goes on with the next statement.
  // Returns kQuit when a statement was `quit`.
  Session::Flow Line(std::string_view source, long number, std::string_view line);

  // Whether some statement failed.
  bool Failed() const noexcept { return failed_; }

 private:
  void Error(std::string_view source, long number, std::size_t column, std::string_view message);

  Session& session_;
  OutputBuffer& out_;
  int err_fd_;
  bool time_;
  bool failed_ = false;
};

// A source of statements on the command line.
struct Source {
  enum class Kind { kExpression, kFile };
  Kind kind;
  std::string_view text;  // the expression, or the file's name ("-" for standard input)
};

// Runs the sources in order on one session until the end or `quit`.
// Returns 0, 1 when some statement failed, or 4 when a file could not be
// read or standard output not written (each reported on standard error).
int RunSources(const std::vector<Source>& sources, bool time);

}  // namespace corvelanth::cli::calc

#endif  // CORVELANTH_CLI_CALC_RUNNER_H_
