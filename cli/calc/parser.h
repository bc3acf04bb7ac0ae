// The parser of the calculator's language: one line into statements.
//
//   line       := [statement] {';' [statement]}
//   statement  := 'help' | 'quit' | 'mode' | 'mode' '=' NAME | NAME '=' expr | expr
//   expr       := and {'||' and}
//   and        := compare {'&&' compare}
//   compare    := sum [('<' | '<=' | '>' | '>=' | '==' | '!=') sum]   (no chains)
//   sum        := product {('+' | '-') product}
//   product    := unary {('*' | '/' | '%') unary}
//   unary      := ('-' | '+' | '!') unary | power
//   power      := primary ['^' unary]         (right-associative; -2^2 is -(2^2))
//   primary    := NUMBER | NAME | NAME '(' [expr {',' expr}] ')' | '(' expr ')'
#ifndef CORVELANTH_CLI_CALC_PARSER_H_
#define CORVELANTH_CLI_CALC_PARSER_H_

#include <string_view>
#include <variant>
#include <vector>

#include "cli/calc/syntax.h"

namespace corvelanth::cli::calc {

using ParsedStatement = std::variant<Statement, SyntaxError>;

// The statements of one line (no "\n" in it), in order: each either parsed or
// the first syntax error in it, after which the parser goes on at the next
// ';'. Numbers are read by Decimal::Parse here, so a malformed number is a
// syntax error at the column of its first bad character. Empty statements
// give nothing. Linear in the length of the line, except for the numbers'
// conversions.
std::vector<ParsedStatement> ParseLine(std::string_view line);

}  // namespace corvelanth::cli::calc

#endif  // CORVELANTH_CLI_CALC_PARSER_H_
