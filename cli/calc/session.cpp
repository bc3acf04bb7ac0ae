// The evaluation of the calculator's statements.
#include "cli/calc/session.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <utility>

#include "cli/calc/lexer.h"
#include "cli/quote.h"

namespace corvelanth::cli::calc {
namespace {

// Runs parsed statements by walking their expression trees and keeps what must last between them:
// the variables, the scale, the rounding mode and the last printed value. A statement enters
// through Execute, which handles commands itself, hands assignments to Assign and otherwise
// evaluates the expression, turns it into text and then records it as last. Evaluate recurses
// through the tree, with Call for functions and Operand for reading stored values without a copy.
// Failures travel as EvalError with a column, and state is written only after the evaluation it
// depends on has succeeded. Assignments and prints also leave marks that Journal turns into text
// and clears, and Replay reads such text back into a session.
struct ModeEntry {
  std::string_view name;
  RoundingMode mode;
};

// Parsing a mode's name, printing it and listing the choices in an error all read this table, so a
// new rounding mode needs an entry here or ModeName runs into its assertion.
constexpr ModeEntry kModes[] = {
    {"toward_zero", RoundingMode::kTowardZero},
    {"half_even", RoundingMode::kHalfEven},
    {"half_up", RoundingMode::kHalfUp},
    {"half_down", RoundingMode::kHalfDown},
    {"away_from_zero", RoundingMode::kAwayFromZero},
    {"floor", RoundingMode::kFloor},
    {"ceiling", RoundingMode::kCeiling},
};

// The names of the modes, in the order of kModes, between spaces.
std::string ModeNames() {
  std::string names;
  for (const ModeEntry& entry : kModes) {
    if (!names.empty()) names.push_back(' ');
    names.append(entry.name);
  }
  return names;
}

// Names that are not variables.
bool IsReserved(std::string_view name) {
  // "scale" is absent because it can be assigned: Assign and the moving Execute test for it by
  // name. "last" is listed, so it cannot be assigned, yet StoredVariable still reads it.
  for (std::string_view word : {"help", "quit", "last", "mode", "sqrt", "abs", "round", "trunc",
                                "floor", "ceil", "divmod", "min", "max"}) {
    if (name == word) return true;
  }
  return false;
}

// Runs `operation` (a call of the decimal type); its failures become an
// EvalError at `column`.
template <class Operation>
auto Guard(std::size_t column, Operation&& operation) -> decltype(operation()) {
  // EvalError does not derive from std::exception, so one thrown inside the operation passes
  // through with its own column. The std::exception handler has to stay last, since it would also
  // catch bad_alloc and length_error and lose their wording.
  try {
    return operation();
  } catch (const DivisionByZero&) {
    throw EvalError{column, "division by zero"};
  } catch (const NegativeSquareRoot&) {
    throw EvalError{column, "square root of a negative number"};
  } catch (const std::bad_alloc&) {
    throw EvalError{column, "out of memory"};
  } catch (const std::length_error&) {
    throw EvalError{column, "result too large"};
  } catch (const std::exception& error) {
    throw EvalError{column, error.what()};
  }
}

// No upper bound on a function's arguments.
constexpr std::size_t kAnyCount = static_cast<std::size_t>(-1);

// Throws "NAME takes WANT argument(s), got N" at the call `node` unless it
// has from `low` to `high` arguments (`high` kAnyCount: `low` or more).
void CheckArity(const Node& node, std::size_t low, std::size_t high) {
  const std::size_t count = node.operands.size();
  // kAnyCount is the largest size_t, so with it as `high` the upper test holds for every count.
  if (count >= low && count <= high) return;
  // The three forms read "sqrt takes 1 argument, got 2", "min takes 1 or more arguments, got 0"
  // and "round takes 1 or 2 arguments, got 3".
  std::string want = low == high         ? std::to_string(low)
                     : high == kAnyCount ? std::to_string(low) + " or more"
                                         : std::to_string(low) + " or " + std::to_string(high);
  throw EvalError{node.column, node.name + " takes " + want + " argument" +
                                   (low == 1 && high == 1 ? "" : "s") + ", got " +
                                   std::to_string(count)};
}

Decimal Truth(bool value) { return Decimal(value ? 1 : 0); }

// The most digits a power may have (about 450 MB of words); a larger one
// would take the machine's memory and minutes before failing.
constexpr double kMaxPowerDigits = 1e9;

// Refuses base^power when its exact value (for a negative power, the power
// of |power| that the quotient starts from) would have more than
// kMaxPowerDigits digits: |power| * (the base's scale + its integer digits),
// estimated from log10 |base|.
void CheckPowerSize(const Decimal& base, std::int64_t power, std::size_t column) {
  // Zero and the power 0 need no estimate, and log10 is not taken of a zero base.
  if (base.IsZero() || power == 0) return;
  double magnitude = std::fabs(base.ToDouble());
  // A base too large for a double turns infinite, and its logarithm would say nothing, so its
  // integer digits are counted from the decimal itself. A base of magnitude 1 or less adds only
  // its scale, which lets 1^N pass for any N.
  double integer_digits = std::isinf(magnitude) ? static_cast<double>(base.Digits() - base.Scale())
                          : magnitude > 1       ? std::log10(magnitude)
                                                : 0;
  // For 1.5^10 this is 10 * (1 + 0.176), about 11.8, and the exact value 57.6650390625 has 12
  // digits. For 10^2000000000 it is 2e9, which is refused. The power becomes a double before fabs,
  // so the smallest int64 is not negated as an integer.
  double digits =
      std::fabs(static_cast<double>(power)) * (static_cast<double>(base.Scale()) + integer_digits);
  if (digits > kMaxPowerDigits) {
    char estimate[32];
    std::snprintf(estimate, sizeof estimate, "%.3g", digits);
    throw EvalError{column,
                    std::string("result too large: about ") + estimate + " digits (at most 1e+09)"};
  }
}

}  // namespace

// The header's extern declaration gives this constant external linkage, which a const at namespace
// scope would otherwise lack. The text repeats the default scale and the mode names, so it must
// change along with kDefaultScale and kModes.
const std::string_view kLanguageHelp =
    "Statements, separated by ';' or new lines ('#' starts a comment):\n"
    "  EXPR              print the value          x = EXPR      assign (prints nothing)\n"
    "  scale = N         fraction digits of / sqrt and negative powers (default 20)\n"
    "  mode = NAME       their rounding: toward_zero half_even half_up half_down\n"
    "                    away_from_zero floor ceiling\n"
    "  help, quit\n"
    "Operators, loosest first: ||  &&  < <= > >= == !=  + -  * / %  unary - + !  ^\n"
    "  (^ is right-associative and binds tighter than unary minus: -2^2 is -4)\n"
    "Functions: sqrt(x) abs(x) round(x[,places]) trunc(x[,places]) floor(x[,places])\n"
    "  ceil(x[,places]) divmod(a,b) min(a,b,...) max(a,b,...); 'last' is the last value printed\n"
    "Sums, differences, products, remainders and powers >= 0 are exact.\n";

std::optional<RoundingMode> ModeFromName(std::string_view name) {
  for (const ModeEntry& entry : kModes) {
    // The match is exact, including case and underscores.
    if (entry.name == name) return entry.mode;
  }
  return std::nullopt;
}

std::string_view ModeName(RoundingMode mode) {
  for (const ModeEntry& entry : kModes) {
    if (entry.mode == mode) return entry.name;
  }
  // Where assertions are compiled out, the caller gets "?" instead of running off the end of the
  // function.
  assert(false && "a mode without a name");
  return "?";
}

Session::Flow Session::Execute(const Statement& statement, std::string& out) {
  // The pieces are gathered apart from `out`, so a statement that throws while it is being run
  // adds no text to the caller's string.
  std::vector<std::string> pieces;
  const Flow flow = Execute(statement, pieces);
  for (const std::string& piece : pieces) out.append(piece);
  return flow;
}

Session::Flow Session::Execute(Statement&& statement, std::vector<std::string>& out) {
  const Node* node = statement.expression.get();
  // Only a plain number going to an ordinary variable takes this shortcut. "scale" still needs its
  // range check and a reserved name its error, and both come from Assign.
  if (statement.kind == Statement::Kind::kAssign && node != nullptr &&
      node->kind == Node::Kind::kNumber && statement.name != "scale" &&
      !IsReserved(statement.name)) {
    // This empties the number in the tree, so the statement must not be run again afterwards.
    Store(statement.name, std::move(statement.expression->value));
    return Flow::kGoOn;
  }
  return Execute(std::as_const(statement), out);
}

Session::Flow Session::Execute(const Statement& statement, std::vector<std::string>& out) {
  switch (statement.kind) {
    case Statement::Kind::kHelp:
      out.emplace_back(kLanguageHelp);
      return Flow::kGoOn;
    case Statement::Kind::kQuit:
      return Flow::kQuit;
    case Statement::Kind::kShowMode:
      out.emplace_back(ModeName(mode_)).push_back('\n');
      return Flow::kGoOn;
    case Statement::Kind::kSetMode: {
      std::optional<RoundingMode> mode = ModeFromName(statement.name);
      // The name is looked up before mode_ is touched, so an unknown one leaves the current mode
      // in force.
      if (!mode) {
        throw EvalError{statement.name_column,
                        "unknown mode " + Quoted(statement.name) + " (" + ModeNames() + ")"};
      }
      mode_ = *mode;
      return Flow::kGoOn;
    }
    case Statement::Kind::kAssign:
      Assign(statement);
      return Flow::kGoOn;
    case Statement::Kind::kPrint:
      break;
  }
  const Node& node = *statement.expression;
  // divmod yields two values, which a single Decimal cannot carry, so it is handled here at the
  // top of a statement; nested in an expression it reaches Call, which refuses it. "divmod(7, 2)"
  // prints "3 1" and leaves 3 in last.
  if (node.kind == Node::Kind::kCall && node.name == "divmod") {
    CheckArity(node, 2, 2);
    Decimal a = Evaluate(*node.operands[0]);
    Decimal b = Evaluate(*node.operands[1]);
    DivModResult result = Guard(node.column, [&] { return DivMod(a, b); });
    out.push_back(result.quotient.ToString());
    out.emplace_back(" ");
    out.push_back(result.remainder.ToString());
    out.emplace_back("\n");
    // The quotient is moved only after its text has been made, and last_ changes only once all the
    // output is in place, so a failure before this point keeps the old value.
    last_ = std::move(result.quotient);
    last_changed_ = true;
    return Flow::kGoOn;
  }
  // The whole expression is evaluated before last_ is replaced, so "last + 1" reads the previous
  // value throughout.
  Decimal value = Evaluate(node);
  out.push_back(value.ToString());
  out.emplace_back("\n");
  last_ = std::move(value);
  last_changed_ = true;
  return Flow::kGoOn;
}

void Session::Assign(const Statement& statement) {
  const std::string& name = statement.name;
  if (name == "scale") {
    // The new scale is computed under the old one and checked in full before it is stored. Both
    // ends of the range are allowed.
    std::int64_t scale = WholeNumber(*statement.expression, "scale");
    if (scale < 0 || scale > Decimal::kMaxScale) {
      throw EvalError{statement.expression->column,
                      "scale must be from 0 to " + std::to_string(Decimal::kMaxScale)};
    }
    scale_ = scale;
    return;
  }
  // This comes before the evaluation, so "last = 1/0" reports the forbidden name and not the
  // division.
  if (IsReserved(name)) throw EvalError{statement.column, "cannot assign to " + Quoted(name)};
  Store(name, Evaluate(*statement.expression));
}

void Session::Store(const std::string& name, Decimal value) {
  variables_.insert_or_assign(name, std::move(value));
  // Each name in assigned_ must also be a key of variables_, because Journal looks it up with
  // at(). Being a set, it holds a variable assigned several times just once.
  assigned_.insert(name);
}

std::int64_t Session::WholeNumber(const Node& node, std::string_view what) {
  Decimal value = Evaluate(node);
  std::optional<std::int64_t> whole = value.TryToInt64();
  // A value such as 2.5 has no int64 form and ends here, with the error placed at the start of the
  // argument's node and the value shortened for the message.
  if (!whole) {
    throw EvalError{node.column, std::string(what) + " must be a whole number, not " +
                                     Shortened(value.ToString())};
  }
  return *whole;
}

Decimal Session::Variable(const Node& node) const {
  // The scale is kept as an integer, so a Decimal is built for each reading and there is no stored
  // one to refer to.
  if (node.name == "scale") return Decimal(static_cast<long long>(scale_));
  return StoredVariable(node);
}

const Decimal& Session::StoredVariable(const Node& node) const {
  assert(node.name != "scale");
  // last_ lives outside the map, so it must be answered before the lookup.
  if (node.name == "last") return last_;
  auto found = variables_.find(node.name);
  if (found == variables_.end()) {
    // The reserved words are consulted only after the lookup has failed, to tell a function or
    // command used as a value, such as "sqrt + 1", from a name that was never assigned.
    if (IsReserved(node.name)) {
      throw EvalError{node.column, Quoted(node.name) + " is not a variable"};
    }
    throw EvalError{node.column, "unknown variable " + Quoted(node.name)};
  }
  return found->second;
}

// Statements assign only at their top, so a stored value stays in place
// while the rest of an expression is evaluated.
const Decimal& Session::Operand(const Node& node, Decimal& scratch) {
  // The returned reference points into the tree, the session or `scratch`, so it is usable only
  // while that owner lives and is left unchanged.
  if (node.kind == Node::Kind::kNumber) return node.value;
  if (node.kind == Node::Kind::kName && node.name != "scale") return StoredVariable(node);
  scratch = Evaluate(node);
  return scratch;
}

// Evaluates an expression tree, depth first, left operand first; && and ||
// evaluate their right operand only when it decides the value.
Decimal Session::Evaluate(const Node& node) {
  switch (node.kind) {
    case Node::Kind::kNumber:
      return node.value;
    case Node::Kind::kName:
      return Variable(node);
    case Node::Kind::kCall:
      return Call(node);
    case Node::Kind::kUnary: {
      Decimal operand = Evaluate(*node.operands[0]);
      // Truth values are ordinary decimals: !0 is 1, and the negation of any nonzero value is 0.
      if (node.op == TokenKind::kNot) return Truth(operand.IsZero());
      if (node.op == TokenKind::kPlus) return operand;
      assert(node.op == TokenKind::kMinus);
      return Guard(node.column, [&] { return -std::move(operand); });
    }
    case Node::Kind::kBinary:
      break;
  }
  assert(node.operands.size() == 2);
  // These must be settled before the operands are fetched in common below, or the right one would
  // always run. "0 && 1/0" is 0 and "1 || 1/0" is 1, neither with an error, while "3 && 5" gives 1
  // and not 5.
  if (node.op == TokenKind::kAnd || node.op == TokenKind::kOr) {
    bool left = !Evaluate(*node.operands[0]).IsZero();
    if (node.op == TokenKind::kAnd && !left) return Truth(false);
    if (node.op == TokenKind::kOr && left) return Truth(true);
    return Truth(!Evaluate(*node.operands[1]).IsZero());
  }
  if (node.op == TokenKind::kCaret) {
    Decimal base_value;
    const Decimal& base = Operand(*node.operands[0], base_value);
    // The base may be a reference to a stored variable while the power is evaluated; this holds
    // because evaluation does not write to variables_ or last_.
    std::int64_t power = WholeNumber(*node.operands[1], "the power");
    // The size is checked before Pow starts, since Guard can only report a failure once the work
    // has been attempted.
    CheckPowerSize(base, power, node.column);
    if (power >= 0) return Guard(node.column, [&] { return Pow(base, power); });
    // A negative power is a quotient and may have no finite decimal form, so it takes the
    // session's scale and rounding: 2^-2 is 1/4, or 0.25 where the scale allows two digits.
    return Guard(node.column, [&] { return Pow(base, power, scale_, mode_); });
  }
  // Each operand has its own scratch value, since both may be computed and the second would
  // otherwise overwrite the first.
  Decimal a_value, b_value;
  const Decimal& a = Operand(*node.operands[0], a_value);
  const Decimal& b = Operand(*node.operands[1], b_value);
  switch (node.op) {
    case TokenKind::kPlus:
      return Guard(node.column, [&] { return a + b; });
    case TokenKind::kMinus:
      return Guard(node.column, [&] { return a - b; });
    case TokenKind::kStar:
      return Guard(node.column, [&] { return a * b; });
    case TokenKind::kSlash:
      return Guard(node.column, [&] { return Divide(a, b, scale_, mode_); });
    case TokenKind::kPercent:
      return Guard(node.column, [&] { return a % b; });
    case TokenKind::kLess:
      return Truth(Compare(a, b) < 0);
    case TokenKind::kLessEqual:
      return Truth(Compare(a, b) <= 0);
    case TokenKind::kGreater:
      return Truth(Compare(a, b) > 0);
    case TokenKind::kGreaterEqual:
      return Truth(Compare(a, b) >= 0);
    case TokenKind::kEqual:
      return Truth(Compare(a, b) == 0);
    case TokenKind::kNotEqual:
      return Truth(Compare(a, b) != 0);
    default:
      assert(false && "an operator without an evaluation");
      // The throw keeps the function from ending without a value where the assertion is compiled
      // out.
      throw EvalError{node.column, "unknown operator"};
  }
}

Decimal Session::Call(const Node& node) {
  const std::string& name = node.name;
  const std::size_t count = node.operands.size();
  if (name == "sqrt" || name == "abs") {
    CheckArity(node, 1, 1);
    Decimal x = Evaluate(*node.operands[0]);
    if (name == "abs") return Guard(node.column, [&] { return Abs(x); });
    return Guard(node.column, [&] { return Sqrt(x, scale_, mode_); });
  }
  if (name == "round" || name == "trunc" || name == "floor" || name == "ceil") {
    CheckArity(node, 1, 2);
    Decimal x = Evaluate(*node.operands[0]);
    // Without a second argument the places are 0, so round(x) is round(x, 0).
    std::int64_t places = count == 2 ? WholeNumber(*node.operands[1], "places") : 0;
    return Guard(node.column, [&] {
      if (name == "round") return Round(x, places);
      if (name == "trunc") return Truncate(x, places);
      if (name == "floor") return Floor(x, places);
      return Ceil(x, places);
    });
  }
  if (name == "min" || name == "max") {
    CheckArity(node, 1, kAnyCount);
    Decimal best = Evaluate(*node.operands[0]);
    for (std::size_t i = 1; i < count; ++i) {
      Decimal x = Evaluate(*node.operands[i]);
      int order = Compare(x, best);
      // The comparison is strict, so among equal values the earliest argument is kept. max(3, 7,
      // 5) goes from 3 to 7 and stays there.
      if (name == "min" ? order < 0 : order > 0) best = std::move(x);
    }
    return best;
  }
  if (name == "divmod") {
    throw EvalError{node.column, "divmod gives two values; use it alone as a statement"};
  }
  throw EvalError{node.column, "unknown function " + Quoted(name)};
}

std::string Session::Journal() {
  // The scale and mode are written every time, changed or not. On a new session, "x = 2; x" gives
  // the lines "scale 20", "mode toward_zero", "last 2" and "var x 2".
  std::string text = "scale " + std::to_string(scale_) + "\n";
  text.append("mode ").append(ModeName(mode_)).push_back('\n');
  if (last_changed_) text.append("last ").append(last_.ToString()).push_back('\n');
  // Clearing the flag here and the names below makes the next call report only later changes.
  last_changed_ = false;
  for (const std::string& name : assigned_) {
    text.append("var ").append(name).push_back(' ');
    text.append(variables_.at(name).ToString()).push_back('\n');
  }
  assigned_.clear();
  return text;
}

bool Session::Replay(std::string_view journal) {
  while (!journal.empty()) {
    std::size_t end = journal.find('\n');
    // Every line must end in a newline, so a text cut off in the middle of a line is refused. An
    // empty journal is accepted and changes nothing.
    if (end == std::string_view::npos) return false;
    std::string_view line = journal.substr(0, end);
    // `line` stays usable after this, because only the view moves forward and not the characters
    // beneath it.
    journal.remove_prefix(end + 1);
    std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return false;
    std::string_view key = line.substr(0, space);
    std::string_view rest = line.substr(space + 1);
    if (key == "scale") {
      std::optional<Decimal> value = Decimal::TryParse(rest);
      std::optional<std::int64_t> scale = value ? value->TryToInt64() : std::nullopt;
      if (!scale) return false;
      // Values go straight into the members as each line is read, without Store or last_changed_,
      // so replayed variables and last do not show up in this session's own next Journal.
      scale_ = *scale;
    } else if (key == "mode") {
      std::optional<RoundingMode> mode = ModeFromName(rest);
      if (!mode) return false;
      mode_ = *mode;
    } else if (key == "last") {
      std::optional<Decimal> value = Decimal::TryParse(rest);
      if (!value) return false;
      last_ = std::move(*value);
    } else if (key == "var") {
      // The first space ends the name, and everything after it must parse as the value.
      std::size_t split = rest.find(' ');
      if (split == std::string_view::npos) return false;
      std::optional<Decimal> value = Decimal::TryParse(rest.substr(split + 1));
      if (!value) return false;
      variables_.insert_or_assign(std::string(rest.substr(0, split)), std::move(*value));
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace corvelanth::cli::calc
