// The parser of the calculator's language: recursive descent over the tokens
// of one line, one statement at a time.
#include "cli/calc/parser.h"

#include <algorithm>
#include <cassert>
#include <initializer_list>
#include <utility>

#include "cli/quote.h"

namespace corvelanth::cli::calc {
namespace {

// Trees deeper than this are refused (parentheses, unary operators, powers
// and chains of binary operators all count), so that the recursion of the
// parser, of the evaluator and of the trees' destructors stays well within
// the stack.
constexpr int kMaxDepth = 2000;

// Compare asks this twice: once to accept the single operator it allows, and again to refuse a
// second one right after it.
bool IsComparison(TokenKind kind) {
  return kind == TokenKind::kLess || kind == TokenKind::kLessEqual || kind == TokenKind::kGreater ||
         kind == TokenKind::kGreaterEqual || kind == TokenKind::kEqual ||
         kind == TokenKind::kNotEqual;
}

// The end of the line counts as well as ';', so the last statement needs no separator.
bool EndsStatement(TokenKind kind) {
  return kind == TokenKind::kSemicolon || kind == TokenKind::kEnd;
}

std::unique_ptr<Node> MakeNode(Node::Kind kind, std::size_t column) {
  auto node = std::make_unique<Node>();
  node->kind = kind;
  node->column = column;
  return node;
}

class Parser {
 public:
  explicit Parser(const std::vector<Token>& tokens) : tokens_(tokens) {}

  // Each pass starts on a token that is no separator. ParseStatement returns only when it has
  // stopped at ';' or the end, and an error is stored in the statement's place, so the list keeps
  // the order of the line: `1 2; 3` gives an error at the 2, then the statement 3.
  std::vector<ParsedStatement> Line() {
    std::vector<ParsedStatement> statements;
    for (;;) {
      while (Peek().kind == TokenKind::kSemicolon) ++next_;
      if (Peek().kind == TokenKind::kEnd) return statements;
      try {
        statements.emplace_back(ParseStatement());
      } catch (SyntaxError& error) {
        statements.emplace_back(std::move(error));
        while (!EndsStatement(Peek().kind)) ++next_;
      }
    }
  }

 private:
  // Looking past the last token gives the last token again, the kEnd that ParseLine asserts, so
  // callers may look ahead without checking bounds.
  const Token& Peek(std::size_t ahead = 0) const {
    std::size_t i = next_ + ahead;
    return i < tokens_.size() ? tokens_[i] : tokens_.back();
  }
  // The end token is handed out but never passed, so next_ stays on it however often it is taken.
  // The reference points into tokens_, which the parser does not change, so it stays valid while
  // later tokens are read.
  const Token& Take() {
    const Token& token = Peek();
    if (token.kind != TokenKind::kEnd) ++next_;
    return token;
  }

  [[noreturn]] static void Unexpected(const Token& token) {
    if (token.kind == TokenKind::kBad) {
      throw SyntaxError{token.column, "unexpected character " + Describe(token)};
    }
    throw SyntaxError{token.column, "unexpected " + Describe(token)};
  }

  // A character that starts no token is reported as itself, not as a missing `what`: `(1 $`
  // complains about the `$`, while `(1 2)` says that a ')' was expected.
  void Expect(TokenKind kind, std::string_view what) {
    const Token& token = Peek();
    if (token.kind != kind) {
      if (token.kind == TokenKind::kBad) Unexpected(token);
      throw SyntaxError{token.column,
                        "expected " + std::string(what) + ", found " + Describe(token)};
    }
    ++next_;
  }

  Statement ParseStatement() {
    Statement statement{};
    const Token& first = Peek();
    statement.column = first.column;
    // The command words count only when they stand alone. In `help + 1` or `mode(2)` the word is
    // an ordinary name and goes on to the expression parser.
    if (first.kind == TokenKind::kName && EndsStatement(Peek(1).kind)) {
      if (first.text == "help" || first.text == "quit" || first.text == "mode") {
        statement.kind = first.text == "help"   ? Statement::Kind::kHelp
                         : first.text == "quit" ? Statement::Kind::kQuit
                                                : Statement::Kind::kShowMode;
        ++next_;
        return statement;
      }
    }
    // One token of lookahead separates an assignment from an expression. `x == 1` does not come
    // here, because the lexer makes '==' a single kEqual token.
    if (first.kind == TokenKind::kName && Peek(1).kind == TokenKind::kAssign) {
      next_ += 2;
      if (first.text == "mode") {
        const Token& name = Peek();
        if (name.kind != TokenKind::kName) {
          throw SyntaxError{name.column, "expected the name of a mode, found " + Describe(name)};
        }
        ++next_;
        statement.kind = Statement::Kind::kSetMode;
        statement.name = std::string(name.text);
        statement.name_column = name.column;
      } else {
        statement.kind = Statement::Kind::kAssign;
        statement.name = std::string(first.text);
        statement.expression = Expression(0);
      }
    } else {
      statement.kind = Statement::Kind::kPrint;
      statement.expression = Expression(0);
    }
    // An expression stops at the first token it cannot use, so anything left over must be refused
    // here: the 2 in `1 2`, or the second '=' in `a = b = 2`, which gets its own message.
    if (!EndsStatement(Peek().kind)) {
      const Token& token = Peek();
      if (token.kind == TokenKind::kAssign) {
        throw SyntaxError{token.column, "'=' assigns only to a name; '==' compares"};
      }
      Unexpected(token);
    }
    return statement;
  }

  // The left operand is operands[0] and the right one operands[1]. The node carries the column of
  // the operator, not that of its left operand.
  std::unique_ptr<Node> Binary(TokenKind op, std::size_t column, std::unique_ptr<Node> left,
                               std::unique_ptr<Node> right) {
    auto node = MakeNode(Node::Kind::kBinary, column);
    node->op = op;
    node->operands.push_back(std::move(left));
    node->operands.push_back(std::move(right));
    return node;
  }

  // Call this before going deeper: a depth of 2000 passes and 2001 throws, at the column of the
  // next token to be read.
  void Enter(int depth) const {
    if (depth > kMaxDepth) throw SyntaxError{Peek().column, "expression nested too deeply"};
  }

  using Level = std::unique_ptr<Node> (Parser::*)(int depth);

  // operand {op operand}, for the operators of one level, left-associative:
  // each operator makes the tree one deeper.
  std::unique_ptr<Node> Chain(int depth, Level operand, std::initializer_list<TokenKind> ops) {
    auto left = (this->*operand)(depth);
    while (std::find(ops.begin(), ops.end(), Peek().kind) != ops.end()) {
      const Token& op = Take();
      Enter(++depth);
      // The tree so far becomes the left operand of the new node, so `8 - 3 - 2` is built as `(8 -
      // 3) - 2`, which is 3 and not 7.
      left = Binary(op.kind, op.column, std::move(left), (this->*operand)(depth));
    }
    return left;
  }

  // The entry to the levels of precedence, loosest first: each level asks the next tighter one for
  // its operands. In `1 + 2 * 3` Sum gets `2 * 3` from Product as one finished operand.
  std::unique_ptr<Node> Expression(int depth) {
    Enter(depth);
    return Chain(depth, &Parser::And, {TokenKind::kOr});
  }

  std::unique_ptr<Node> And(int depth) { return Chain(depth, &Parser::Compare, {TokenKind::kAnd}); }

  // At most one comparison is taken, so `a < b < c` fails at the second '<'. `(a < b) == c` is
  // accepted, since Primary hands back the parenthesised part as a single operand.
  std::unique_ptr<Node> Compare(int depth) {
    auto left = Sum(depth);
    if (!IsComparison(Peek().kind)) return left;
    const Token& op = Take();
    left = Binary(op.kind, op.column, std::move(left), Sum(depth));
    if (IsComparison(Peek().kind)) {
      throw SyntaxError{Peek().column, "comparisons do not chain; join them with &&"};
    }
    return left;
  }

  std::unique_ptr<Node> Sum(int depth) {
    return Chain(depth, &Parser::Product, {TokenKind::kPlus, TokenKind::kMinus});
  }

  std::unique_ptr<Node> Product(int depth) {
    return Chain(depth, &Parser::Unary, {TokenKind::kStar, TokenKind::kSlash, TokenKind::kPercent});
  }

  // Prefix operators are taken before any power, so `-2^2` negates the finished `2^2`. The
  // exponent is read by Unary again, which allows a sign in `2^-3` and groups `2^3^2` as
  // `2^(3^2)`, 512. Both recursions add one to the depth, so long runs of signs or carets meet the
  // limit too.
  std::unique_ptr<Node> Unary(int depth) {
    Enter(depth);
    TokenKind kind = Peek().kind;
    if (kind == TokenKind::kMinus || kind == TokenKind::kPlus || kind == TokenKind::kNot) {
      const Token& op = Take();
      auto node = MakeNode(Node::Kind::kUnary, op.column);
      node->op = op.kind;
      node->operands.push_back(Unary(depth + 1));
      return node;
    }
    auto base = Primary(depth);
    if (Peek().kind != TokenKind::kCaret) return base;
    const Token& op = Take();
    return Binary(op.kind, op.column, std::move(base), Unary(depth + 1));
  }

  std::unique_ptr<Node> Primary(int depth) {
    const Token& token = Take();
    switch (token.kind) {
      case TokenKind::kNumber: {
        auto node = MakeNode(Node::Kind::kNumber, token.column);
        // ParseError counts from the start of the number, so the token's column is added: position
        // 2 in a number at column 5 is reported at column 7. The clamp keeps the column at most
        // one past the number's last character.
        try {
          node->value = Decimal::Parse(token.text);
        } catch (const ParseError& error) {
          std::size_t at = std::min(error.Position(), token.text.size());
          throw SyntaxError{token.column + at, "malformed number " + Quoted(token.text)};
        }
        return node;
      }
      case TokenKind::kName: {
        // Only the next token decides between a name and a call. The lexer has dropped the spaces,
        // so `f (2)` is a call just like `f(2)`.
        if (Peek().kind != TokenKind::kLeftParen) {
          auto node = MakeNode(Node::Kind::kName, token.column);
          node->name = std::string(token.text);
          return node;
        }
        ++next_;
        auto node = MakeNode(Node::Kind::kCall, token.column);
        node->name = std::string(token.text);
        // `f()` leaves the operands empty, but after a comma an expression must follow, so `f(1,)`
        // is an error at the ')'.
        if (Peek().kind != TokenKind::kRightParen) {
          node->operands.push_back(Expression(depth + 1));
          while (Peek().kind == TokenKind::kComma) {
            ++next_;
            node->operands.push_back(Expression(depth + 1));
          }
        }
        Expect(TokenKind::kRightParen, "')'");
        return node;
      }
      // Parentheses make no node of their own, yet they count one level because each pair
      // recurses.
      case TokenKind::kLeftParen: {
        auto inner = Expression(depth + 1);
        Expect(TokenKind::kRightParen, "')'");
        return inner;
      }
      default:
        if (token.kind == TokenKind::kEnd) {
          throw SyntaxError{token.column, "unexpected end of line"};
        }
        Unexpected(token);
    }
  }

  // Borrowed from ParseLine, whose vector must outlive the parser.
  const std::vector<Token>& tokens_;
  std::size_t next_ = 0;
};

}  // namespace

std::vector<ParsedStatement> ParseLine(std::string_view line) {
  std::vector<Token> tokens = Tokenize(line);
  // Peek falls back on the last token, and the skipping loop in Line stops only at a separator, so
  // both rely on this kEnd.
  assert(!tokens.empty() && tokens.back().kind == TokenKind::kEnd);
  return Parser(tokens).Line();
}

}  // namespace corvelanth::cli::calc
