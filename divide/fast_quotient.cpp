// The fast quotient of two digit runs.
#include "divide/fast_quotient.h"

#include <algorithm>
#include <cassert>

#include "divide/word_division.h"
#include "multiply/word_arith.h"

namespace corvelanth::internal {
namespace {

// Fraction digits of the first, short try (two words' worth).
constexpr std::size_t kFirstTryDigits = 36;

// The quotient with at most `limit` fraction digits, as QuotientRun gives it;
// *exact tells whether A 10^limit mod B is zero.
QuotientDigits Quotient(std::string_view dividend, std::string_view divisor, std::size_t limit,
                        bool* exact) {
  const std::size_t na = WordsForDigits(dividend.size() + limit);
  const std::size_t nb = WordsForDigits(divisor.size());
  QuotientDigits result;
  if (na < nb) {
    // A 10^limit < B: no digit but zeros, and the remainder A 10^limit is
    // not zero.
    *exact = false;
    result.integer = "0";
    result.fraction.assign(limit, '0');
    return result;
  }
  const std::size_t nq = na - nb + 1;
  WordBuffer<64> words(na + nb + nq + nb);
  Word* a = words.data();
  Word* b = a + na;
  Word* q = b + nb;
  Word* r = q + nq;
  WordsFromDigits(dividend.data(), dividend.size(), limit, a);
  WordsFromDigits(divisor.data(), divisor.size(), 0, b);
  DivideWords(q, r, a, na, b, nb);
  *exact = SignificantWords(r, nb) == 0;
  // The quotient with at least one integer digit: its last `limit` digits
  // are the fraction.
  const std::size_t length = std::max(DigitCount(q, nq), limit + 1);
  const std::size_t point = length - limit;
  std::string digits(length, '0');
  DigitsFromWords(q, nq, digits.data(), length);
  std::size_t fraction_end = length;
  if (*exact) {
    while (fraction_end > point && digits[fraction_end - 1] == '0') --fraction_end;
  }
  result.fraction.assign(digits, point, fraction_end - point);
  digits.resize(point);
  result.integer = std::move(digits);
  return result;
}

}  // namespace

// A short dividend with many fraction digits to find is tried first with
// kFirstTryDigits of them: a quotient that ends that early (1 / 8, 10 / 4)
// then costs a division of a few words instead of one of F digits. The try
// is made only when it costs a small part of the full division.
QuotientDigits QuotientRun(std::string_view dividend, std::string_view divisor,
                           std::size_t fraction_limit) {
  assert(!dividend.empty() && dividend.front() != '0');
  assert(!divisor.empty() && divisor.front() != '0');
  bool exact = false;
  if (8 * (dividend.size() + kFirstTryDigits) <= dividend.size() + fraction_limit) {
    QuotientDigits first = Quotient(dividend, divisor, kFirstTryDigits, &exact);
    if (exact) return first;
  }
  return Quotient(dividend, divisor, fraction_limit, &exact);
}

}  // namespace corvelanth::internal
