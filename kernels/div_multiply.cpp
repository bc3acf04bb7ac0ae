// Balanced divisions of divisors too short for Newton's division of long
// numbers by multiplying all the same: a reciprocal of the divisor's top
// words from Newton's steps down to a few words, and the quotient in two
// blocks of products with it (kernels/div_newton.cpp), in place of the
// blocks of a reciprocal found by one division.
#include <algorithm>
#include <cassert>
#include <cstddef>

#include "kernels/div.h"
#include "kernels/div_steps.h"
#include "kernels/scratch.h"
#include "kernels/thresholds.h"
#include "kernels/words.h"

namespace corvelanth::internal {

namespace {

// The words of the normalised dividend f a (f = floor(b / (b[nb-1] + 1)),
// as in Normalised) that the quotient needs: na + 1, or na when f a's top
// word is zero and its top nb words are below f b, so that the quotient's
// top word is zero and is not found. Saves a quotient word of the
// reciprocal's length and the blocks' products in about half the random
// shapes, and in the held values' 1,000 / 500 digits (56 / 28 words).
std::size_t QuotientDividendWords(const Word* u, std::size_t na, const Word* v, std::size_t nb) {
  if (u[na] != 0) return na + 1;
  return CompareWords(u + (na - nb), v, nb) < 0 ? na : na + 1;
}

}  // namespace

// DivideWordsByMultiplying (kernels/div.h): a and b normalised (Normalised,
// a's top word room for the factor's carry), the quotient of the words of
// the normalised dividend it needs (QuotientDividendWords) by NewtonDivide,
// the remainder brought back by the exact division by f.
void DivideWordsByMultiplying(Word* q, Word* r, const Word* a, std::size_t na, const Word* b,
                              std::size_t nb, std::size_t base, std::size_t blocks) {
  assert(TakesMultiplyShape(na, nb));
  ScratchArena arena(DivisionScratchWords(na, nb));
  Normalised n(a, na, b, nb);
  const std::size_t m = QuotientDividendWords(n.u.data(), na, n.v.data(), nb);
  NewtonDivide(q, n.u.data(), m, n.v.data(), nb, base, blocks);
  if (m == na) q[na - nb] = 0;
  Unnormalise(r, n.u.data(), nb, n.f);
}

// DivideWordsQuotientByMultiplying (kernels/div.h): as
// DivideWordsByMultiplying with a zero word below the normalised dividend
// (Normalised's `low`), by NewtonQuotient: the quotient of a b' / b, b' =
// 10^18, is Q b' + g with g its guard word, and NewtonQuotient's q' is
// that or one less but for its lowest word, so that the words above it are
// Q's. Its last block's remainder, a product by the whole divisor, is
// found only when the guard word comes out b - 1 (one estimate in about
// 10^18, or an exact quotient).
void DivideWordsQuotientByMultiplying(Word* q, const Word* a, std::size_t na, const Word* b,
                                      std::size_t nb, std::size_t base, std::size_t blocks) {
  assert(TakesMultiplyShape(na, nb));
  const std::size_t nq = na - nb + 1;
  ScratchArena arena(DivisionScratchWords(na + 1, nb));
  Normalised n(a, na, b, nb, 1);  // a f b, one word more on top
  const std::size_t m = 1 + QuotientDividendWords(n.u.data() + 1, na, n.v.data(), nb);
  WordBuffer<64> guarded(nq + 1);
  NewtonQuotient(guarded.data(), n.u.data(), m, n.v.data(), nb, base, blocks);
  const std::size_t found = m - 1 - nb;  // nq or nq - 1 words
  std::copy(guarded.data() + 1, guarded.data() + 1 + found, q);
  if (found < nq) q[nq - 1] = 0;
}

}  // namespace corvelanth::internal
