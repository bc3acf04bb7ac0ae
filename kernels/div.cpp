// Division of whole numbers held as decimal words.
//
// Both routes first normalise: the divisor and the dividend are multiplied by
// f = floor(10^18 / (top + 1)), top the divisor's highest word, which makes
// that word at least 10^18 / 2 and keeps the divisor's length. The quotient
// is unchanged and the remainder comes out f times too large.
#include "kernels/div.h"

#include <algorithm>
#include <cassert>

#include "kernels/mul.h"
#include "kernels/scratch.h"
#include "kernels/wide.h"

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

// Knuth's algorithm D: q[0..m-n-1] = u / v and the remainder in u[0..n-1],
// for n >= 2, v normalised, and u[m-n..m-1] < v (so the quotient has m - n
// words). The words of u above the remainder are left zero.
//
// Each quotient word is estimated from the top two words of the partial
// remainder and the divisor's top word, lowered by the test with its second
// word (at most twice), and the rare estimate still one too large is found
// when the subtraction goes below zero and is corrected by adding v back.
// The products q v[i] are split into words independently of each other, so
// only the borrow runs from word to word, and the split is left uncorrected
// (its low word may reach 2 10^18), which the borrow's range absorbs. The caller gives v's words
// scaled (ScaleWords: the high half of qhat scaled[i] is floor(qhat v[i] / 10^18) or one less,
// which saves a division per product word) and the divisor by its top word: both serve every
// division by the same leading words.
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
    // subtraction and the comparisons.
    Word high = 0;
    Word borrow = 0;
    for (std::size_t i = 0; i < n; ++i) {
      // The estimate's remainder is below 2 10^18, so the low 64 bits of
      // qhat v[i] - next_high 10^18 are all of it.
      const Word next_high = MulHigh(qhat, scaled[i]);
      const Word low = qhat * v[i] - next_high * kWordBase;
      const Word x = Settled(w[i] + 3 * kWordBase - low - high) - borrow;
      const Word c = static_cast<Word>(x >= kWordBase) + static_cast<Word>(x >= 2 * kWordBase) +
                     static_cast<Word>(x >= 3 * kWordBase);
      w[i] = x - c * kWordBase;
      borrow = 3 - c;
      high = next_high;
    }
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

// scaled[i] = floor(v[i] 2^64 / 10^18) for i < n, for SchoolbookDivide.
void ScaleWords(Word* scaled, const Word* v, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    Word rem;
    scaled[i] = kWordBaseDivisor.DivRem(MakeU128(v[i], 0), &rem);
  }
}

// What the recursive division's schoolbook steps share: every divisor they
// see is the top part d[n-k..n-1] of the normalised divisor, so it has the
// same top word. scaled is ScaleWords of the whole divisor.
struct TopWords {
  const Word* scaled;
  WideDivisor by_top;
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
  if (n < kRecursiveDivisionWords) {
    if (n == 1) {
      Word rem;
      q[0] = t.by_top.DivRem(MulWide(a[1], kWordBase) + a[0], &rem);
      a[0] = rem;
      a[1] = 0;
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
  if (n < kRecursiveDivisionWords) {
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
// to kRecursiveDivisionWords, the bound is 2 a level.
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

// q[0..m-n-1] = u / v, remainder in u[0..n-1], for u[m-n..m-1] < v and v
// normalised: the quotient in blocks of n words from the top, the first
// block taking what is left over. With `estimate`, the last block's words
// are only estimated (DivideTopEstimate) and u is left clobbered: returns the
// bound of the estimate (0 otherwise).
Word RecursiveDivide(Word* q, Word* u, std::size_t m, const Word* v, std::size_t n, bool estimate) {
  WordBuffer<1> scaled(n);
  ScaleWords(scaled.data(), v, n);
  const TopWords t{scaled.data(), WideDivisor(v[n - 1])};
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

// q[0..z-1] = floor(r b^z / d) for r < d, one word; returns r b^z mod d.
//
// Each quotient word waits on the remainder of the one before, so the words
// are found in kChains runs at once, which the processor overlaps: run j
// starts from r b^(jL) mod d, found by powers of b^L mod d, L = z / kChains;
// the last run also takes the words left over.
Word DivideWordShifted(Word* q, std::size_t z, Word r, Word d) {
  assert(r < d);
  constexpr std::size_t kChains = kShiftedOneWordChains;
  const WideDivisor by(d);
  auto mul_mod = [&](Word x, Word y) {
    Word rem;
    by.DivRem(MulWide(x, y), &rem);
    return rem;
  };
  const std::size_t length = z / kChains;
  // b^length mod d by squaring.
  Word step = 1 % d;
  Word base = kWordBase % d;
  for (std::size_t e = length; e != 0; e >>= 1) {
    if (e & 1) step = mul_mod(step, base);
    base = mul_mod(base, base);
  }
  Word s[kChains];
  s[0] = r;
  for (std::size_t j = 1; j < kChains; ++j) s[j] = mul_mod(s[j - 1], step);
  // Run j writes q[top_j - 1] down to q[top_j - length], top_j = z - j length.
  for (std::size_t k = 1; k <= length; ++k) {
    for (std::size_t j = 0; j < kChains; ++j) {
      q[z - j * length - k] = by.DivRem(MulWide(s[j], kWordBase), &s[j]);
    }
  }
  Word last = s[kChains - 1];
  for (std::size_t i = z - kChains * length; i-- > 0;) {
    q[i] = by.DivRem(MulWide(last, kWordBase), &last);
  }
  return last;
}

// kBySize: by the sizes; kDirect: the same without the zero tails found in
// runs or blocks (DivideWordShifted, DivideShifted).
enum class Route { kBySize, kDirect };

void Divide(Word* q, Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb,
            Route route);

// r[0..keep-1] = the low `keep` words of a[0..na-1] * b[0..nb-1], for a short
// b (1 <= nb <= kThinProductWords) and keep <= na + nb. Each column's sum of
// at most nb products, below 18 b^2 < b 2^64 (b = 10^18), is split into
// three words on its own (the top one below 18), and one pass with a carry
// of 0 to 2 adds them up; no more than the columns kept are formed.
static_assert(kThinProductWords <= ~Word{0} / kWordBase, "a column's split needs nb b < 2^64");
void MulThin(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb,
             std::size_t keep) {
  assert(nb >= 1 && nb <= kThinProductWords && keep <= na + nb);
  Word mid = 0;    // the middle word of the previous column
  Word high = 0;   // the high word of the previous column
  Word high2 = 0;  // the high word of the column before that
  Word carry = 0;
  for (std::size_t k = 0; k < keep; ++k) {
    U128 t = 0;
    const std::size_t j_end = std::min(k + 1, nb);
    for (std::size_t j = k >= na ? k - na + 1 : 0; j < j_end; ++j) t += MulWide(a[k - j], b[j]);
    Word low;
    const Word q = kWordBaseDivisor.DivRem(t, &low);
    const Word q_high = q / kWordBase;
    const Word v = low + mid + high2 + carry;
    carry = static_cast<Word>(v >= kWordBase) + static_cast<Word>(v >= 2 * kWordBase);
    r[k] = v - carry * kWordBase;
    high2 = high;
    high = q_high;
    mid = q - q_high * kWordBase;
  }
}

// q[0..z-1] = floor(r b^z / v) and r[0..nb-1] replaced by r b^z mod v
// (b = 10^18), for r < v, v of nb >= 1 words with v[nb-1] != 0: the
// quotient of a dividend whose low z words are zero, from the remainder of
// its upper words. Divides in blocks of t = kShiftedBlockWords quotient
// words by products with a reciprocal (Barrett's method), the products
// being independent of each other where the schoolbook method waits on
// each quotient word before the next.
//
// With X = floor(b^(nb+t) / v) (found once, by the direct route), a block's
// quotient q = floor(r b^t / v) is estimated as q' = floor(r X / b^nb):
// since r X / b^nb > r b^t / v - r / b^nb > r b^t / v - 1, q' is q or
// q - 1. The remainder R = r b^t - q' v lies in [0, 2 v), below b^(nb+1),
// so its low nb + 1 words are all of it: they come from the low words of
// r b^t and of q' v alone. When R >= v, q' was one short. A block of
// t' < t words uses floor(X / b^(t - t')) = floor(b^(nb+t') / v).
void DivideShifted(Word* q, std::size_t z, Word* r, const Word* v, std::size_t nb) {
  assert(nb >= 1 && v[nb - 1] != 0 && CompareWords(r, v, nb) < 0);
  const std::size_t t = kShiftedBlockWords;
  // X has at most t + 2 words (X <= b^(t+1) as v >= b^(nb-1)).
  const std::size_t nx = t + 2;
  const std::size_t np = nb + nx;
  WordBuffer<1> work(nb + t + 1 + nx + nb + np + 2 * (nb + 1));
  Word* power = work.data();  // b^(nb+t)
  Word* x = power + nb + t + 1;
  Word* scratch = x + nx;  // the remainder of X, unused
  Word* product = scratch + nb;
  Word* low = product + np;  // the low words of r b^t', then of R
  Word* qv = low + nb + 1;   // the low words of q' v
  std::fill(power, power + nb + t, Word{0});
  power[nb + t] = 1;
  Divide(x, scratch, power, nb + t + 1, v, nb, Route::kDirect);
  std::size_t pos = z;
  while (pos > 0) {
    const std::size_t tb = std::min(t, pos);
    pos -= tb;
    Word* qb = q + pos;
    // X for this block: its top words.
    const Word* xb = x + (t - tb);
    const std::size_t nxb = nx - (t - tb);
    if (nb <= kThinProductWords) {
      MulThin(product, xb, nxb, r, nb, nb + nxb);
    } else {
      MulWords(product, r, nb, xb, nxb);
    }
    assert(SignificantWords(product + nb + tb, nxb - tb) == 0);
    std::copy(product + nb, product + nb + tb, qb);
    // R = r b^tb - q' v modulo b^(nb+1).
    std::fill(low, low + nb + 1, Word{0});
    if (tb < nb + 1) std::copy(r, r + (nb + 1 - tb), low + tb);
    const std::size_t nq_low = std::min(tb, nb + 1);
    if (nb <= kThinProductWords) {
      MulThin(qv, qb, nq_low, v, nb, nb + 1);
    } else {
      MulWords(product, qb, nq_low, v, nb);
      std::copy(product, product + nb + 1, qv);
    }
    SubWords(low, low, nb + 1, qv, nb + 1);
    if (low[nb] != 0 || CompareWords(low, v, nb) >= 0) {
      SubWords(low, low, nb + 1, v, nb);
      const Word carry = AddWordInPlace(qb, tb, 1);
      assert(carry == 0);
      (void)carry;
    }
    assert(low[nb] == 0 && CompareWords(low, v, nb) < 0);
    std::copy(low, low + nb, r);
  }
}

void Divide(Word* q, Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb,
            Route route) {
  assert(na >= nb && nb >= 1 && b[nb - 1] != 0);
  if (route == Route::kBySize && nb >= kShiftedMinWords && nb < kShiftedMaxWords) {
    // Low zero words of the dividend (a fraction's zeros brought down): the
    // upper words are divided first, their remainder then by blocks.
    // The upper part keeps at least nb words.
    std::size_t z = 0;
    while (z < na - nb && a[z] == 0) ++z;
    if (z >= kShiftedMinZeros) {
      Divide(q + z, r, a + z, na - z, b, nb, Route::kDirect);
      DivideShifted(q, z, r, b, nb);
      return;
    }
  }
  if (nb == 1) {
    std::size_t z = 0;
    while (z < na - 1 && a[z] == 0) ++z;
    if (route != Route::kBySize || z < kShiftedOneWordZeros) z = 0;
    r[0] = DivWord(q + z, a + z, na - z, b[0]);
    if (z != 0) r[0] = DivideWordShifted(q, z, r[0], b[0]);
    return;
  }
  if (nb < kRecursiveDivisionWords) {
    DivideWordsSchoolbook(q, r, a, na, b, nb);
    return;
  }
  const Word f = kWordBase / (b[nb - 1] + 1);
  WordBuffer<64> v(nb);
  WordBuffer<64> u(na + 1);
  Word top = MulWordAdd(v.data(), b, nb, f, 0);
  assert(top == 0 && v[nb - 1] >= kWordBase / 2);
  (void)top;
  u[na] = MulWordAdd(u.data(), a, na, f, 0);
  // The quotient has at most na - nb + 1 words; with the extra word on top
  // of u, u[na+1-nb..na] < v holds.
  RecursiveDivide(q, u.data(), na + 1, v.data(), nb, false);
  Word rem = DivWord(r, u.data(), nb, f);
  assert(rem == 0);
  (void)rem;
}

}  // namespace

Word DivideWordsEstimate(Word* q, const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  assert(na >= nb && nb >= 1 && b[nb - 1] != 0);
  if (nb < kRecursiveDivisionWords) {
    WordBuffer<64> r(nb);
    DivideWords(q, r.data(), a, na, b, nb);
    return 0;
  }
  ScratchArena arena(DivisionScratchWords(na, nb));
  const Word f = kWordBase / (b[nb - 1] + 1);
  WordBuffer<64> v(nb);
  WordBuffer<64> u(na + 1);
  MulWordAdd(v.data(), b, nb, f, 0);
  u[na] = MulWordAdd(u.data(), a, na, f, 0);
  return RecursiveDivide(q, u.data(), na + 1, v.data(), nb, true);
}

std::size_t DivisionScratchWords(std::size_t na, std::size_t nb) {
  if (nb == 1 || (na < 64 && nb < kRecursiveDivisionWords)) return 0;
  return na + 16 * nb + 256;
}

void DivideWords(Word* q, Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  ScratchArena arena(DivisionScratchWords(na, nb));
  Divide(q, r, a, na, b, nb, Route::kBySize);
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
  const Word f = kWordBase / (b[nb - 1] + 1);
  WordBuffer<64> v(nb);
  WordBuffer<64> u(na + 1);
  Word top = MulWordAdd(v.data(), b, nb, f, 0);
  assert(top == 0 && v[nb - 1] >= kWordBase / 2);
  (void)top;
  u[na] = MulWordAdd(u.data(), a, na, f, 0);
  // The quotient has at most na - nb + 1 words; with the extra word on top
  // of u, u[na+1-nb..na] < v holds.
  WordBuffer<64> scaled(nb);
  ScaleWords(scaled.data(), v.data(), nb);
  SchoolbookDivide(q, u.data(), na + 1, v.data(), scaled.data(), WideDivisor(v[nb - 1]), nb);
  Word rem = DivWord(r, u.data(), nb, f);
  assert(rem == 0);
  (void)rem;
}

}  // namespace corvelanth::internal
