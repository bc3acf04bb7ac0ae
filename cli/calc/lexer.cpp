// The tokens of the calculator's language.
#include "cli/calc/lexer.h"

#include <cstdint>
#include <cstring>

#include "cli/quote.h"

namespace corvelanth::cli::calc {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c); }

// Whether the eight bytes at p are all digits: with v the bytes as one
// integer, a byte's top bit is set in v + 0x46.. from '9' + 1 up, clear in
// v + 0x50.. below '0', and set in v from 0x80 up; a carry out of a byte
// goes only into the one after it, which the test no longer needs.
bool EightDigits(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  constexpr std::uint64_t kTop = 0x8080808080808080u;
  return ((v | (v + 0x4646464646464646u) | ~(v + 0x5050505050505050u)) & kTop) == 0;
}

// The length of the number word at `line[i]` (a digit, or a point and a
// digit): runs of digits eight bytes at a time, the rest byte by byte.
std::size_t NumberLength(std::string_view line, std::size_t i) {
  const std::size_t start = i;
  while (i < line.size()) {
    while (i + 8 <= line.size() && EightDigits(line.data() + i)) i += 8;
    if (i == line.size()) break;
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

// The operator or separator at `line[i]` and its length; kBad (length 1)
// for a character that starts none.
TokenKind Symbol(std::string_view line, std::size_t i, std::size_t& length) {
  const char next = i + 1 < line.size() ? line[i + 1] : '\0';
  length = 1;
  auto pair = [&](char second, TokenKind two, TokenKind one) {
    if (next != second) return one;
    length = 2;
    return two;
  };
  switch (line[i]) {
    case '+':
      return TokenKind::kPlus;
    case '-':
      return TokenKind::kMinus;
    case '*':
      return TokenKind::kStar;
    case '/':
      return TokenKind::kSlash;
    case '%':
      return TokenKind::kPercent;
    case '^':
      return TokenKind::kCaret;
    case '(':
      return TokenKind::kLeftParen;
    case ')':
      return TokenKind::kRightParen;
    case ',':
      return TokenKind::kComma;
    case ';':
      return TokenKind::kSemicolon;
    case '=':
      return pair('=', TokenKind::kEqual, TokenKind::kAssign);
    case '<':
      return pair('=', TokenKind::kLessEqual, TokenKind::kLess);
    case '>':
      return pair('=', TokenKind::kGreaterEqual, TokenKind::kGreater);
    case '!':
      return pair('=', TokenKind::kNotEqual, TokenKind::kNot);
    case '&':
      return pair('&', TokenKind::kAnd, TokenKind::kBad);
    case '|':
      return pair('|', TokenKind::kOr, TokenKind::kBad);
    default:
      return TokenKind::kBad;
  }
}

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
      kind = Symbol(line, i, length);
    }
    tokens.push_back({kind, line.substr(i, length), i + 1});
    i += length;
  }
  tokens.push_back({TokenKind::kEnd, line.substr(i, 0), i + 1});
  return tokens;
}

std::string Describe(const Token& token) {
  if (token.kind == TokenKind::kEnd) return "end of line";
  return Quoted(token.text);
}

}  // namespace corvelanth::cli::calc
