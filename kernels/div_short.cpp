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

// RemWord (kernels/div.h): by WordFolder, k = kRemainderFoldWords words a
// division.
Word RemWord(const Word* a, std::size_t n, Word d) {
  assert(d > 0 && d < kWordBase);
  return WordFolder(WideDivisor(d)).Remainder(a, n, 0);
}

}  // namespace corvelanth::internal
