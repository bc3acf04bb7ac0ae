// --calls: member calls read from standard input, one a line.
//
//   FirstNum=TEXT    sets the operand to everything after the first "="
//   SecondNum=TEXT
//   DivisionScale=N  sets the property to the integer N
//   Result           prints the member's value
//   ...
// Blank lines and lines starting with "#" are skipped. A member that fails
// prints "error N: DESCRIPTION" in place of its value.
#include "cli/calls.h"

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "cli/io.h"
#include "cli/program.h"
#include "cli/quote.h"
#include "corvelanth/math_operator.h"

namespace corvelanth::cli {
namespace {

std::string_view TrimBlanks(std::string_view s) {
  std::size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// The double in its shortest form that reads back to the same value.
std::string ShortestDouble(double value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, ec == std::errc() ? end : buffer);
}

const char* Bool(bool b) { return b ? "True" : "False"; }

// Sets DivisionScale from the text after "=": a decimal integer with an
// optional sign and blanks around it. A text that is no integer fails with
// 13 and one outside the 32-bit range with 6, as the component's argument
// conversion does, before the property is called.
void SetDivisionScale(MathOperator& calc, std::string_view text) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::invalid_argument || end != text.data() + text.size()) throw Error(13);
  if (ec == std::errc::result_out_of_range) throw Error(6);
  calc.DivisionScale(value);
}

// The operations that return nothing: the answer is read with Result.
constexpr std::pair<std::string_view, void (MathOperator::*)()> kOperations[] = {
    {"Multiply", &MathOperator::Multiply},   {"Division", &MathOperator::Division},
    {"Remainder", &MathOperator::Remainder}, {"IntegerDivision", &MathOperator::IntegerDivision},
    {"Power", &MathOperator::Power},         {"SquareRoot", &MathOperator::SquareRoot}};

// Runs one member call; false for an unknown name. A member that throws
// prints its failure in place of a value.
bool Call(MathOperator& calc, std::string_view line, std::ostream& out) try {
  if (std::size_t eq = line.find('='); eq != std::string_view::npos) {
    std::string_view name = TrimBlanks(line.substr(0, eq));
    std::string_view text = line.substr(eq + 1);
    if (name == "FirstNum") {
      calc.FirstNum(text);
      return true;
    }
    if (name == "SecondNum") {
      calc.SecondNum(text);
      return true;
    }
    if (name == "DivisionScale") {
      SetDivisionScale(calc, text);
      return true;
    }
    return false;
  }
  std::string_view name = TrimBlanks(line);
  for (const auto& [operation, member] : kOperations) {
    if (name == operation) {
      (calc.*member)();
      return true;
    }
  }
  if (name == "Result") {
    out << calc.Result() << '\n';
  } else if (name == "ErrNum") {
    out << calc.ErrNum() << '\n';
  } else if (name == "ErrDescription") {
    out << calc.ErrDescription() << '\n';
  } else if (name == "ExpeledTime") {
    out << ShortestDouble(calc.ExpeledTime()) << '\n';
  } else if (name == "About") {
    out << WithNewlines(calc.About()) << '\n';
  } else if (name == "Addtion") {
    out << Bool(calc.Addtion()) << '\n';
  } else if (name == "Subtraction") {
    out << Bool(calc.Subtraction()) << '\n';
  } else if (name == "Compare") {
    out << calc.Compare() << '\n';
  } else if (name == "DivisionScale") {
    out << calc.DivisionScale() << '\n';
  } else {
    return false;
  }
  return true;
} catch (const Error& e) {
  out << FailureText(e.Number(), e.Description()) << '\n';
  return true;
}

}  // namespace

int RunCalls(int in_fd, std::ostream& out, std::ostream& err) {
  MathOperator calc;
  // The values so far go out whenever more input is awaited.
  LineReader reader(
      in_fd, [](void* stream) { static_cast<std::ostream*>(stream)->flush(); }, &out);
  std::string_view line;
  for (long number = 1; reader.Next(line); ++number) {
    std::string_view trimmed = TrimBlanks(line);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    if (!Call(calc, line, out)) {
      out.flush();
      err << "corvelanth: line " << number << ": unknown member call " << Quoted(trimmed)
          << " (members: FirstNum=TEXT, SecondNum=TEXT, Result, ErrNum, ErrDescription, "
             "ExpeledTime, About, Addtion, Subtraction, Multiply, Division, Compare, "
             "Remainder, IntegerDivision, Power, SquareRoot, DivisionScale, "
             "DivisionScale=N)\n";
      return kExitUsage;
    }
  }
  if (reader.Failed()) {
    out.flush();
    err << "corvelanth: cannot read standard input: " << std::strerror(reader.Error()) << '\n';
    return kExitIoError;
  }
  return kExitResult;
}

}  // namespace corvelanth::cli
