// The state of a calculator session (variables, scale, rounding mode, the
// last value printed) and the evaluation of statements on it.
#ifndef CORVELANTH_CLI_CALC_SESSION_H_
#define CORVELANTH_CLI_CALC_SESSION_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/calc/syntax.h"
#include "corvelanth/decimal.h"

namespace corvelanth::cli::calc {

// An error found while evaluating a statement: where (the column of the
// operator, function or name at fault) and why.
struct EvalError {
  std::size_t column;
  std::string message;
};

// The names of the rounding modes as `mode = NAME` takes and `mode` prints
// them ("toward_zero", "half_even", ...); nothing for an unknown name.
std::optional<RoundingMode> ModeFromName(std::string_view name);
std::string_view ModeName(RoundingMode mode);

// The text `help` prints.
extern const std::string_view kLanguageHelp;

class Session {
 public:
  // The fraction digits of '/', sqrt and negative powers unless `scale = N`
  // says otherwise.
  static constexpr std::int64_t kDefaultScale = 20;

  // What a statement asks of the run after it.
  enum class Flow { kGoOn, kQuit };

  // Runs `statement`, appending what it prints to `out` (each value on a
  // line of its own). Throws EvalError; the session is then as before the
  // statement. std::bad_alloc and other failures of the decimal type are
  // turned into EvalErrors at the column of the operation that failed.
  Flow Execute(const Statement& statement, std::string& out);
  // The same with the printed text as pieces, in order: a value's text is
  // the string it was written in, moved rather than copied.
  Flow Execute(const Statement& statement, std::vector<std::string>& out);
  // The same for a statement that runs once: a number it assigns to a
  // variable is moved out of it rather than copied.
  Flow Execute(Statement&& statement, std::vector<std::string>& out);

  std::int64_t scale() const noexcept { return scale_; }
  RoundingMode mode() const noexcept { return mode_; }

  // The changes a run of statements made, as text, and their replay on
  // another session: a prompt that evaluates statements in a child process
  // sends them back this way. Journal() holds the scale, the mode, and `last`
  // and every variable when set since the previous call (then forgets them);
  // Replay() applies such a text. Linear in the length of the values.
  std::string Journal();
  // False when `journal` is not a text Journal() wrote.
  bool Replay(std::string_view journal);

 private:
  Decimal Evaluate(const Node& node);
  Decimal Call(const Node& node);
  Decimal Variable(const Node& node) const;
  // A variable or last as stored (not scale, which is no Decimal).
  const Decimal& StoredVariable(const Node& node) const;
  // The value of `node` without a copy where one is stored (a number, a
  // variable, last); anything else evaluated into `scratch`.
  const Decimal& Operand(const Node& node, Decimal& scratch);
  void Assign(const Statement& statement);
  void Store(const std::string& name, Decimal value);
  // The value of `node` as an int64, or an EvalError at `column` saying `what` must be.
  std::int64_t WholeNumber(const Node& node, std::string_view what);

  std::map<std::string, Decimal, std::less<>> variables_;
  std::set<std::string, std::less<>> assigned_;
  std::int64_t scale_ = kDefaultScale;
  RoundingMode mode_ = RoundingMode::kTowardZero;
  Decimal last_;
  bool last_changed_ = false;  // since the last Journal()
};

}  // namespace corvelanth::cli::calc

#endif  // CORVELANTH_CLI_CALC_SESSION_H_
