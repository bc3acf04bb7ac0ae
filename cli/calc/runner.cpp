// The calculator's runs of statements.
#include "cli/calc/runner.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <variant>

#include "cli/calc/parser.h"
#include "cli/evaluate.h"
#include "cli/program.h"

namespace corvelanth::cli::calc {

// Values still buffered go out first, so that they appear before the error they precede. With
// source "-e", number 2 and column 5 the line starts "-e:2:5: "; an empty source leaves out the
// first part.
void Runner::Error(std::string_view source, long number, std::size_t column,
                   std::string_view message) {
  failed_ = true;
  out_.Flush();
  std::string line(source);
  if (!line.empty()) line.push_back(':');
  line.append(std::to_string(number)).push_back(':');
  line.append(std::to_string(column)).append(": ").append(message).push_back('\n');
  WriteAll(err_fd_, line);
}

// The whole line is parsed before any of it runs, then the entries are handled in order. An error
// ends only its own statement: `1; 2 3; 4` still runs the first and the last.
Session::Flow Runner::Line(std::string_view source, long number, std::string_view line) {
  std::vector<ParsedStatement> statements;
  try {
    statements = ParseLine(line);
  } catch (const std::bad_alloc&) {
    // No statement exists yet to take a column from, so the error points at column 1 and the whole
    // line is dropped.
    Error(source, number, 1, "out of memory");
    return Session::Flow::kGoOn;
  }
  std::vector<std::string> printed;
  for (ParsedStatement& parsed : statements) {
    if (const SyntaxError* error = std::get_if<SyntaxError>(&parsed)) {
      Error(source, number, error->column, error->message);
      continue;
    }
    Statement& statement = std::get<Statement>(parsed);
    std::chrono::steady_clock::time_point start;
    if (time_) start = std::chrono::steady_clock::now();
    Session::Flow flow = Session::Flow::kGoOn;
    printed.clear();
    try {
      flow = session_.Execute(std::move(statement), printed);
    } catch (const EvalError& error) {
      Error(source, number, error.column, error.message);
      continue;
    } catch (const std::bad_alloc&) {
      Error(source, number, statement.column, "out of memory");
      continue;
    }
    // Reached only when Execute returned normally, so pieces collected by a statement that then
    // failed are never written.
    for (const std::string& piece : printed) out_.Append(piece);
    if (time_) {
      std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
      // The values are flushed first so that the reading follows them.
      out_.Flush();
      WriteAll(err_fd_, TimeReading(seconds.count()) + "\n");
    }
    // Tested last, so output and timing of the quitting statement still appear; later statements
    // on the line do not run.
    if (flow == Session::Flow::kQuit) return flow;
  }
  return Session::Flow::kGoOn;
}

namespace {

// Runs the lines read from `fd` as `name`; false on a read error (reported).
bool RunFile(Runner& runner, int fd, std::string_view name, std::string_view shown,
             Session::Flow& flow) {
  LineReader reader(fd, nullptr, nullptr);
  std::string_view line;
  long number = 0;
  // The flow is tested before reading, so no further line is asked for after a quit.
  while (flow == Session::Flow::kGoOn && reader.Next(line)) {
    flow = runner.Line(shown, ++number, line);
  }
  if (reader.Failed()) {
    Report(STDERR_FILENO,
           "cannot read '" + std::string(name) + "': " + std::strerror(reader.Error()));
    return false;
  }
  return true;
}

}  // namespace

// One session serves all sources, so names assigned in one are known in the next. A file that
// cannot be opened or read does not stop the others; it only decides the exit code.
int RunSources(const std::vector<Source>& sources, bool time) {
  Session session;
  OutputBuffer out(STDOUT_FILENO);
  Runner runner(session, out, STDERR_FILENO, time);
  bool io_failed = false;
  Session::Flow flow = Session::Flow::kGoOn;
  for (const Source& source : sources) {
    if (flow == Session::Flow::kQuit || out.Failed()) break;
    if (source.kind == Source::Kind::kExpression) {
      std::string_view text = source.text;
      long number = 0;
      while (flow == Session::Flow::kGoOn) {
        std::size_t end = text.find('\n');
        flow = runner.Line("-e", ++number, text.substr(0, end));
        // This test must come before remove_prefix: npos + 1 wraps to 0, so nothing would be
        // removed and the loop would run the same text again.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
      }
      continue;
    }
    if (source.text == "-") {
      io_failed |= !RunFile(runner, STDIN_FILENO, "-", "<stdin>", flow);
      continue;
    }
    std::string path(source.text);
    int fd;
    do {
      fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      Report(STDERR_FILENO, "cannot open '" + path + "': " + std::strerror(errno));
      io_failed = true;
      continue;
    }
    // `|=` runs the file even when io_failed is already true, which `||` would skip.
    io_failed |= !RunFile(runner, fd, path, path, flow);
    ::close(fd);
  }
  // Input and output errors outrank failed statements in the exit code.
  if (!FlushOrReport(out, STDERR_FILENO)) return kExitIoError;
  if (io_failed) return kExitIoError;
  return runner.Failed() ? kExitFailure : kExitResult;
}

}  // namespace corvelanth::cli::calc
