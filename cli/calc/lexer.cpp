// The tokens of the calculator's language.
#include "cli/calc/lexer.h"

namespace corvelanth::cli::calc {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c); }

// The length of the number word at `line[i]` (a digit, or a point and a digit).
std::size_t NumberLength(std::string_view line, std::size_t i) {
  const std::size_t start = i;
  while (i < line.size()) {
    char c = line[i];
    if (IsNameChar(c) || c == '.') {
      ++i;
      if ((c == 'e' || c == 'E') && i < line.size() && (line[i] == '+' || line[i] == '-')) ++i;
    } else {
      break;
    }
  }
  return i - start;
}

struct Symbol {
  std::string_view text;
  TokenKind kind;
};

// Two-character symbols first, so that "<=" is not read as "<" and "=".
constexpr Symbol kSymbols[] = {
    {"<=", TokenKind::kLessEqual}, {">=", TokenKind::kGreaterEqual}, {"==", TokenKind::kEqual},
    {"!=", TokenKind::kNotEqual},  {"&&", TokenKind::kAnd},          {"||", TokenKind::kOr},
    {"+", TokenKind::kPlus},       {"-", TokenKind::kMinus},         {"*", TokenKind::kStar},
    {"/", TokenKind::kSlash},      {"%", TokenKind::kPercent},       {"^", TokenKind::kCaret},
    {"(", TokenKind::kLeftParen},  {")", TokenKind::kRightParen},    {",", TokenKind::kComma},
    {"=", TokenKind::kAssign},     {"<", TokenKind::kLess},          {">", TokenKind::kGreater},
    {"!", TokenKind::kNot},        {";", TokenKind::kSemicolon},
};

}  // namespace

std::vector<Token> Tokenize(std::string_view line) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f') {
      ++i;
      continue;
    }
    if (c == '#') break;
    std::size_t length = 0;
    TokenKind kind = TokenKind::kBad;
    if (IsDigit(c) || (c == '.' && i + 1 < line.size() && IsDigit(line[i + 1]))) {
      kind = TokenKind::kNumber;
      length = NumberLength(line, i);
    } else if (IsNameStart(c)) {
      kind = TokenKind::kName;
      length = 1;
      while (i + length < line.size() && IsNameChar(line[i + length])) ++length;
    } else {
      length = 1;
      for (const Symbol& symbol : kSymbols) {
        if (line.substr(i, symbol.text.size()) == symbol.text) {
          kind = symbol.kind;
          length = symbol.text.size();
          break;
        }
      }
    }
    tokens.push_back({kind, line.substr(i, length), i + 1});
    i += length;
  }
  tokens.push_back({TokenKind::kEnd, line.substr(i, 0), i + 1});
  return tokens;
}

std::string Describe(const Token& token) {
  if (token.kind == TokenKind::kEnd) return "end of line";
  return "'" + std::string(token.text) + "'";
}

}  // namespace corvelanth::cli::calc
