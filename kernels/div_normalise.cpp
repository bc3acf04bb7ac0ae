// The normalisation of the word divisions (kernels/div_steps.h): the
// operands brought up by the factor that lifts the divisor's top word, and
// the remainder brought back down.
#include <algorithm>
#include <cassert>
#include <cstddef>

#include "kernels/div_steps.h"
#include "kernels/wide.h"
#include "kernels/words.h"

namespace corvelanth::internal {

// ScaleByFactor (kernels/div_steps.h): with s = floor(f 2^64 / 10^18), the
// high half of a[i] s is floor(a[i] f / 10^18) or one less (a[i] < 2^64),
// so a[i] f = high 10^18 + low with low in [0, 2 10^18) from one product
// and one low product, without dividing. f <= 10^18 / 2 keeps high below
// 10^18 / 2, the sum low + high + carry below 3 10^18 and the carry 0 to 2.
Word ScaleByFactor(Word* r, const Word* a, std::size_t n, Word f) {
  assert(f >= 1 && f <= kWordBase / 2);
  if (f == 1) {
    if (r != a) std::copy(a, a + n, r);
    return 0;
  }
  Word rem;
  const Word scaled = kWordBaseDivisor.DivRem(MakeU128(f, 0), &rem);
  Word high = 0;
  Word carry = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Word x = a[i];
    const Word next_high = MulHigh(x, scaled);
    const Word low = x * f - next_high * kWordBase;
    const Word v = low + high + carry;
    carry = static_cast<Word>(v >= kWordBase) + static_cast<Word>(v >= 2 * kWordBase);
    r[i] = v - carry * kWordBase;
    high = next_high;
  }
  return high + carry;
}

// Unnormalise (kernels/div_steps.h): a copy when f is 1, else the exact
// division by f.
void Unnormalise(Word* r, const Word* u, std::size_t n, Word f) {
  if (f == 1) {
    if (r != u) std::copy(u, u + n, r);
    return;
  }
  const Word rem = DivWord(r, u, n, f);
  assert(rem == 0);
  (void)rem;
}

}  // namespace corvelanth::internal
