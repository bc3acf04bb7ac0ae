// The calculator's language: statements run through the command's runner,
// with what they print on standard output and standard error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <new>
#include <string>
#include <variant>
#include <vector>

#include "cli/calc/lexer.h"
#include "cli/calc/parser.h"
#include "cli/calc/runner.h"
#include "cli/calc/session.h"
#include "cli/io.h"
#include "support/alloc_failure.h"

namespace corvelanth::cli::calc {
namespace {

// What a text of statements printed.
struct Printed {
  std::string out;
  std::string err;
  bool failed;
};

// Takes over `file`, which is closed here and must not be used again. The text was written through
// the file's descriptor, not through the FILE, so the rewind is what brings the file position back
// to the start; without it fread would begin at the end and find nothing.
std::string ReadBack(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  char buffer[4096];
  // Appending by count, not as a C string, keeps zero bytes in the output. A count of 0, at the
  // end or on a read error, ends the loop.
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
    text.append(buffer, got);
  }
  std::fclose(file);
  return text;
}

// Runs the lines of `text` as the source "t" on a new session.
Printed RunText(std::string_view text) {
  std::FILE* out_file = std::tmpfile();
  std::FILE* err_file = std::tmpfile();
  EXPECT_NE(out_file, nullptr);
  EXPECT_NE(err_file, nullptr);
  Session session;
  bool failed;
  {
    // Output goes through a buffer to one descriptor and errors to another, so the two texts can
    // be checked apart. The descriptors belong to the FILEs, so the buffer and the runner live in
    // an inner block that ends before ReadBack closes them.
    OutputBuffer out(fileno(out_file));
    Runner runner(session, out, fileno(err_file), false);
    long number = 0;
    for (;;) {
      // On the last line `end` is npos, and substr(0, npos) takes the whole rest. Empty text still
      // runs one empty line, and text that ends in a newline runs a final empty one.
      std::size_t end = text.find('\n');
      // Blank lines are numbered too: in "1/0\n\n2 +\n4" the faulty "2 +" is reported at t:3. A
      // quit leaves the lines after it unread, so "1\nquit\n2" prints only 1.
      if (runner.Line("t", ++number, text.substr(0, end)) == Session::Flow::kQuit) break;
      if (end == std::string_view::npos) break;
      text.remove_prefix(end + 1);
    }
    // Values still held in the buffer would be missing from out_file when it is read back.
    out.Flush();
    failed = runner.Failed();
  }
  return {ReadBack(out_file), ReadBack(err_file), failed};
}

// One input with the exact text expected on each stream. Every byte is compared, so `out` needs
// the newline after its last value and `err` the full message with its "t:line:column: " prefix.
struct Case {
  const char* input;
  const char* out;  // each value on its line
  const char* err;  // "" for none
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing parameter would be shown as the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.input; }

class StatementTest : public ::testing::TestWithParam<Case> {};

// Runs once for each Case of the suites instantiated below, on a new session each time, so no
// variable, scale or mode carries over between cases.
TEST_P(StatementTest, PrintsItsValues) {
  const Case& c = GetParam();
  Printed printed = RunText(c.input);
  EXPECT_EQ(printed.out, c.out);
  EXPECT_EQ(printed.err, c.err);
  // A case needs no field for the failure flag: it must be set exactly when an error is expected,
  // even if later statements succeed, as in "1; 1/0; 3".
  EXPECT_EQ(printed.failed, *c.err != '\0');
}

// Precedence and associativity.
INSTANTIATE_TEST_SUITE_P(
    Precedence, StatementTest,
    ::testing::Values(Case{"1+2*3", "7\n", ""}, Case{"(1+2)*3", "9\n", ""},
                      Case{"10-4-3", "3\n", ""}, Case{"2*3%4", "2\n", ""},
                      Case{"2^3^2", "512\n", ""}, Case{"-2^2", "-4\n", ""},
                      Case{"(-2)^2", "4\n", ""}, Case{"2^-2", "0.25000000000000000000\n", ""},
                      Case{"-3^2+1", "-8\n", ""}, Case{"--3", "3\n", ""}, Case{"+-+3", "-3\n", ""},
                      Case{"1 + 2 < 4", "1\n", ""}, Case{"1 < 2 && 2 < 1 || 1", "1\n", ""},
                      Case{"0 || 1 && 0", "0\n", ""}, Case{"!1 + 1", "1\n", ""},
                      Case{"!(1 + 1)", "0\n", ""}, Case{"  1\t+\t1  ", "2\n", ""}));

// Every operator, with exact sums, products, remainders and powers.
INSTANTIATE_TEST_SUITE_P(
    Operators, StatementTest,
    ::testing::Values(Case{"1.50 + 1.5", "3.00\n", ""}, Case{"0.1 + 0.2 - 0.3", "0.0\n", ""},
                      Case{"1.5 * 1.5", "2.25\n", ""},
                      Case{"123456789012345678901234567890 * 987654321098765432109876543210",
                           "121932631137021795226185032733622923332237463801111263526900\n", ""},
                      Case{"1/3", "0.33333333333333333333\n", ""},
                      Case{"-7/2", "-3.50000000000000000000\n", ""},
                      Case{"7 % 3; -7 % 3; 7.5 % -2; 1 % 0.30", "1\n-1\n1.5\n0.10\n", ""},
                      Case{"1.5^2; 10^0; 0^0; (-1)^3", "2.25\n1\n1\n-1\n", ""},
                      Case{"2^100", "1267650600228229401496703205376\n", ""},
                      Case{"2^2.0", "4\n", ""},
                      Case{"1<2; 2<=2; 3>4; 3>=4; 1==1.000; 1!=1", "1\n1\n0\n0\n1\n0\n", ""},
                      Case{"1 && 0; 1 || 0; !0; !5; 2 && 3", "0\n1\n1\n0\n1\n", ""},
                      Case{"0 && 1/0; 1 || 1/0", "0\n1\n", ""}));

// Numbers as Decimal::Parse reads them.
INSTANTIATE_TEST_SUITE_P(
    Numbers, StatementTest,
    ::testing::Values(Case{"1e3; 1.5e-3; 1E2; 25e-1", "1000\n0.0015\n100\n2.5\n", ""},
                      Case{".5; 5.; 0.00; -0; 007", "0.5\n5\n0.00\n0\n7\n", ""},
                      Case{"1.2.3 + 1", "", "t:1:4: malformed number '1.2.3'\n"},
                      Case{"12abc", "", "t:1:3: malformed number '12abc'\n"},
                      Case{"1 + 2e+", "", "t:1:8: malformed number '2e+'\n"},
                      Case{"1 + .", "", "t:1:5: unexpected character '.'\n"}));

// Functions.
INSTANTIATE_TEST_SUITE_P(
    Functions, StatementTest,
    ::testing::Values(
        Case{"sqrt(2)", "1.41421356237309504880\n", ""},
        Case{"sqrt(16); sqrt(0)", "4.00000000000000000000\n0.00000000000000000000\n", ""},
        Case{"abs(-2.50); abs(3)", "2.50\n3\n", ""},
        Case{"round(2.5); round(3.5); round(-2.675, 2); round(1234.5, -2); round(1.5, 3)",
             "2\n4\n-2.68\n1200\n1.5\n", ""},
        Case{
            "trunc(-2.7); floor(-2.1); ceil(2.1); floor(2.345, 2); ceil(-2.345, 1); trunc(9.99, 1)",
            "-2\n-3\n3\n2.34\n-2.3\n9.9\n", ""},
        Case{"divmod(17, 5); divmod(-7, 2); divmod(7.5, -2)", "3 2\n-3 -1\n-3 1.5\n", ""},
        Case{"min(3, 1.0, 2); max(-1, -2); min(4)", "1.0\n-1\n4\n", ""},
        Case{"sqrt(-1)", "", "t:1:1: square root of a negative number\n"},
        Case{"sqr(2)", "", "t:1:1: unknown function 'sqr'\n"},
        Case{"sqrt(1, 2)", "", "t:1:1: sqrt takes 1 argument, got 2\n"},
        Case{"round()", "", "t:1:1: round takes 1 or 2 arguments, got 0\n"},
        Case{"max()", "", "t:1:1: max takes 1 or more arguments, got 0\n"},
        Case{"divmod(1, 2, 3)", "", "t:1:1: divmod takes 2 arguments, got 3\n"},
        Case{"round(1.25, 0.5)", "", "t:1:13: places must be a whole number, not 0.5\n"},
        Case{"1 + divmod(7, 2)", "",
             "t:1:5: divmod gives two values; use it alone as a statement\n"},
        Case{"divmod(1, 0)", "", "t:1:1: division by zero\n"}));

// Scale and rounding modes.
INSTANTIATE_TEST_SUITE_P(
    ScaleAndModes, StatementTest,
    ::testing::Values(
        Case{"scale; mode", "20\ntoward_zero\n", ""},
        Case{"scale = 3; 2/3; -2/3; scale", "0.666\n-0.666\n3\n", ""},
        Case{"scale = 3; mode = half_up; 2/3; mode", "0.667\nhalf_up\n", ""},
        Case{"scale = 0; 7/2; mode = half_even; 5/2; 7/2", "3\n2\n4\n", ""},
        Case{"scale = 2; mode = floor; -1/3; mode = ceiling; 1/3", "-0.34\n0.34\n", ""},
        Case{"scale = 1; mode = away_from_zero; sqrt(2); mode = half_down; 0.25/1", "1.5\n0.2\n",
             ""},
        Case{"scale = 4; 2^-3; 3^-1", "0.1250\n0.3333\n", ""},
        Case{"scale = 0; 1.25 * 1.25; 1.5^2; 0.1 + 0.02", "1.5625\n2.25\n0.12\n", ""},
        Case{"scale = 5; scale + 1", "6\n", ""},
        Case{"scale = -1", "", "t:1:9: scale must be from 0 to 1000000000000000000\n"},
        Case{"scale = 1.5; scale", "20\n", "t:1:9: scale must be a whole number, not 1.5\n"},
        Case{"mode = fast; mode", "toward_zero\n",
             "t:1:8: unknown mode 'fast' (toward_zero half_even half_up half_down away_from_zero "
             "floor ceiling)\n"},
        Case{"mode = 1", "", "t:1:8: expected the name of a mode, found '1'\n"}));

// Variables and last.
INSTANTIATE_TEST_SUITE_P(
    Variables, StatementTest,
    ::testing::Values(Case{"a = 2^100; a + 1", "1267650600228229401496703205377\n", ""},
                      Case{"a = 3; a = a * a; a; A = 1; A + a", "9\n10\n", ""},
                      Case{"x_1 = 2; _y = 3; x_1 * _y", "6\n", ""},
                      Case{"last; 5; last + 1; last", "0\n5\n6\n6\n", ""},
                      Case{"divmod(7, 2); last", "3 1\n3\n", ""},
                      Case{"a = 1; a = 1/0; a", "1\n", "t:1:13: division by zero\n"},
                      Case{"y + 1", "", "t:1:1: unknown variable 'y'\n"},
                      Case{"last = 1", "", "t:1:1: cannot assign to 'last'\n"},
                      Case{"sqrt = 1", "", "t:1:1: cannot assign to 'sqrt'\n"},
                      Case{"sqrt + 1", "", "t:1:1: 'sqrt' is not a variable\n"},
                      Case{"3 = 4", "", "t:1:3: '=' assigns only to a name; '==' compares\n"}));

// Statements, lines, comments, errors and their positions.
INSTANTIATE_TEST_SUITE_P(
    Statements, StatementTest,
    ::testing::Values(
        Case{"", "", ""}, Case{";;1;;2;", "1\n2\n", ""},
        Case{"1 # two\n# a whole line\n   3 # and ; more", "1\n3\n", ""},
        Case{"1\nquit\n2", "1\n", ""}, Case{"1; quit; 2", "1\n", ""},
        Case{"1; 1/0; 3", "1\n3\n", "t:1:5: division by zero\n"},
        Case{"1/0\n\n2 +\n4", "4\n", "t:1:2: division by zero\nt:3:4: unexpected end of line\n"},
        Case{"2 3; 4", "4\n", "t:1:3: unexpected '3'\n"},
        Case{"(1", "", "t:1:3: expected ')', found end of line\n"},
        Case{"1)", "", "t:1:2: unexpected ')'\n"},
        Case{"f(1,", "", "t:1:5: unexpected end of line\n"},
        Case{"1 < 2 < 3", "", "t:1:7: comparisons do not chain; join them with &&\n"},
        Case{"1 & 2", "", "t:1:3: unexpected character '&'\n"},
        Case{"1 + \x01; \xFF", "",
             "t:1:5: unexpected character '\\x01'\nt:1:8: unexpected character '\\xFF'\n"},
        Case{"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", "",
             "t:1:1: unknown variable 'abcdefghijklmnopqrstuvwxyzabcdefghijklmn...' (52 bytes)\n"},
        Case{"0^-1", "", "t:1:2: division by zero\n"},
        Case{"2^0.5", "", "t:1:3: the power must be a whole number, not 0.5\n"},
        Case{"2^99999999999999999999", "",
             "t:1:3: the power must be a whole number, not 99999999999999999999\n"},
        Case{"2^(2^62)", "", "t:1:2: result too large: about 1.39e+18 digits (at most 1e+09)\n"},
        Case{"0.5^-(10^10)", "", "t:1:4: result too large: about 1e+10 digits (at most 1e+09)\n"},
        Case{"1^(10^18); (-1)^(10^18 + 1); 0^(10^18)", "1\n-1\n0\n", ""}));

// A plain TEST can share the name StatementTest because the parameterized cases register under
// prefixed names such as "Precedence/StatementTest". It has no parameter and calls RunText
// directly.
TEST(StatementTest, HelpDescribesTheLanguage) {
  Printed printed = RunText("help");
  EXPECT_EQ(printed.out, std::string(kLanguageHelp));
  EXPECT_EQ(printed.err, "");
}

// Nesting beyond the parser's bound is an error, not a stack overflow;
// long flat chains and deep nesting below the bound work.
TEST(StatementTest, DeepNesting) {
  // The parenthesis at column 2002 is the first one refused, after 2001 were accepted. The
  // expected text is the whole error output, so the missing ')' must not be reported as well.
  EXPECT_EQ(RunText(std::string(100000, '(')).err, "t:1:2002: expression nested too deeply\n");
  EXPECT_EQ(RunText(std::string(100000, '-') + "1").err,
            "t:1:2002: expression nested too deeply\n");
  std::string chain = "1";
  // 1500 additions to the starting 1 give 1501, so a lost or repeated term would show.
  for (int i = 0; i < 1500; ++i) chain += "+1";
  EXPECT_EQ(RunText(chain).out, "1501\n");
  std::string nested = std::string(1500, '(') + "2" + std::string(1500, ')');
  EXPECT_EQ(RunText(nested).out, "2\n");
}

TEST(TokenizeTest, NumbersTakeTheirWholeWord) {
  std::vector<Token> tokens = Tokenize("1.5e-3+x2 <= .5#c");
  ASSERT_EQ(tokens.size(), 6u);
  EXPECT_EQ(tokens[0].kind, TokenKind::kNumber);
  EXPECT_EQ(tokens[0].text, "1.5e-3");
  EXPECT_EQ(tokens[1].kind, TokenKind::kPlus);
  EXPECT_EQ(tokens[2].kind, TokenKind::kName);
  EXPECT_EQ(tokens[2].text, "x2");
  EXPECT_EQ(tokens[3].kind, TokenKind::kLessEqual);
  // Columns count from 1 and include blanks: 1.5e-3 fills 1 to 6, + is 7, x2 is 8 and 9, the blank
  // is 10, so <= starts at 11.
  EXPECT_EQ(tokens[3].column, 11u);
  EXPECT_EQ(tokens[4].text, ".5");
  EXPECT_EQ(tokens[5].kind, TokenKind::kEnd);
  // The comment yields no token; the end token stands where the '#' does, at column 16.
  EXPECT_EQ(tokens[5].column, 16u);
}

// The journal carries a session's changes to another session.
TEST(SessionTest, JournalReplaysTheChanges) {
  Session child;
  {
    std::FILE* file = std::tmpfile();
    OutputBuffer buffer(fileno(file));
    Runner runner(child, buffer, fileno(file), false);
    // Sets each kind of state checked below: two variables, the scale, the mode, and `last`
    // through the bare 42.
    runner.Line("t", 1, "a = 2^70; b = -1.50; scale = 7; mode = half_even; 42");
    buffer.Flush();
    std::fclose(file);
  }
  Session parent;
  ASSERT_TRUE(parent.Replay(child.Journal()));
  EXPECT_EQ(parent.scale(), 7);
  EXPECT_EQ(parent.mode(), RoundingMode::kHalfEven);
  std::FILE* file = std::tmpfile();
  {
    OutputBuffer buffer(fileno(file));
    Runner runner(parent, buffer, fileno(file), false);
    // `last` is asked for first because printing a value replaces it. 1/3 shows the replayed scale
    // at work: 7 places instead of the 20 a new session starts with.
    runner.Line("t", 1, "last; a; b; 1/3");
    buffer.Flush();
  }
  // Errors went to the same file, so the exact match also shows that there were none. -1.50 keeps
  // its trailing zero, and 2^70 arrives with all 22 digits.
  EXPECT_EQ(ReadBack(file), "42\n1180591620717411303424\n-1.50\n0.3333333\n");
  // A second journal holds only what was assigned since the first.
  std::string second = child.Journal();
  // Nothing ran on `child` after its first Journal(), so neither a variable nor `last` may come
  // out again.
  EXPECT_EQ(second.find("var "), std::string::npos);
  EXPECT_EQ(second.find("last "), std::string::npos);
  // Replay reports bad text by returning false: here a malformed number, an unknown record, and a
  // record without the newline that ends the other two.
  EXPECT_FALSE(parent.Replay("var a 1.2.3\n"));
  EXPECT_FALSE(parent.Replay("bogus 1\n"));
  EXPECT_FALSE(parent.Replay("scale 3"));
}

}  // namespace
}  // namespace corvelanth::cli::calc

namespace corvelanth::cli::calc {
namespace {

// Running out of memory anywhere in a statement is an error of that
// statement ("out of memory"), or a std::bad_alloc, and the session keeps
// either all of the statement's effect or none of it.
TEST(SessionTest, AllocationFailureLeavesTheSessionWhole) {
  // Parsed once, before any failure is armed, so the loop exercises execution alone. `statement`
  // refers into `parsed`, which must stay alive and unchanged until the loop ends.
  std::vector<ParsedStatement> parsed = ParseLine("a = a * 2^200 + sqrt(2)");
  ASSERT_EQ(parsed.size(), 1u);
  const Statement& statement = std::get<Statement>(parsed[0]);
  // Reads `a` by running it as a statement and returning what Execute puts into a fresh string. It
  // is called only while no failure is armed.
  auto value_of_a = [](Session& session) {
    std::vector<ParsedStatement> show = ParseLine("a");
    std::string out;
    session.Execute(std::get<Statement>(show[0]), out);
    return out;
  };
  Session reference;
  std::string ignored;
  reference.Execute(std::get<Statement>(ParseLine("a = 5")[0]), ignored);
  reference.Execute(statement, ignored);
  const std::string after = value_of_a(reference);

  long runs = 0;
  // Moves the failure one step further each round, until a round in which it does not strike.
  // There is no other limit, so the loop ends only if Triggered() at last returns false.
  for (long n = 0;; ++n, ++runs) {
    Session session;
    std::string out;
    session.Execute(std::get<Statement>(ParseLine("a = 5")[0]), out);
    bool refused;
    {
      // Armed for this block alone: setting a = 5 before it and reading `a` after it need their
      // memory.
      testing::AllocationFailure failure(n);
      try {
        session.Execute(statement, out);
      } catch (const EvalError& error) {
        // The shortage may also surface as std::bad_alloc, or without an exception; an EvalError
        // with another message would blame the statement itself.
        EXPECT_EQ(error.message, "out of memory") << n;
      } catch (const std::bad_alloc&) {
      }
      refused = failure.Triggered();
    }
    std::string a = value_of_a(session);
    // After a refusal the old and the new value are both accepted, but nothing between them. A
    // round without one must give the new value.
    EXPECT_TRUE(a == "5\n" || a == after) << n << ": " << a;
    if (!refused) {
      EXPECT_EQ(a, after);
      break;
    }
  }
  // The break skips the increments, so `runs` counts the refused rounds: if n = 5 is the first
  // undisturbed one, rounds 0 to 4 make it 5. If no failure ever struck, it would be 0 and the
  // loop would have shown nothing.
  EXPECT_GT(runs, 3);
}

}  // namespace
}  // namespace corvelanth::cli::calc
