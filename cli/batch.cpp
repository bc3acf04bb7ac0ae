// The batch mode of the corvelanth program.
#include "cli/batch.h"

#include <cassert>
#include <cstring>
#include <string>
#include <string_view>

#include "cli/evaluate.h"
#include "cli/io.h"
#include "corvelanth/math_operator.h"

namespace corvelanth::cli {
namespace {

bool IsFieldSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Splits `line` at white space into at most `capacity` fields stored in
// `fields`; returns the number of fields in the line (which may exceed
// `capacity`).
std::size_t SplitFields(std::string_view line, std::string_view* fields, std::size_t capacity) {
  std::size_t count = 0;
  std::size_t i = 0;
  const std::size_t n = line.size();
  for (;;) {
    while (i < n && IsFieldSeparator(line[i])) ++i;
    if (i == n) return count;
    std::size_t start = i;
    while (i < n && !IsFieldSeparator(line[i])) ++i;
    if (count < capacity) fields[count] = line.substr(start, i - start);
    ++count;
  }
}

class Batch {
 public:
  Batch(int out_fd, int err_fd, const Settings& settings)
      : out_(out_fd), err_fd_(err_fd), settings_(settings) {}

  // Before the program waits for input: the answers so far go out.
  static void BeforeWait(void* context) { static_cast<Batch*>(context)->out_.Flush(); }

  int Run(int in_fd) {
    LineReader reader(in_fd, &Batch::BeforeWait, this);
    std::string_view line;
    // Once standard output fails nothing more can be answered.
    while (!out_.Failed() && reader.Next(line)) {
      ++number_;
      Line(line);
    }
    if (!FlushOrReport(out_, err_fd_)) return kExitIoError;
    if (reader.Failed()) {
      Report(err_fd_, std::string("cannot read standard input: ") + std::strerror(reader.Error()));
      return kExitIoError;
    }
    if (malformed_) return kExitUsage;
    if (failed_) return kExitFailure;
    if (divided_by_zero_) return kExitDivisionByZero;
    return kExitResult;
  }

 private:
  // One input line: nothing for a blank or comment line, else one answer.
  void Line(std::string_view line) {
    std::string_view fields[3];
    std::size_t count = SplitFields(line, fields, 3);
    if (count == 0 || fields[0].front() == '#') return;
    if (count != 3) {
      Malformed("expected A OP B (3 fields), got " + std::to_string(count));
      return;
    }
    Op op = Op::kAdd;
    if (std::optional<std::string> refusal =
            Refusal(fields[0], fields[1], fields[2], settings_, op)) {
      Malformed(*refusal);
      return;
    }

    Outcome outcome = Evaluate(calc_, fields[0], op, fields[2]);
    for (const std::string& warning : OperandWarnings(fields[0], fields[2], outcome, settings_)) {
      Note(warning);
    }
    if (settings_.time && outcome.seconds) Note(TimeReading(*outcome.seconds));
    if (outcome.failed) {
      failed_ = true;
      std::string text = FailureText(outcome);
      Note(text);
      Answer(text);
      return;
    }
    if (outcome.result == "E") divided_by_zero_ = true;
    Answer(outcome.result);
  }

  void Answer(std::string_view text) {
    out_.Append(text);
    out_.Append('\n');
  }

  // A malformed line: "error: TEXT" as its answer, TEXT reported.
  void Malformed(const std::string& text) {
    malformed_ = true;
    Note(text);
    Answer("error: " + text);
  }

  // Reports `text` on standard error with the line number. The answers so
  // far go out first, so that both streams keep their order when they meet.
  void Note(const std::string& text) {
    out_.Flush();
    Report(err_fd_, "line " + std::to_string(number_) + ": " + text);
  }

  MathOperator calc_;
  OutputBuffer out_;
  int err_fd_;
  Settings settings_;
  long number_ = 0;
  bool malformed_ = false;
  bool failed_ = false;
  bool divided_by_zero_ = false;
};

}  // namespace

int RunBatch(int in_fd, int out_fd, int err_fd, const Settings& settings) {
  Batch batch(out_fd, err_fd, settings);
  return batch.Run(in_fd);
}

}  // namespace corvelanth::cli
