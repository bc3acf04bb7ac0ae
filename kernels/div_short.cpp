// The division of decimal words by a divisor of two words, and the
// remainder alone by one word.
#include <cassert>
#include <cstddef>

#include "kernels/div.h"
#include "kernels/short_div.h"
#include "kernels/thresholds.h"
#include "kernels/wide.h"
#include "kernels/words.h"

namespace corvelanth::internal {

// DivideByTwoWords (kernels/div.h): the top word of a is the first
// remainder (below b, as b[1] != 0), each word below it one 3/2 step.
void DivideByTwoWords(Word* q, Word* r, const Word* a, std::size_t na, const Word* b) {
  assert(na >= 2 && b[1] != 0 && b[1] < kWordBase && b[0] < kWordBase);
  const U128 d = MulWide(b[1], kWordBase) + b[0];
  const std::size_t n = na - 1;
  U128 rem;
  if (Hi(d) == 0) {  // below 2^64: one binary word
    const OneWordDivisor by(Lo(d));
    Word rs = by.Shifted(a[n]);
    for (std::size_t i = n; i-- > 0;) q[i] = by.Step(rs, a[i]);
    rem = by.Unshifted(rs);
  } else {
    const TwoWordDivisor by(d);
    U128 rs = by.Shifted(a[n]);
    for (std::size_t i = n; i-- > 0;) q[i] = by.Step(rs, a[i]);
    rem = by.Unshifted(rs);
  }
  // The remainder, below b < 10^36, in two words.
  r[1] = SplitWord(rem, &r[0]);
}

// RemWord (kernels/div.h): the words folded k = kRemainderFoldWords at a
// time. With c_j = 10^(18 j) mod d, a block a[i..i+k-1] below the remainder R of
// the words above it leaves S = R c_k + sum a[i+j] c_j (c_0 = 1), which is
// congruent to R 10^(18 k) + the block modulo d, and below
// d^2 + k 10^18 d <= (k + 1) 10^18 d < d 2^64: one division by d with its
// reciprocal (WideDivisor) per block. The k + 1 products of a block do not
// wait on each other, so the chain from one remainder to the next is one
// product and the division, once per k words.
static_assert(kRemainderFoldWords + 1 <= ~Word{0} / kWordBase,
              "a block's sum must stay below d 2^64");
Word RemWord(const Word* a, std::size_t n, Word d) {
  assert(d > 0 && d < kWordBase);
  constexpr std::size_t k = kRemainderFoldWords;
  const WideDivisor by(d);
  // c_j = c_(j/2) c_(j - j/2) mod d: a chain of about log2 k divisions.
  Word c[k + 1];
  c[0] = 1;
  by.DivRem(MulWide(1 % d, kWordBase), &c[1]);
  for (std::size_t j = 2; j <= k; ++j) by.DivRem(MulWide(c[j / 2], c[j - j / 2]), &c[j]);
  Word r = 0;
  std::size_t i = n;
  for (; i >= k; i -= k) {
    const Word* block = a + (i - k);
    U128 s = MulWide(r, c[k]);
    for (std::size_t j = 0; j < k; ++j) s += MulWide(block[j], c[j]);
    by.DivRem(s, &r);
  }
  if (i > 0) {  // the lowest i < k words: S = R c_i + sum a[j] c_j
    U128 s = MulWide(r, c[i]);
    for (std::size_t j = 0; j < i; ++j) s += MulWide(a[j], c[j]);
    by.DivRem(s, &r);
  }
  return r;
}

}  // namespace corvelanth::internal
