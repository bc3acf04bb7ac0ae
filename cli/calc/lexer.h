// The tokens of the calculator's language, read from one line of text.
#ifndef CORVELANTH_CLI_CALC_LEXER_H_
#define CORVELANTH_CLI_CALC_LEXER_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace corvelanth::cli::calc {

enum class TokenKind {
  kNumber,        // digits, points and exponents as one word: checked by Decimal::Parse
  kName,          // a letter or '_', then letters, digits and '_'
  kPlus,          // +
  kMinus,         // -
  kStar,          // *
  kSlash,         // /
  kPercent,       // %
  kCaret,         // ^
  kLeftParen,     // (
  kRightParen,    // )
  kComma,         // ,
  kAssign,        // =
  kLess,          // <
  kLessEqual,     // <=
  kGreater,       // >
  kGreaterEqual,  // >=
  kEqual,         // ==
  kNotEqual,      // !=
  kNot,           // !
  kAnd,           // &&
  kOr,            // ||
  kSemicolon,     // ; (between statements)
  kEnd,           // the end of the line (or the start of a # comment)
  kBad,           // a character that starts no token
};

struct Token {
  TokenKind kind;
  std::string_view text;  // a view of the line
  std::size_t column;     // of the first character, from 1
};

// The tokens of `line` (which holds no "\n"), ending with one kEnd. Spaces,
// tabs and carriage returns separate tokens; '#' starts a comment that runs
// to the end of the line. A number is the longest run of digits, points,
// letters and '_' that starts with a digit, or with a point and a digit,
// with a sign after an 'e' or 'E' taken in: "1.5e-3" is one number, and so
// are the malformed "1.2.3" and "12abc", which the parser rejects with the
// position Decimal::Parse gives. The views point into `line`. Linear.
std::vector<Token> Tokenize(std::string_view line);

// The text of a token for messages: "end of line" for kEnd, else the text
// as Quoted (cli/quote.h) shows it.
std::string Describe(const Token& token);

}  // namespace corvelanth::cli::calc

#endif  // CORVELANTH_CLI_CALC_LEXER_H_
