// corvelanth: the command-line face of the calculator.
//
//   corvelanth [--strict] [-q] [--time] [--] A OP B   one operation
//   corvelanth [--strict] [-q] [--time] < LINES       one operation a line
//   corvelanth --calls | --about | --help | --version
//   corvelanth [--time] [-e EXPR]... [FILE...]       the calculator's language
//   corvelanth [--time]                              (on a terminal) its prompt
//   --threads N with any of them but --about, --help and --version
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch.h"
#include "cli/calc/prompt.h"
#include "cli/calc/runner.h"
#include "cli/calls.h"
#include "cli/evaluate.h"
#include "cli/io.h"
#include "cli/program.h"
#include "cli/quote.h"
#include "corvelanth/math_operator.h"
#include "corvelanth/threads.h"
#include "corvelanth/version.h"

namespace corvelanth::cli {
namespace {

constexpr std::string_view kUsage =
    "usage: corvelanth [--strict] [-q] [--time] [--] [A OP B]   (no A OP B: lines from stdin)\n"
    "OP is + - x * / or add sub mul div; more in 'corvelanth --help'\n"
    "       corvelanth [--time] [-e EXPR]... [FILE...]   (statements such as 1+2*3)\n";

constexpr std::string_view kHelp =
    "usage: corvelanth [--strict] [-q] [--time] [--] A OP B\n"
    "       corvelanth [--strict] [-q] [--time] < LINES\n"
    "       corvelanth --calls | --about | --help | --version\n"
    "       corvelanth [--time] [--threads N] [-e EXPR]... [FILE...]\n"
    "       corvelanth [--time] [--threads N]      (standard input a terminal)\n"
    "\n"
    "Exact decimal arithmetic on numbers of any length.\n"
    "\n"
    "With operands, runs A OP B and prints the result. OP is one of + - x * /\n"
    "or add sub mul div (quote * for the shell). Arguments such as -5, -.5 or -\n"
    "are operands, not options (corvelanth -5 - -3); \"--\" ends the options, for\n"
    "an operand that looks like one (corvelanth -- -e5 + 1).\n"
    "\n"
    "Without operands, reads lines \"A OP B\" from standard input and writes one\n"
    "line for each: the result, \"error N: DESCRIPTION\" for a failed operation,\n"
    "or \"error: ...\" for a malformed line. Blank lines and lines starting with\n"
    "\"#\" give nothing.\n"
    "\n"
    "Any text is read as a number (\"1e5\" as 15, \"1,234.5\" as 1234.5). An operand\n"
    "that is not a plain decimal (spaces, a sign, digits with at most one \".\")\n"
    "is read that way with a warning on standard error.\n"
    "\n"
    "The calculator: -e EXPR (repeatable) and FILEs (- for standard input) are\n"
    "statements run in the order given, on one session; on a terminal with no\n"
    "operands, a prompt reads them (Ctrl-C stops a computation, Ctrl-D ends).\n"
    "Three operands with an operation word in the middle are A OP B; other\n"
    "operands are FILEs when each is - or an existing file. Statements:\n"
    "  1+2*3   -2^2   2^3^2   2^-1   x = 2^100   x/3   sqrt(2)   last*2\n"
    "  1 < 2 && !(3 == 4)   round(2.675, 2)   divmod(17, 5)   min(1, 2, 3)\n"
    "  scale = 50   mode = half_even   help   quit   # comment; ; between statements\n"
    "Sums, differences, products, remainders and powers are exact; '/', sqrt\n"
    "and negative powers give 'scale' fraction digits (default 20, as bc -l),\n"
    "cut toward zero unless 'mode' says otherwise; 'help' lists the rest. An\n"
    "error is one line FILE:LINE:COLUMN: MESSAGE; the run goes on, with exit\n"
    "status 1 at the end. --strict and -q apply to A OP B only.\n"
    "\n"
    "Products and divisions of numbers above about a hundred thousand digits\n"
    "can use several threads: the calculator uses one for each processor, A OP\n"
    "B, lines and --calls one, unless --threads says otherwise. The results\n"
    "are the same for every count.\n"
    "\n"
    "  --strict       refuse operands that are not plain decimals (exit status 2)\n"
    "  -q, --quiet    no warning about such operands\n"
    "  --time         print the time of each operation on standard error\n"
    "  --threads N    use up to N threads (1 to 256) for the longest operations\n"
    "  -e EXPR        run the statements EXPR (the calculator)\n"
    "  --calls        read member calls (FirstNum=TEXT, Result, ...) from standard input\n"
    "  --about        print the component's banner\n"
    "  -h, --help     print this help\n"
    "  --version      print the version\n"
    "\n"
    "Exit status: 0 result; 1 the operation failed; 2 usage error or malformed\n"
    "line; 3 division by zero (the result E is printed); 4 input or output error.\n"
    "In a batch the first of 2, 1, 3 that applies to some line is returned.\n";

enum class Mode { kCompute, kAbout, kCalls, kHelp, kVersion };

struct Arguments {
  Mode mode = Mode::kCompute;
  std::string_view mode_option;  // the option that chose a mode other than kCompute
  Settings settings;
  std::vector<std::string_view> operands;
  // The calculator's -e texts, each with the count of operands before it.
  std::vector<std::pair<std::size_t, std::string_view>> expressions;
  bool calculator = false;          // -e, or operands that are all files
  std::optional<unsigned> threads;  // --threads N
};

// The N of --threads N: a count from 1 to kMaxThreadCount in decimal digits.
std::optional<unsigned> ThreadCountArgument(std::string_view text) {
  unsigned n = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, n);
  if (text.empty() || text[0] == '+' || error != std::errc() || stop != end || n < 1 ||
      n > kMaxThreadCount) {
    return std::nullopt;
  }
  return n;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whether an argument is an option: "--", "--word" or "-letters". Anything
// else starting with "-" ("-", "-5", "-.5", "--5") is an operand.
bool LooksLikeOption(std::string_view arg) {
  if (arg == "--") return true;
  if (arg.size() >= 3 && arg.substr(0, 2) == "--") return IsLetter(arg[2]);
  return arg.size() >= 2 && arg[0] == '-' && IsLetter(arg[1]);
}

// Writes "corvelanth: MESSAGE" and the usage hint to standard error and
// gives the usage exit status.
int UsageError(std::string_view message) {
  Report(STDERR_FILENO, message);
  WriteAll(STDERR_FILENO, kUsage);
  return kExitUsage;
}

// Whether operands and -e options are the calculator's: any -e, or operands
// that are each "-" or an existing file, unless they read as A OP B (three,
// with an operation word in the middle).
bool IsCalculatorRun(const Arguments& args) {
  if (!args.expressions.empty()) return true;
  if (args.operands.empty()) return false;
  if (args.operands.size() == 3 && ParseOp(args.operands[1])) return false;
  for (std::string_view operand : args.operands) {
    struct stat info;
    if (operand != "-" && ::stat(std::string(operand).c_str(), &info) != 0) return false;
  }
  return true;
}

// The calculator's sources in the order of the command line.
std::vector<calc::Source> CalculatorSources(const Arguments& args) {
  std::vector<calc::Source> sources;
  std::size_t next = 0;
  for (std::size_t i = 0; i <= args.operands.size(); ++i) {
    while (next < args.expressions.size() && args.expressions[next].first == i) {
      sources.push_back({calc::Source::Kind::kExpression, args.expressions[next++].second});
    }
    if (i < args.operands.size()) sources.push_back({calc::Source::Kind::kFile, args.operands[i]});
  }
  return sources;
}

// Parses the arguments; on a usage error returns its message. --help wins
// over everything else; --about, --calls and --version stand alone.
std::optional<std::string> Parse(int argc, char** argv, Arguments& args) {
  bool options_ended = false;
  bool help = false;
  int options = 0;
  std::string_view unknown;
  std::optional<std::string> bad_threads;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (options_ended || !LooksLikeOption(arg)) {
      args.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    if (arg == "--threads" || arg.substr(0, 10) == "--threads=") {
      std::string_view count;
      if (arg == "--threads") {
        if (i + 1 == argc) return std::string("option '--threads' needs a count");
        count = argv[++i];
      } else {
        count = arg.substr(10);
      }
      args.threads = ThreadCountArgument(count);
      if (!args.threads && !bad_threads) {
        bad_threads = "'--threads' takes a count from 1 to " + std::to_string(kMaxThreadCount) +
                      ", not " + Quoted(count);
      }
      continue;
    }
    ++options;
    if (arg == "-e") {
      if (i + 1 == argc) return std::string("option '-e' needs an expression");
      args.expressions.emplace_back(args.operands.size(), argv[++i]);
    } else if (arg == "--strict") {
      args.settings.strict = true;
    } else if (arg == "-q" || arg == "--quiet") {
      args.settings.quiet = true;
    } else if (arg == "--time") {
      args.settings.time = true;
    } else if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--about" || arg == "--calls" || arg == "--version") {
      if (args.mode == Mode::kCompute) {
        args.mode = arg == "--about"   ? Mode::kAbout
                    : arg == "--calls" ? Mode::kCalls
                                       : Mode::kVersion;
        args.mode_option = arg;
      }
    } else if (unknown.empty()) {
      unknown = arg;
    }
  }
  if (help) {
    args.mode = Mode::kHelp;
    return std::nullopt;
  }
  if (!unknown.empty()) return "unknown option " + Quoted(unknown);
  if (bad_threads) return bad_threads;
  // --threads goes with --calls, which computes, but not with --about or
  // --version.
  const bool threads_apart = args.threads && args.mode != Mode::kCalls;
  if (args.mode != Mode::kCompute && (options > 1 || threads_apart || !args.operands.empty())) {
    return "'" + std::string(args.mode_option) + "' takes no other arguments";
  }
  args.calculator = args.mode == Mode::kCompute && IsCalculatorRun(args);
  if (args.mode == Mode::kCompute && !args.calculator && !args.operands.empty() &&
      args.operands.size() != 3) {
    return "expected A OP B (3 operands), got " + std::to_string(args.operands.size());
  }
  return std::nullopt;
}

// The banner with its CR LF line ends as "\n".
int PrintAbout() {
  std::string out = WithNewlines(MathOperator().About());
  out += '\n';
  return WriteAll(STDOUT_FILENO, out) ? kExitResult : kExitIoError;
}

// One operation from the command line.
int RunOne(const Arguments& args) {
  std::string_view a = args.operands[0];
  std::string_view b = args.operands[2];
  Op op = Op::kAdd;
  if (std::optional<std::string> refusal = Refusal(a, args.operands[1], b, args.settings, op)) {
    return UsageError(*refusal);
  }

  MathOperator calc;
  Outcome outcome = Evaluate(calc, a, op, b);
  for (const std::string& warning : OperandWarnings(a, b, outcome, args.settings)) {
    Report(STDERR_FILENO, warning);
  }
  if (args.settings.time && outcome.seconds) {
    WriteAll(STDERR_FILENO, TimeReading(*outcome.seconds) + "\n");
  }
  if (outcome.failed) {
    Report(STDERR_FILENO, FailureText(outcome));
    return kExitFailure;
  }
  std::string line = std::move(outcome.result);
  line.push_back('\n');
  if (!WriteAll(STDOUT_FILENO, line)) return kExitIoError;
  return line == "E\n" ? kExitDivisionByZero : kExitResult;
}

int Main(int argc, char** argv) {
  Arguments args;
  if (std::optional<std::string> problem = Parse(argc, argv, args)) return UsageError(*problem);
  // The calculator on every processor unless told otherwise; the component's
  // modes (A OP B, lines, --calls) on one, as the component itself.
  const bool calculator =
      args.mode == Mode::kCompute &&
      (args.calculator || (args.operands.empty() && ::isatty(STDIN_FILENO) == 1));
  if (args.threads) {
    SetThreadCount(*args.threads);
  } else if (calculator) {
    SetThreadCount(0);
  }
  switch (args.mode) {
    case Mode::kHelp:
      return WriteAll(STDOUT_FILENO, kHelp) ? kExitResult : kExitIoError;
    case Mode::kVersion:
      return WriteAll(STDOUT_FILENO, "corvelanth " CORVELANTH_VERSION_STRING "\n") ? kExitResult
                                                                                   : kExitIoError;
    case Mode::kAbout:
      return PrintAbout();
    case Mode::kCalls: {
      std::ios::sync_with_stdio(false);
      int status = RunCalls(STDIN_FILENO, std::cout, std::cerr);
      std::cout.flush();
      return std::cout ? status : kExitIoError;
    }
    case Mode::kCompute:
      break;
  }
  if (args.calculator) return calc::RunSources(CalculatorSources(args), args.settings.time);
  if (args.operands.empty() && ::isatty(STDIN_FILENO) == 1)
    return calc::RunPrompt(args.settings.time);
  if (args.operands.empty()) {
    return RunBatch(STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO, args.settings);
  }
  return RunOne(args);
}

}  // namespace
}  // namespace corvelanth::cli

int main(int argc, char** argv) {
  try {
    return corvelanth::cli::Main(argc, argv);
  } catch (const std::bad_alloc&) {
    corvelanth::cli::Report(STDERR_FILENO, "out of memory");
  } catch (const std::exception& e) {
    corvelanth::cli::Report(STDERR_FILENO, e.what());
  }
  return corvelanth::cli::kExitIoError;
}
