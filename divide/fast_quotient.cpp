// The fast quotient of two digit runs.
#include "divide/fast_quotient.h"

#include <algorithm>
#include <cassert>

#include "divide/word_division.h"
#include "multiply/word_arith.h"

namespace corvelanth::internal {

QuotientDigits QuotientRun(std::string_view dividend, std::string_view divisor,
                           std::size_t fraction_limit) {
  assert(!dividend.empty() && dividend.front() != '0');
  assert(!divisor.empty() && divisor.front() != '0');
  const std::size_t na = WordsForDigits(dividend.size() + fraction_limit);
  const std::size_t nb = WordsForDigits(divisor.size());
  QuotientDigits result;
  if (na < nb) {
    // A 10^F < B: no digit but zeros, and the remainder A 10^F is not zero.
    result.integer = "0";
    result.fraction.assign(fraction_limit, '0');
    return result;
  }
  const std::size_t nq = na - nb + 1;
  WordVector words(na + nb + nq + nb);
  Word* a = words.data();
  Word* b = a + na;
  Word* q = b + nb;
  Word* r = q + nq;
  WordsFromDigits(dividend.data(), dividend.size(), fraction_limit, a);
  WordsFromDigits(divisor.data(), divisor.size(), 0, b);
  DivideWords(q, r, a, na, b, nb);
  const bool exact = SignificantWords(r, nb) == 0;
  // The quotient with at least one integer digit: its last F digits are the
  // fraction.
  const std::size_t length = std::max(DigitCount(q, nq), fraction_limit + 1);
  std::string digits(length, '0');
  DigitsFromWords(q, nq, digits.data(), length);
  std::size_t fraction_end = length;
  if (exact) {
    while (fraction_end > length - fraction_limit && digits[fraction_end - 1] == '0') {
      --fraction_end;
    }
  }
  result.fraction.assign(digits, length - fraction_limit, fraction_end - (length - fraction_limit));
  digits.resize(length - fraction_limit);
  result.integer = std::move(digits);
  return result;
}

}  // namespace corvelanth::internal
