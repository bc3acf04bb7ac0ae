// The quotient of two digit runs by one division of words.
#include "kernels/quotient.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "kernels/digits.h"
#include "kernels/div.h"
#include "kernels/scratch.h"
#include "kernels/thresholds.h"
#include "kernels/words.h"

namespace corvelanth::internal {
namespace {

// q[0..nq-1] = q' = floor(at / bt) for at of nat words and bt of s = nq +
// kLeadingExtraWords words, bt[s-1] != 0: returns whether the remainder
// r' = at - q' bt is at least q', as LeadingWordsQuotient needs; q is then
// written.
//
// A short bt divides exactly (DivideWords) and r' is compared. For a long
// one the quotient of at b by bt, one guard word below q', is estimated
// (DivideWordsEstimate), within E above it: when its guard word G exceeds
// E, the words above G are q' and the exact guard word is at least 1, so
// r' >= bt / b >= b^(s-2) = b^nq > q'. A guard word of E or less (one
// estimate in about 10^18 / E, or when the remainder is zero or nearly so)
// settles nothing, and the caller divides in full.
bool LeadingQuotient(Word* q, const Word* at, std::size_t nat, const Word* bt, std::size_t s) {
  assert(s >= kLeadingExtraWords + 1 && nat >= s && bt[s - 1] != 0);
  const std::size_t nq = nat - s + 1;
  if (s < kRecursiveDivisionWords) {
    WordBuffer<64> r(s);
    DivideWords(q, r.data(), at, nat, bt, s);
    if (SignificantWords(r.data() + nq, s - nq) != 0) return true;
    return CompareWords(r.data(), q, nq) >= 0;
  }
  WordBuffer<64> work(nat + 1 + nq + 1);
  Word* shifted = work.data();  // at b
  Word* estimate = shifted + nat + 1;
  shifted[0] = 0;
  std::copy(at, at + nat, shifted + 1);
  const Word bound = DivideWordsEstimate(estimate, shifted, nat + 1, bt, s);
  if (estimate[0] <= bound) return false;
  std::copy(estimate + 1, estimate + 1 + nq, q);
  return true;
}

// q[0..nq-1] = floor(A' / B), A' = A 10^limit, from the leading words of B
// alone, for nb words of B and nq + kLeadingExtraWords < nb: returns whether
// that settles the quotient, and then the remainder is not zero.
//
// With k = nb - s words cut off, s = nq + kLeadingExtraWords,
// A' = At b^k + Al and B = Bt b^k + Bl (b = 10^18), q' = floor(At / Bt) has
// nq words and r' = At - q' Bt. The remainder of q' is
// R = r' b^k + Al - q' Bl < (r' + 1) b^k <= Bt b^k <= B; when r' >= q',
// R >= q' (b^k - Bl) > 0 (or R = A' > 0 when q' = 0), so q' is the quotient
// and R is not zero. Otherwise (the remainder is zero or nearly so) nothing
// is settled. `words` has room for na + nb words, na those of A'.
bool LeadingWordsQuotient(std::string_view dividend, std::string_view divisor, std::size_t limit,
                          Word* q, std::size_t nq, Word* words) {
  const std::size_t nb = WordsForDigits(divisor.size());
  const std::size_t na = WordsForDigits(dividend.size() + limit);
  const std::size_t s = nq + kLeadingExtraWords;
  assert(s < nb && na - nb + 1 == nq);
  const std::size_t cut = (nb - s) * kWordDigits;
  const std::size_t nat = na - (nb - s);
  Word* at = words;
  Word* bt = at + nat;
  // The digits of A' above the cut: A with fewer zeros, or a part of A.
  if (limit >= cut) {
    WordsFromDigits(dividend.data(), dividend.size(), limit - cut, at);
  } else {
    WordsFromDigits(dividend.data(), dividend.size() - (cut - limit), 0, at);
  }
  WordsFromDigits(divisor.data(), divisor.size() - cut, 0, bt);
  return LeadingQuotient(q, at, nat, bt, s);
}

// q[0..nq] = floor(a / b) for a of na words and b of nb words with
// nq + kLeadingExtraWords < nb, nq = na - nb + 1, from the leading words of
// b alone: returns whether that settles the quotient, and then the
// remainder is not zero. See LeadingWordsQuotient.
bool LeadingWordsQuotientOfWords(Word* q, const Word* a, std::size_t na, const Word* b,
                                 std::size_t nb) {
  const std::size_t nq = na - nb + 1;
  const std::size_t s = nq + kLeadingExtraWords;
  assert(s < nb);
  const std::size_t cut = nb - s;
  return LeadingQuotient(q, a + cut, na - cut, b + cut, s);
}

// q[0..na-nb] = floor(a / b) for na >= nb + k, b of nb > k + kLeadingExtraWords + 1
// words with b[nb-1] != 0; returns whether the remainder is zero. a, of
// na + 1 words (room for DivideWordsInPlace), is clobbered; b is changed
// while the call runs.
//
// The quotient's words above the low k come from a / b^k by
// DivideWordsInPlace, which leaves the remainder r1 in a[k..k+nb-1]; those
// below are the quotient of r1 b^k + (a mod b^k) by b, fewer words than b
// has, found first from the leading words of b (LeadingWordsQuotientOfWords)
// and by the full division only when that does not settle them. That saves
// the product of the low quotient words by the divisor that the full
// division forms for the remainder.
bool SplitQuotient(Word* q, Word* a, std::size_t na, Word* b, std::size_t nb, std::size_t k) {
  assert(k >= 1 && na >= nb + k && nb > k + kLeadingExtraWords + 1);
  DivideWordsInPlace(q + k, a + k, na - k, b, nb);
  // The low part's dividend is now a[0..nb+k-1], its quotient of k + 1
  // words (the top one zero) in low.
  WordBuffer<64> low(k + 1);
  if (LeadingWordsQuotientOfWords(low.data(), a, nb + k, b, nb)) {
    assert(low[k] == 0);
    std::copy(low.data(), low.data() + k, q);
    return false;
  }
  DivideWordsInPlace(low.data(), a, nb + k, b, nb);
  assert(low[k] == 0);
  std::copy(low.data(), low.data() + k, q);
  return SignificantWords(a, nb) == 0;
}

// A 10^limit / B with the divisor's trailing zeros taken off: for B = B'
// 10^z, floor(A 10^limit / B) = floor(D / B') with D = floor(A 10^limit /
// 10^z), and the remainder is zero when both that of D / B' and A 10^limit
// mod 10^z are. D is A followed by limit - z zeros, or A without its last
// z - limit digits (`dropped_zeros` tells whether those are all zeros).
struct Stripped {
  std::string_view dividend;  // empty when D is zero
  std::string_view divisor;
  std::size_t zeros;
  bool dropped_zeros;
};

Stripped StripDivisorZeros(std::string_view dividend, std::string_view divisor, std::size_t limit) {
  std::size_t z = 0;
  while (divisor[divisor.size() - 1 - z] == '0') ++z;  // B is not zero
  Stripped s{dividend, divisor.substr(0, divisor.size() - z), limit - std::min(z, limit), true};
  if (z > limit) {
    const std::size_t cut = std::min(z - limit, dividend.size());
    s.dividend = dividend.substr(0, dividend.size() - cut);
    const std::string_view dropped = dividend.substr(dividend.size() - cut);
    s.dropped_zeros = dropped.find_first_not_of('0') == std::string_view::npos;
  }
  return s;
}

// The sizes in words of D and B' and of their quotient (at least 1).
struct QuotientSizes {
  std::size_t na, nb, nq;
};

QuotientSizes SizesOf(const Stripped& s) {
  const std::size_t na = WordsForDigits(s.dividend.size() + s.zeros);
  const std::size_t nb = WordsForDigits(s.divisor.size());
  return {na, nb, na >= nb ? na - nb + 1 : 1};
}

// q = floor(A 10^limit / B), of the returned number of words (0 when
// A 10^limit < B' as above); *exact tells whether the remainder is zero. q
// has room for SizesOf(StripDivisorZeros(...)).nq words and `words`, the
// working words, for na + nb + 1 of those sizes: the dividend, divided in
// place, and the divisor.
std::size_t QuotientWords(std::string_view dividend, std::string_view divisor, std::size_t limit,
                          Word* q, Word* words, bool* exact) {
  const Stripped s = StripDivisorZeros(dividend, divisor, limit);
  const auto [na, nb, nq] = SizesOf(s);
  if (s.dividend.empty() || na < nb) {
    *exact = false;  // the remainder is A 10^limit
    return 0;
  }
  if (nq + kLeadingExtraWords < nb &&
      LeadingWordsQuotient(s.dividend, s.divisor, s.zeros, q, nq, words)) {
    *exact = false;
    return nq;
  }
  Word* a = words;  // na + 1 words
  Word* b = a + na + 1;
  WordsFromDigits(s.dividend.data(), s.dividend.size(), s.zeros, a);
  WordsFromDigits(s.divisor.data(), s.divisor.size(), 0, b);
  if (nb >= kLowHalfMinWords && nq > nb / 2) {
    *exact = SplitQuotient(q, a, na, b, nb, nb / 2) && s.dropped_zeros;
    return nq;
  }
  if (TakesBlockQuotient(nb) && DivideWordsBlockQuotient(q, a, na, b, nb)) {
    *exact = false;  // settled, so the remainder is not zero
    return nq;
  }
  DivideWordsInPlace(q, a, na, b, nb);
  *exact = SignificantWords(a, nb) == 0 && s.dropped_zeros;
  return nq;
}

// The digits of q[0..nq-1] = floor(A 10^limit / B) as the integer part and
// the fraction of `limit` digits, its trailing zeros dropped when `exact`.
void WriteQuotient(const Word* q, std::size_t nq, std::size_t limit, bool exact,
                   std::string& integer, std::string& fraction) {
  // The quotient with at least one integer digit: its last `limit` digits
  // are the fraction.
  const std::size_t length = std::max(DigitCount(q, nq), limit + 1);
  const std::size_t point = length - limit;
  // Both allocations come first, so that a failure changes neither string.
  integer.reserve(point);
  fraction.reserve(limit + 1);
  integer.resize(point);
  DigitRangeFromWords(q, nq, limit, point, integer.data());
  fraction.resize(limit);
  DigitRangeFromWords(q, nq, 0, limit, fraction.data());
  if (exact) {
    std::size_t end = limit;
    while (end > 0 && fraction[end - 1] == '0') --end;
    fraction.resize(end);
  }
}

}  // namespace

// A short dividend with many fraction digits to find is tried first with
// kFirstTryDigits of them: a quotient that ends that early (1 / 8, 10 / 4)
// then costs a division of a few words instead of one of F digits. The try
// is made only when it costs a small part of the full division. The digits
// are written once the quotient is settled and the working words and the
// arena are given back, so that the texts do not come on top of them.
void QuotientRun(std::string_view dividend, std::string_view divisor, std::size_t fraction_limit,
                 std::string& integer, std::string& fraction) {
  assert(!dividend.empty() && dividend.front() != '0');
  assert(!divisor.empty() && divisor.front() != '0');
  // The quotient, then one allocation for the working words and the
  // division's temporaries (the arena), of the sizes for the full limit,
  // which the first try's do not pass.
  const auto [na, nb, nq] = SizesOf(StripDivisorZeros(dividend, divisor, fraction_limit));
  WordBuffer<64> quotient(nq);
  Word* q = quotient.data();
  bool exact = false;
  std::size_t limit = fraction_limit;
  std::size_t length = 0;
  {
    // (A quotient from the divisor's leading words holds up to 4 nb more
    // while it divides.)
    const std::size_t own = na + nb + 1;
    ScratchArena arena((own > 64 ? own + 4 * nb : 0) + DivisionScratchWords(na, nb));
    WordBuffer<64> work(own);
    if (8 * (dividend.size() + kFirstTryDigits) <= dividend.size() + fraction_limit) {
      length = QuotientWords(dividend, divisor, kFirstTryDigits, q, work.data(), &exact);
      if (exact) limit = kFirstTryDigits;
    }
    if (!exact) length = QuotientWords(dividend, divisor, fraction_limit, q, work.data(), &exact);
  }
  WriteQuotient(q, length, limit, exact, integer, fraction);
}

}  // namespace corvelanth::internal
