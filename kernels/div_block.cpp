// The schoolbook division of decimal words in blocks of quotient words, each
// block estimated by a product with a reciprocal of the divisor's top words.
#include <algorithm>
#include <cassert>
#include <cstddef>

#include "kernels/div.h"
#include "kernels/div_steps.h"
#include "kernels/mul.h"
#include "kernels/scratch.h"
#include "kernels/wide.h"
#include "kernels/words.h"

namespace corvelanth::internal {

// BlockReciprocal (kernels/div_steps.h): b^(2k+1) over the top k + 1 words
// by one schoolbook division. The quotient has k + 2 words, the top one zero
// (X <= 2 b^k < b^(k+1) as the top words are at least b^(k+1) / 2).
BlockReciprocal::BlockReciprocal(const Word* v, std::size_t n, std::size_t block) : k(block) {
  assert(k >= 1 && k <= kDivisionBlockMaxWords && n > k && v[n - 1] >= kWordBase / 2);
  const std::size_t t = k + 1;
  Word power[2 * kDivisionBlockMaxWords + 2] = {};
  power[t + k] = 1;
  Word quotient[kDivisionBlockMaxWords + 2];
  Word rem[kDivisionBlockMaxWords + 1];
  DivideWordsSchoolbook(quotient, rem, power, t + k + 1, v + (n - t), t);
  assert(quotient[k + 1] == 0);
  std::copy(quotient, quotient + k + 1, x);
}

// BlockDivide (kernels/div_steps.h).
//
// A block of kb <= k words has a window w[0..n+kb-1] whose top n words are
// below v, so its quotient Q = floor(W / v) is below b^kb. With V' the top
// t = k + 1 words of v and W' the top kb + t words of W, Q' = floor(W' / V')
// is at least Q, and at most Q + 1: W' < (V' + 1) b^kb (the window's top t
// words are at most V'), so Q' - Q < 1 + W' / (V' (V' + 1)) < 1 + b^kb / V'
// <= 1 + 2 / b. The estimate takes only the top kb + 1 words W'' of the
// window and X' = floor(X / b^(k-kb)) = floor(b^(t+kb) / V'): E = floor(W''
// X' / b^(kb+1)) is at most Q' and more than W' / V' - 2 - 2 / b, so Q - 2
// <= E <= Q + 1 (lowered to b^kb - 1 when it reaches b^kb, still not below
// Q). The remainder W - E v is then corrected by adding v back while it is
// negative (once at most) and subtracting v while it is not below v (twice
// at most). The quotient's words are split into blocks of as even a length
// as blocks of at most k words allow, the longer ones first.
void BlockDivide(Word* q, Word* u, std::size_t m, const Word* v, std::size_t n,
                 const BlockReciprocal& x) {
  const std::size_t k = x.k;
  assert(m >= n && n > k && v[n - 1] >= kWordBase / 2);
  assert(CompareWords(u + (m - n), v, n) < 0);
  const std::size_t nq = m - n;
  const std::size_t blocks = (nq + k - 1) / k;
  Word estimate[2 * kDivisionBlockMaxWords + 2];
  WordBuffer<256> product(n + k);
  std::size_t j = nq;
  for (std::size_t block = 0; block < blocks; ++block) {
    const std::size_t kb = nq / blocks + (block < nq % blocks ? 1 : 0);
    j -= kb;
    Word* w = u + j;
    Word* qb = q + j;
    MulSchoolbook(estimate, w + (n - 1), kb + 1, x.x + (k - kb), kb + 1);
    if (estimate[2 * kb + 1] != 0) {
      std::fill(qb, qb + kb, kWordBase - 1);
    } else {
      std::copy(estimate + (kb + 1), estimate + (2 * kb + 1), qb);
    }
    MulSchoolbook(product.data(), qb, kb, v, n);
    Word borrow = SubWords(w, w, n + kb, product.data(), n + kb);
    while (borrow != 0) {
      const Word under = SubWordInPlace(qb, kb, 1);
      assert(under == 0);
      (void)under;
      borrow -= AddWords(w, w, n + kb, v, n);
    }
    while (w[n] != 0 || CompareWords(w, v, n) >= 0) {
      SubWords(w, w, n + 1, v, n);
      const Word over = AddWordInPlace(qb, kb, 1);
      assert(over == 0);
      (void)over;
    }
    assert(SignificantWords(w + n, kb) == 0);
  }
}

// Normalised as DivideWords, then BlockDivide; divisors too short for the
// blocks by DivideWordsSchoolbook.
void DivideWordsBlock(Word* q, Word* r, const Word* a, std::size_t na, const Word* b,
                      std::size_t nb, std::size_t block) {
  assert(na >= nb && nb >= 1 && b[nb - 1] != 0 && block >= 1 && block <= kDivisionBlockMaxWords);
  if (nb <= block) {
    DivideWordsSchoolbook(q, r, a, na, b, nb);
    return;
  }
  Normalised n(a, na, b, nb);
  const BlockReciprocal x(n.v.data(), nb, block);
  BlockDivide(q, n.u.data(), na + 1, n.v.data(), nb, x);
  Unnormalise(r, n.u.data(), nb, n.f);
}

}  // namespace corvelanth::internal
