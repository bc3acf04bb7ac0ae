// The schoolbook division of decimal words in blocks of quotient words, each
// block estimated by a product with a reciprocal of the divisor's top words.
#include <algorithm>
#include <cassert>
#include <cstddef>

#include "kernels/column_split.h"
#include "kernels/div.h"
#include "kernels/div_block_avx512.h"
#include "kernels/div_steps.h"
#include "kernels/mul.h"
#include "kernels/mul_avx512.h"
#include "kernels/scratch.h"
#include "kernels/wide.h"
#include "kernels/words.h"

namespace corvelanth::internal {

namespace {

// Columns of a block's product by the divisor summed at once, at most this
// many: longer divisors go in strips of this many words.
constexpr std::size_t kStripWords = 128;

// A column of at most kDivisionBlockMaxWords + 1 products below 10^36, and a
// word of carry, stays below 10^18 2^64: its quotient by 10^18 fits a word.
static_assert((kDivisionBlockMaxWords + 1) * 1e36 + 2e19 < 1e18 * 18446744073709551616.0 * 0.999);

// The words of a sum of columns c[0..count-1] (column i weighing b^i, each
// below b 2^64), each column split on its own into three words that go to
// it and the two above (SplitColumn: low below b, mid below 2 b, high at
// most 18), so that only a small carry runs from word to word. Word i of
// the sum is word_i = low_i + mid_(i-1) + high_(i-2), at most 3 b + 16,
// before the carry is taken out.
class ColumnParts {
 public:
  // The sum of the parts of the columns up to i that fall into word i, for
  // column i's sum (0 for a word above the columns).
  [[gnu::always_inline]] Word Next(U128 column) {
    const ColumnWords w = SplitColumn<true>(column);
    const Word word = w.low + mid_ + high_;
    mid_ = w.mid;
    high_ = pending_;
    pending_ = w.high;
    return word;
  }
  // What the columns put beyond the last word asked for: zero when the
  // columns' sum fits the words.
  bool Empty() const { return mid_ == 0 && high_ == 0 && pending_ == 0; }

 private:
  Word mid_ = 0;      // column i - 1's middle word
  Word high_ = 0;     // column i - 2's high word
  Word pending_ = 0;  // column i - 1's high word
};

// w[0..count-1] -= the words of the columns c[0..count-2] (their sum below
// b^count), modulo b^count: returns the borrow out (0 or 1). Each word of
// the columns' sum is at most 3 b + 16, so x = w[i] + 4 b - 4 - word + c
// lies in [0, 5 b) with c = 4 - the borrow in; its word is x mod b and c =
// x / b.
Word SubColumns(Word* w, const U128* c, std::size_t count) {
  ColumnParts words;
  Word carry = 4;
  const auto step = [&](std::size_t i, U128 column) {
    const Word x = w[i] + (4 * kWordBase - 4) - words.Next(column) + carry;
    carry = static_cast<Word>(x >= kWordBase) + static_cast<Word>(x >= 2 * kWordBase) +
            static_cast<Word>(x >= 3 * kWordBase) + static_cast<Word>(x >= 4 * kWordBase);
    w[i] = x - carry * kWordBase;
  };
  // The top word takes only what the columns below carry into it.
  for (std::size_t i = 0; i + 1 < count; ++i) step(i, c[i]);
  if (count > 0) step(count - 1, U128{0});
  assert(words.Empty());
  return 4 - carry;
}

// w[0..n-1] -= p[0..n-1] modulo b^n, returning the borrow out: by
// SubWordsIfma where it is built (its callers run only with the vector
// column sums), else by SubWords.
inline Word SubProductWords(Word* w, const Word* p, std::size_t n) {
#if defined(CORVELANTH_KERNELS_IFMA)
  return SubWordsIfma(w, p, n);
#else
  return SubWords(w, w, n, p, n);
#endif
}

// w[0..n+kb-1] -= q[0..kb-1] v[0..n-1] modulo b^(n+kb), for a product below
// b^(n+kb) and 1 <= kb <= kDivisionBlockMaxWords: returns the borrow out.
// The column sums by ConvolveWords, in strips of kStripWords words of v,
// each strip's product subtracted from its place and its borrow taken on
// through the words above. With the vector column sums the strip's
// product is carried into words by the vector splits (CarryColumns) and
// subtracted after; otherwise its columns are split and subtracted in one
// pass (SubColumns). BM_BlockQuotient with blocks of 12 (one run, builds
// alternated, best of 15, core 2): 0.92, 0.95, 0.88 and 0.95 of the time
// with SubColumns at 26, 28, 40 and 55 words; the words then subtracted
// by the vector lanes (SubWordsIfma) rather than one by one, 0.99, 0.96,
// 0.94 and 0.93 of that (the same way, best of 24).
Word SubBlockProduct(Word* w, const Word* q, std::size_t kb, const Word* v, std::size_t n) {
  assert(kb >= 1 && kb <= kDivisionBlockMaxWords);
  U128 columns[kStripWords + kDivisionBlockMaxWords];
  Word product[kStripWords + kDivisionBlockMaxWords];
  const bool vector = VectorColumnSums();
  Word borrow = 0;
  for (std::size_t s = 0; s < n; s += kStripWords) {
    const std::size_t len = std::min(kStripWords, n - s);
    const std::size_t longer = std::max(len, kb), shorter = std::min(len, kb);
    if (len >= kb) {
      ConvolveWords(columns, v + s, len, q, kb);
    } else {
      ConvolveWords(columns, q, kb, v + s, len);
    }
    Word out;
    if (vector) {
      CarryColumns(product, columns, longer, shorter);
      out = SubProductWords(w + s, product, len + kb);
    } else {
      out = SubColumns(w + s, columns, len + kb);
    }
    if (out != 0) out = SubWordInPlace(w + s + len + kb, n - s - len, out);
    borrow += out;
  }
  return borrow;
}

// The words kb + 1 to 2 kb + 1 of a[0..kb] x[0..kb] into e[0..kb], less by at
// most one: the columns below kb - 1 are left out. They add up to less
// than (kb + 1) b^2 b^(kb-2) b / (b - 1) < b^(kb+1), so that leaving them
// out lowers the words above kb by at most a unit.
void TopProduct(Word* e, const Word* a, const Word* x, std::size_t kb) {
  ColumnCarry words;
  for (std::size_t i = kb - 1; i <= 2 * kb + 1; ++i) {
    U128 column = 0;
    if (i <= 2 * kb) {
      const std::size_t first = i > kb ? i - kb : 0;
      const std::size_t end = std::min(i, kb);
      for (std::size_t j = first; j <= end; ++j) column += MulWide(a[j], x[i - j]);
    }
    const Word v = words.Next(SplitColumn<true>(column));
    if (i > kb) e[i - (kb + 1)] = v;
  }
}

}  // namespace

// BlockReciprocal (kernels/div_steps.h): b^(2k+1) over the top k + 1 words
// V' by one schoolbook division (SchoolbookDivide), V' and b^(2k+1)
// brought up by the normalisation's factor f (f b^(2k+1) is the word f at
// 2k + 1) and the remainder, not needed, left as it is. V' = b^k, whose X
// = b^(k+1) is lowered to b^(k+1) - 1, is taken apart; any other V' is
// above b^k, so that X < b^(k+1) has k + 1 words, and the dividend's top k
// + 1 words, f b^k, are below f V': k + 1 quotient steps, one fewer than
// the quotient's room for b^(k+1) would take.
BlockReciprocal::BlockReciprocal(const Word* v, std::size_t n, std::size_t block) : k(block) {
  assert(k >= 1 && k <= kDivisionBlockMaxWords && n > k && v[n - 1] != 0);
  const std::size_t t = k + 1;
  const Word* d = v + (n - t);
  if (d[k] == 1 && SignificantWords(d, k) == 0) {
    std::fill(x, x + t, kWordBase - 1);
    return;
  }
  const Word f = kWordBase / (d[k] + 1);
  Word top[kDivisionBlockMaxWords + 1];
  const Word over = ScaleByFactor(top, d, t, f);
  assert(over == 0 && top[t - 1] >= kWordBase / 2);
  (void)over;
  Word scaled[kDivisionBlockMaxWords + 1];
  ScaleWords(scaled, top, t);
  Word power[2 * kDivisionBlockMaxWords + 2] = {};
  power[t + k] = f;
  SchoolbookDivide(x, power, t + k + 1, top, scaled, WideDivisor(top[t - 1]), t);
}

// BlockDivide (kernels/div_steps.h).
//
// A block of kb <= k words has a window w[0..n+kb-1] whose top n words are
// below v, so its quotient Q = floor(W / v) is below b^kb. With V' >= b^k
// the top t = k + 1 words of v (its top word not zero: v need not be
// normalised) and W' the top kb + t words of W, Q' = floor(W' / V') is at
// least Q, and at most Q + 1: W' < (V' + 1) b^kb (the window's top t words
// are at most V'), so Q' - Q < 1 + W' / (V' (V' + 1)) < 1 + b^kb / V' <= 2.
// The estimate takes only the top kb + 1 words W'' of the window and X' =
// floor(X / b^(k-kb)), which is floor(b^(t+kb) / V') or (V' = b^k) one
// less: W'' X' / b^(kb+1) is at most W'' b^k / V' <= W' / V' and more than
// (W' - b^k) / V' - W'' / b^(kb+1) > W' / V' - 2, so that its floor lies
// in [Q' - 2, Q'], and the estimate E, from the top columns of the product
// alone (TopProduct), is that or a unit less, so Q - 3 <= E <= Q + 1
// (lowered to b^kb - 1 when it reaches b^kb, still not below Q). The
// remainder W - E v is then corrected by adding v back while it is
// negative (once at most) and subtracting v while it is not below v (three
// times at most). The quotient's words are split into blocks of as even a
// length as blocks of at most k words allow, the longer ones first. With
// estimate_last, the longer ones last, the last block is left at its
// estimate, within three below and one above, and u's low n + kb words as
// they were.
//
// With drop_below (estimate_last only), a block at j subtracts E times v's
// words from s = drop_below - j - (kb - 1) on (when that is above zero)
// at s: the products left out all fall below word drop_below of u. The
// remainder then comes out above the true one (u less the blocks' quotients
// times v) by what was left out, Dropped, and the blocks divide that
// remainder as they would the true one, the bounds above unchanged. Word c
// of u takes at most c + 1 of the products left out (one for each quotient
// word at or below c), each below b^2, so that with L = drop_below,
// Dropped < L b^2 (b^L - 1) / (b - 1) < (L + 1) b^(L+1), below v (at least
// b^(n-1)) for L <= n - 3. A block's quotient is then floor((W + Dropped_j)
// / v), Dropped_j what it left out, which may reach b^kb (for W within
// Dropped_j of v b^kb) and carry into the blocks above; a carry out of the
// top returns false.
bool BlockDivide(Word* q, Word* u, std::size_t m, const Word* v, std::size_t n,
                 const BlockReciprocal& x, bool estimate_last, std::size_t drop_below) {
  const std::size_t k = x.k;
  assert(m >= n && n > k && v[n - 1] != 0);
  assert(CompareWords(u + (m - n), v, n) < 0);
  assert(drop_below == 0 || (estimate_last && drop_below + 3 <= n));
  const std::size_t nq = m - n;
  const std::size_t blocks = (nq + k - 1) / k;
  Word estimate[kDivisionBlockMaxWords + 1];
  std::size_t j = nq;
  for (std::size_t block = 0; block < blocks; ++block) {
    // The longer blocks first, or last when the last is only estimated.
    const std::size_t rank = estimate_last ? blocks - 1 - block : block;
    const std::size_t kb = nq / blocks + (rank < nq % blocks ? 1 : 0);
    j -= kb;
    Word* w = u + j;
    Word* qb = q + j;
    TopProduct(estimate, w + (n - 1), x.x + (k - kb), kb);
    if (estimate[kb] != 0) {
      std::fill(qb, qb + kb, kWordBase - 1);
    } else {
      std::copy(estimate, estimate + kb, qb);
    }
    if (estimate_last && block + 1 == blocks) return true;
    const std::size_t s = drop_below > j + kb - 1 ? drop_below - (j + kb - 1) : 0;
    Word borrow = SubBlockProduct(w + s, qb, kb, v + s, n - s);
    while (borrow != 0) {
      const Word under = SubWordInPlace(qb, kb, 1);
      assert(under == 0);
      (void)under;
      borrow -= AddWords(w, w, n + kb, v, n);
    }
    while (w[n] != 0 || CompareWords(w, v, n) >= 0) {
      SubWords(w, w, n + 1, v, n);
      // Only with products left out may the block reach b^kb, and carry
      // into the words above.
      if (AddWordInPlace(qb, kb, 1) != 0) {
        assert(drop_below != 0);
        if (AddWordInPlace(qb + kb, nq - j - kb, 1) != 0) return false;
      }
    }
    assert(SignificantWords(w + n, kb) == 0);
  }
  return true;
}

namespace {

// Whether a[0..na-1]'s top nb words are below b[0..nb-1] (na >= nb), so
// that the quotient's top word, of na - nb + 1, is zero.
bool TopQuotientZero(const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  return CompareWords(a + (na - nb), b, nb) < 0;
}

// The block length BlockDivide gives a quotient of nq words in blocks of at
// most `block` words: as many blocks, none longer than the longest of them,
// whose words are all a reciprocal needs. For nq >= 1 and block >= 1.
std::size_t EvenBlockWords(std::size_t nq, std::size_t block) {
  assert(nq >= 1 && block >= 1);
  const std::size_t blocks = (nq + block - 1) / block;
  return (nq + blocks - 1) / blocks;
}

}  // namespace

// BlockDivide of a copy of a by b as it is (no scaling of the operands and
// of the remainder), under a zero word only when a's top words are not
// below b (TopQuotientZero: the 1,000 / 500 digits' 56 / 28 words then
// take 28 quotient words, not 29), with the reciprocal of only as many
// words as the longest block (EvenBlockWords: 28 words go in blocks of 10,
// 9 and 9, and the reciprocal of 11 words costs 0.7 of one of 13);
// divisors too short for the blocks by DivideWordsSchoolbook.
void DivideWordsBlock(Word* q, Word* r, const Word* a, std::size_t na, const Word* b,
                      std::size_t nb, std::size_t block) {
  assert(na >= nb && nb >= 1 && b[nb - 1] != 0 && block >= 1 && block <= kDivisionBlockMaxWords);
  if (nb <= block) {
    DivideWordsSchoolbook(q, r, a, na, b, nb);
    return;
  }
  // The zero word on top only where a's top nb words are not below b.
  const std::size_t m = TopQuotientZero(a, na, b, nb) ? na : na + 1;
  if (m == nb) {
    q[0] = 0;
    std::copy(a, a + nb, r);
    return;
  }
  WordBuffer<64> u(m);
  std::copy(a, a + na, u.data());
  if (m > na) u[na] = 0;
  const BlockReciprocal x(b, nb, EvenBlockWords(m - nb, block));
  BlockDivide(q, u.data(), m, b, nb, x);
  if (m == na) q[na - nb] = 0;
  std::copy(u.data(), u.data() + nb, r);
}

// DivideWordsBlockQuotient (kernels/div.h): BlockDivide of a b' (b' = 10^18,
// a guard word below the quotient; a zero word on top unless
// TopQuotientZero), its last block only estimated and the products below
// word nb - 3 left out (drop_below). Before the last block, the remainder
// R' held is the true one R plus Dropped, 0 <= Dropped < b, so that
// floor(R / b) is floor(R' / b) or one less; the last block's estimate
// lies within three below and one above floor(R' / b), so that the
// estimate e of Q = floor(a b' / b) = q b' + g has Q in [e - 2, e + 3].
// When e's guard word e0 is in [3, b' - 4], floor(e / b') is q for every Q
// there, and g is at least 1, so that a b' >= (q b' + 1) b and the
// remainder a - q b is at least b / b' > 0. A guard word outside (about
// one estimate in 10^18 / 7, and whenever the remainder is zero or nearly
// so) settles nothing. Dividends whose zero tail DivideWords divides apart
// (ShiftedZeroWords) go there. Saves the last block's product by the
// divisor and its corrections, and the products left out:
// BM_BalancedQuotient against BM_WordDivision<DivideWords> (one run,
// pinned, medians of five, a loaded machine, without the products left
// out) 1.55 against 1.67 us at 28 words, 2.84 against 3.57 at 48; the
// products left out then 0.94 of the time at 28 words and 0.85 at 48 (one
// run, alternating builds, best of five). The held values' 1,000 / 500
// digits, with the block reciprocal in a step fewer and no zero word on
// top (TopQuotientZero), 0.77 of the time before (alternating builds,
// eleven rounds, core 4, a loaded machine): 2.7 to 3.3 times GMP's
// mpz_tdiv_q against 3.6 to 4.2.
bool DivideWordsBlockQuotient(Word* q, const Word* a, std::size_t na, const Word* b, std::size_t nb,
                              std::size_t block_words) {
  assert(na >= nb && nb >= 1 && b[nb - 1] != 0);
  const std::size_t nq = na - nb + 1;
  // u = a b', with a zero word on top only where a's top nb words are not
  // below b (the quotient's top word is zero otherwise, and not found).
  const bool top_zero = TopQuotientZero(a, na, b, nb);
  const std::size_t m = top_zero ? na + 1 : na + 2;
  const std::size_t block = EvenBlockWords(m - nb, block_words);
  if (nb <= block || ShiftedZeroWords(a, na, nb) != 0) return false;
  // Room for the two buffers below where they leave the stack.
  ScratchArena arena((m > 64 ? m : 0) + (m - nb > 64 ? m - nb : 0));
  WordBuffer<64> u(m);
  u[0] = 0;
  std::copy(a, a + na, u.data() + 1);
  if (!top_zero) u[na + 1] = 0;
  WordBuffer<64> estimate(m - nb);
  const BlockReciprocal x(b, nb, block);
  const std::size_t drop_below = nb > 3 ? nb - 3 : 0;
  if (!BlockDivide(estimate.data(), u.data(), m, b, nb, x, true, drop_below)) return false;
  if (estimate[0] < 3 || estimate[0] > kWordBase - 4) return false;
  std::copy(estimate.data() + 1, estimate.data() + (m - nb), q);
  if (top_zero) q[nq - 1] = 0;
  return true;
}

}  // namespace corvelanth::internal
