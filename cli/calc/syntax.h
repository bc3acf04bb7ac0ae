// The parsed form of the calculator's statements: expression trees and the
// statements that hold them.
#ifndef CORVELANTH_CLI_CALC_SYNTAX_H_
#define CORVELANTH_CLI_CALC_SYNTAX_H_

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "cli/calc/lexer.h"
#include "corvelanth/decimal.h"

namespace corvelanth::cli::calc {

// One node of an expression. `column` is where the node's operator, name or
// number starts, for the messages of errors found while evaluating it.
struct Node {
  enum class Kind { kNumber, kName, kUnary, kBinary, kCall };
  Kind kind;
  std::size_t column = 0;
  TokenKind op = TokenKind::kEnd;               // kUnary, kBinary: the operator
  Decimal value;                                // kNumber
  std::string name;                             // kName, kCall
  std::vector<std::unique_ptr<Node>> operands;  // kUnary: 1; kBinary: 2; kCall: the arguments
};

struct Statement {
  enum class Kind {
    kPrint,     // an expression: its value is printed
    kAssign,    // NAME = expression (scale = N among them)
    kSetMode,   // mode = NAME
    kShowMode,  // mode
    kHelp,
    kQuit,
  };
  Kind kind;
  std::size_t column = 0;            // of the statement's first token
  std::string name;                  // kAssign: the variable; kSetMode: the mode's name
  std::size_t name_column = 0;       // kSetMode: of the mode's name
  std::unique_ptr<Node> expression;  // kPrint, kAssign
};

// A statement that could not be parsed: where and why.
struct SyntaxError {
  std::size_t column;
  std::string message;
};

}  // namespace corvelanth::cli::calc

#endif  // CORVELANTH_CLI_CALC_SYNTAX_H_
