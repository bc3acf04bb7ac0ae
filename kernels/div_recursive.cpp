// The recursive division of decimal words (Burnikel and Ziegler), exact and
// with the lowest block of the quotient only estimated.
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <optional>

#include "kernels/div.h"
#include "kernels/div_steps.h"
#include "kernels/mul.h"
#include "kernels/scratch.h"
#include "kernels/thresholds.h"
#include "kernels/wide.h"
#include "kernels/words.h"

namespace corvelanth::internal {
namespace {

// What the recursive division's schoolbook steps share: every divisor they
// see is the top part d[n-k..n-1] of the normalised divisor, so it has the
// same top words. scaled is ScaleWords of the whole divisor; blocks, when
// not null, the reciprocal of its top words for the leaves of
// kBlockDivisionWords words or more (BlockDivide); base, the divisors'
// length below which the halving stops (kRecursiveDivisionWords).
struct TopWords {
  const Word* scaled;
  WideDivisor by_top;
  const BlockReciprocal* blocks;
  std::size_t base;
};

Word DivideBlock(Word* q, Word* a, const Word* d, std::size_t n, const TopWords& t,
                 std::size_t offset);

// q[0..k-1] = a / d with the remainder in a[0..n-1], for a of n + k words
// with a[k..n+k-1] < d (so the quotient has k words), k <= n, d normalised.
//
// The quotient is estimated by dividing the top 2k words of a by the top k
// words of d, which gives it or a value at most two above it; the low n - k
// words of d times the estimate are then subtracted, and while that goes
// below zero the estimate is lowered and d added back. d starts `offset`
// words into the divisor that t describes and is its top part.
void DivideTop(Word* q, Word* a, const Word* d, std::size_t n, std::size_t k, const TopWords& t,
               std::size_t offset) {
  assert(k >= 1 && k <= n);
  if (k == n) {
    Word qh = DivideBlock(q, a, d, n, t, offset);
    assert(qh == 0);
    (void)qh;
    return;
  }
  const std::size_t rest = n - k;
  Word qh = DivideBlock(q, a + rest, d + rest, k, t, offset + rest);
  // a[0..n-1] now holds the top division's remainder above the low words.
  WordBuffer<256> product(n);
  MulWordsFast(product.data(), q, k, d, rest);
  Word borrow = SubWords(a, a, n, product.data(), n);
  if (qh != 0) borrow += SubWords(a + k, a + k, rest, d, rest);
  while (borrow != 0) {
    qh -= SubWordInPlace(q, k, 1);
    borrow -= AddWords(a, a, n, d, n);
  }
  assert(qh == 0);
  std::fill(a + n, a + n + k, Word{0});
}

// q[0..n-1] = a / d with the remainder in a[0..n-1], for a of 2n words with
// a[n..2n-1] < 2d, d normalised; returns the quotient's word above q (0 or
// 1). The upper half of the quotient comes from the upper n + hi words and
// the lower half from the remainder and the low words, each by DivideTop.
Word DivideBlock(Word* q, Word* a, const Word* d, std::size_t n, const TopWords& t,
                 std::size_t offset) {
  Word qh = 0;
  if (CompareWords(a + n, d, n) >= 0) {
    SubWords(a + n, a + n, n, d, n);
    qh = 1;
  }
  if (n < t.base) {
    if (n == 1) {
      Word rem;
      q[0] = t.by_top.DivRem(MulWide(a[1], kWordBase) + a[0], &rem);
      a[0] = rem;
      a[1] = 0;
    } else if (t.blocks != nullptr && n >= kBlockDivisionWords) {
      BlockDivide(q, a, 2 * n, d, n, *t.blocks);
    } else {
      SchoolbookDivide(q, a, 2 * n, d, t.scaled + offset, t.by_top, n);
    }
    return qh;
  }
  const std::size_t lo = n / 2;
  const std::size_t hi = n - lo;
  DivideTop(q + lo, a + lo, d, n, hi, t, offset);
  DivideTop(q, a, d, n, lo, t, offset);
  return qh;
}

Word DivideTopEstimate(Word* q, Word* a, const Word* d, std::size_t n, std::size_t k,
                       const TopWords& t, std::size_t offset);

// As DivideBlock, but the quotient only estimated: qh b^n + q[0..n-1] lies
// between floor(a / d) and that plus the returned bound, and a is left
// clobbered. The upper half of the quotient is found exactly, as in
// DivideBlock, and the lower half estimated (DivideTopEstimate), which saves
// the product of the lower half by the divisor's low words at every level.
Word DivideBlockEstimate(Word* q, Word* a, const Word* d, std::size_t n, const TopWords& t,
                         std::size_t offset, Word* qh) {
  if (n < t.base) {
    *qh = DivideBlock(q, a, d, n, t, offset);
    return 0;
  }
  *qh = 0;
  if (CompareWords(a + n, d, n) >= 0) {
    SubWords(a + n, a + n, n, d, n);
    *qh = 1;
  }
  const std::size_t lo = n / 2;
  const std::size_t hi = n - lo;
  DivideTop(q + lo, a + lo, d, n, hi, t, offset);
  return DivideTopEstimate(q, a, d, n, lo, t, offset);
}

// As DivideTop, but q[0..k-1] only estimated: at least floor(a / d), at most
// the returned bound above it, and below b^k; a is left clobbered.
//
// The quotient of the top 2k words of a by the top k words of d is at most
// two above the quotient sought (d normalised), and it is itself estimated
// by DivideBlockEstimate; an estimate of b^k or more is lowered to b^k - 1,
// which the quotient sought does not pass. With k halved at each level down
// to the base (kRecursiveDivisionWords), the bound is 2 a level.
Word DivideTopEstimate(Word* q, Word* a, const Word* d, std::size_t n, std::size_t k,
                       const TopWords& t, std::size_t offset) {
  assert(k >= 1 && k <= n);
  const std::size_t rest = n - k;
  Word qh;
  Word bound = DivideBlockEstimate(q, a + rest, d + rest, k, t, offset + rest, &qh);
  if (k < n) bound += 2;
  if (qh != 0) std::fill(q, q + k, kWordBase - 1);
  return bound;
}

}  // namespace

// RecursiveDivide (kernels/div_steps.h).
Word RecursiveDivide(Word* q, Word* u, std::size_t m, const Word* v, std::size_t n, bool estimate) {
  return RecursiveDivideFrom(q, u, m, v, n, estimate, kRecursiveDivisionWords);
}

// RecursiveDivideFrom (kernels/div_steps.h): the leaves are below `base`
// words, in blocks when they can be kBlockDivisionWords long.
Word RecursiveDivideFrom(Word* q, Word* u, std::size_t m, const Word* v, std::size_t n,
                         bool estimate, std::size_t base) {
  assert(base >= 2);
  WordBuffer<1> scaled(n);
  ScaleWords(scaled.data(), v, n);
  std::optional<BlockReciprocal> x;
  if (base > kBlockDivisionWords && n >= kBlockDivisionWords) {
    x.emplace(v, n, kDivisionBlockWords);
  }
  const TopWords t{scaled.data(), WideDivisor(v[n - 1]), x ? &*x : nullptr, base};
  std::size_t pos = m - n;
  const std::size_t first = pos % n;
  // The blocks' sizes from the top: first (when not 0), then n each.
  while (pos > 0) {
    const std::size_t k = pos == m - n && first != 0 ? first : n;
    pos -= k;
    if (estimate && pos == 0) return DivideTopEstimate(q, u, v, n, k, t, 0);
    DivideTop(q + pos, u + pos, v, n, k, t, 0);
  }
  return 0;
}

Word DivideWordsEstimate(Word* q, const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  assert(na >= nb && nb >= 1 && b[nb - 1] != 0);
  if (nb < kRecursiveDivisionWords) {
    WordBuffer<64> r(nb);
    DivideWords(q, r.data(), a, na, b, nb);
    return 0;
  }
  ScratchArena arena(DivisionScratchWords(na, nb));
  Normalised n(a, na, b, nb);
  return RecursiveDivide(q, n.u.data(), na + 1, n.v.data(), nb, true);
}

// DivideWordsQuotient (kernels/div.h): the estimate e of floor(a b' / b),
// b' = 10^18 (one guard word below the quotient), lies in [Q, Q + E] for
// Q = q b' + g, g < b'. When e's guard word e0 is at least E, floor(e / b')
// is q: it is at least q as e >= Q, and q + 1 would make e >= (q + 1) b' + E
// > Q + E. A guard word below E (about one estimate in 10^18 / E, and
// whenever the remainder is zero or nearly so) settles nothing, and the
// full division follows. Newton's division of the longer divisors is the
// faster even with its remainders: BM_BalancedQuotient against
// BM_BalancedDivision (one run, interleaved, medians of three), 2N / N
// words, with the estimate at every length: 255 against 322 us at 1,000
// words, 618 against 521 at 1,389, 1,202 against 1,210 at 2,778.
//
// Newton's divisions take the dividend normalised with a zero guard word
// below it (NewtonQuotient): the last block's estimate then leaves out its
// remainder but for a guard word of b - 1.
void DivideWordsQuotient(Word* q, const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  assert(na >= nb && nb >= 1 && b[nb - 1] != 0);
  const std::size_t nq = na - nb + 1;
  if (TakesMultiplyQuotient(na, nb)) {
    DivideWordsQuotientByMultiplying(q, a, na, b, nb);
    return;
  }
  if (TakesNewton(nb, nq)) {
    DivideWordsQuotientByMultiplying(q, a, na, b, nb, kNewtonReciprocalWords, 0);
    return;
  }
  if (nb >= kRecursiveDivisionWords && nb < kNewtonDivisionWords) {
    WordBuffer<64> work((na + 1) + (nq + 1));
    Word* shifted = work.data();  // a b'
    Word* estimate = shifted + na + 1;
    shifted[0] = 0;
    std::copy(a, a + na, shifted + 1);
    const Word bound = DivideWordsEstimate(estimate, shifted, na + 1, b, nb);
    if (estimate[0] >= bound) {
      std::copy(estimate + 1, estimate + 1 + nq, q);
      return;
    }
  }
  if (nb >= kRowsQuotientMinWords && nb < kRowsQuotientMaxWords &&
      DivideWordsRowsQuotient(q, a, na, b, nb)) {
    return;
  }
  if (TakesBlockQuotient(nb) && DivideWordsBlockQuotient(q, a, na, b, nb)) return;
  WordBuffer<64> r(nb);
  DivideWords(q, r.data(), a, na, b, nb);
}

}  // namespace corvelanth::internal
