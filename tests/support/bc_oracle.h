// bc as an independent exact oracle, and a canonical form to compare its
// answers with Result texts.
#ifndef CORVELANTH_TESTS_SUPPORT_BC_ORACLE_H_
#define CORVELANTH_TESTS_SUPPORT_BC_ORACLE_H_

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace corvelanth::testing {

// Evaluates each expression with bc at the given scale; one answer each, in
// order, on one line (no line breaks).
std::vector<std::string> RunBc(const std::vector<std::string>& expressions, int scale);

// One expression for bc and the scale to evaluate it at.
struct BcQuery {
  std::string expression;
  int scale;
};

// Evaluates the queries with up to `processes` bc processes at once, each
// taking the next batch of `batch` queries as it finishes one; the answers,
// one line each, in the order of the queries.
std::vector<std::string> RunBcParallel(const std::vector<BcQuery>& queries, int processes,
                                       int batch);

// A decimal text in canonical form: "-" for negatives, no leading zeros
// before the point (but "0" for a zero integer part), no trailing fraction
// zeros, no point without fraction digits, and "0" for zero of either sign.
// Accepts Result texts ("+.5", "-12.00", "0") and bc output ("-.5", "12.50").
std::string CanonicalNumber(std::string_view text);

// A random operand text with the given numbers of digits (the first integer
// digit non-zero when int_digits > 1) and a random sign.
std::string RandomOperand(std::mt19937_64& rng, int int_digits, int frac_digits);

// A length from 1 to `max`, log-uniform, so that short lengths come often.
int RandomLength(std::mt19937_64& rng, int max);

// The operand as bc reads it (bc wants no "+" and accepts "-").
std::string BcOperand(std::string_view operand);

}  // namespace corvelanth::testing

#endif  // CORVELANTH_TESTS_SUPPORT_BC_ORACLE_H_
