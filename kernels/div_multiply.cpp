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

// DivideWordsByMultiplying (kernels/div.h): a and b normalised (Normalised,
// a's top word room for the factor's carry), the quotient by NewtonDivide,
// the remainder brought back by the exact division by f.
void DivideWordsByMultiplying(Word* q, Word* r, const Word* a, std::size_t na, const Word* b,
                              std::size_t nb, std::size_t base, std::size_t blocks) {
  assert(TakesMultiplyShape(na, nb));
  ScratchArena arena(DivisionScratchWords(na, nb));
  Normalised n(a, na, b, nb);
  NewtonDivide(q, n.u.data(), na + 1, n.v.data(), nb, base, blocks);
  Unnormalise(r, n.u.data(), nb, n.f);
}

// DivideWordsQuotientByMultiplying (kernels/div.h): a and b normalised
// with a zero word below the dividend (Normalised's `low`), by
// NewtonQuotient: the quotient of a b' / b, b' =
// 10^18, is Q b' + g with g its guard word, and NewtonQuotient's q' is
// that or one less but for its lowest word, so that the words above it are
// Q's. Its last block's remainder, a product by the whole divisor, is
// found only when the guard word comes out b - 1 (one estimate in about
// 10^18, or an exact quotient).
void DivideWordsQuotientByMultiplying(Word* q, const Word* a, std::size_t na, const Word* b,
                                      std::size_t nb, std::size_t base, std::size_t blocks) {
  assert(nb >= 2 && na >= nb && na <= 2 * nb);
  const std::size_t nq = na - nb + 1;
  ScratchArena arena(DivisionScratchWords(na + 1, nb));
  Normalised n(a, na, b, nb, 1);  // a f b, one word more on top
  WordBuffer<64> guarded(nq + 1);
  NewtonQuotient(guarded.data(), n.u.data(), na + 2, n.v.data(), nb, base, blocks);
  std::copy(guarded.data() + 1, guarded.data() + 1 + nq, q);
}

}  // namespace corvelanth::internal
