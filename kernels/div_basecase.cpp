// The schoolbook division of decimal words (Knuth's algorithm D).
#include <cassert>
#include <cstddef>

#include "kernels/div.h"
#include "kernels/div_steps.h"
#include "kernels/scratch.h"
#include "kernels/wide.h"
#include "kernels/words.h"

namespace corvelanth::internal {
namespace {

// x, held as computed: the compiler does not fold the expression that gave
// it into the ones that use it. Keeps the borrow's chain in SchoolbookDivide
// to the last subtraction instead of letting the borrow be subtracted first.
inline Word Settled(Word x) {
#if defined(__GNUC__)
  __asm__("" : "+r"(x));
#endif
  return x;
}

}  // namespace

// SchoolbookDivide (kernels/div_steps.h): quotient words from the top, each
// from the partial remainder's top two words.
void SchoolbookDivide(Word* q, Word* u, std::size_t m, const Word* v, const Word* scaled,
                      const WideDivisor& by_top, std::size_t n) {
  assert(n >= 2 && m >= n && v[n - 1] >= kWordBase / 2 && by_top.divisor() == v[n - 1]);
  assert(CompareWords(u + (m - n), v, n) < 0);
  const Word top = v[n - 1];
  const Word second = v[n - 2];
  for (std::size_t j = m - n; j-- > 0;) {
    Word* w = u + j;  // the partial remainder w[0..n]
    const U128 head = MulWide(w[n], kWordBase) + w[n - 1];
    Word rhat;
    Word qhat;
    if (w[n] >= top) {  // only equal: the estimate would reach 10^18
      qhat = kWordBase - 1;
      rhat = w[n - 1] + top;  // head - qhat top, below 2 10^18
    } else {
      qhat = by_top.DivRem(head, &rhat);
    }
    while (rhat < kWordBase && MulWide(qhat, second) > MulWide(rhat, kWordBase) + w[n - 2]) {
      --qhat;
      rhat += top;
    }
    // w -= qhat v, with qhat v[i] = high_i 10^18 + low_i split without
    // correction: low_i in [0, 2 10^18) and high_i <= qhat v[i] / 10^18 <
    // 10^18 - 1. With x = w[i] + 3 10^18 - low_i - high_(i-1) - borrow in
    // [0, 4 10^18), the word is x mod 10^18 and the borrow 3 - x / 10^18.
    // The borrow is subtracted last (Settled), so that its chain is one
    // addition and the comparisons. The loop is bound by its count of
    // operations rather than by that chain: measured with
    // BM_WordDivision<DivideWordsSchoolbook> (one run, alternating builds),
    // t split before the borrow with a chain of one comparison and one
    // addition 1.25 times slower at 278 words, and the split of x by a
    // product with a reciprocal of 10^18 1.1 times slower at 28.
    // The loop keeps c rather than the borrow 3 - c, and adds it: two
    // operations a word fewer, BM_WordDivision<DivideWordsSchoolbook> (one
    // run, alternating builds) 1.97 -> 1.78 us at 28 words, 138 -> 120 us
    // at 278.
    Word high = 0;
    Word c = 3;
    for (std::size_t i = 0; i < n; ++i) {
      // The estimate's remainder is below 2 10^18, so the low 64 bits of
      // qhat v[i] - next_high 10^18 are all of it.
      const Word next_high = MulHigh(qhat, scaled[i]);
      const Word low = qhat * v[i] - next_high * kWordBase;
      const Word x = Settled(w[i] + (3 * kWordBase - 3) - low - high) + c;
      c = static_cast<Word>(x >= kWordBase) + static_cast<Word>(x >= 2 * kWordBase) +
          static_cast<Word>(x >= 3 * kWordBase);
      w[i] = x - c * kWordBase;
      high = next_high;
    }
    const Word borrow = 3 - c;
    if (w[n] < high + borrow) {
      --qhat;
      const Word carry = AddWords(w, w, n, v, n);
      assert(w[n] + carry == high + borrow);
      (void)carry;
    }
    w[n] = 0;
    q[j] = qhat;
  }
}

// ScaleWords: one division by the precomputed reciprocal of 10^18 a word.
void ScaleWords(Word* scaled, const Word* v, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    Word rem;
    scaled[i] = kWordBaseDivisor.DivRem(MakeU128(v[i], 0), &rem);
  }
}

// Normalised as DivideWords, then Knuth's algorithm D (SchoolbookDivide);
// a divisor of one word by DivWord.
void DivideWordsSchoolbook(Word* q, Word* r, const Word* a, std::size_t na, const Word* b,
                           std::size_t nb) {
  assert(na >= nb && nb >= 1 && b[nb - 1] != 0);
  if (nb == 1) {
    r[0] = DivWord(q, a, na, b[0]);
    return;
  }
  Normalised n(a, na, b, nb);
  WordBuffer<64> scaled(nb);
  ScaleWords(scaled.data(), n.v.data(), nb);
  SchoolbookDivide(q, n.u.data(), na + 1, n.v.data(), scaled.data(), WideDivisor(n.v[nb - 1]), nb);
  Unnormalise(r, n.u.data(), nb, n.f);
}

}  // namespace corvelanth::internal
