// Division of whole numbers held as decimal words: the choice of method by
// the sizes, and the quotients of dividends whose low words are zero.
#include "kernels/div.h"

#include <algorithm>
#include <cassert>

#include "kernels/div_steps.h"
#include "kernels/mul.h"
#include "kernels/scratch.h"
#include "kernels/short_div.h"
#include "kernels/thresholds.h"
#include "kernels/wide.h"

namespace corvelanth::internal {

// ShiftedZeroWords (kernels/div_steps.h): the upper part keeps at least nb
// words.
std::size_t ShiftedZeroWords(const Word* a, std::size_t na, std::size_t nb) {
  assert(na >= nb);
  if (nb < kShiftedMinWords || nb >= kShiftedMaxWords) return 0;
  std::size_t z = 0;
  while (z < na - nb && a[z] == 0) ++z;
  return z >= kShiftedMinZeros ? z : 0;
}

namespace {

// q[0..z-1] = floor(r b^z / d) for r < d, one word; returns r b^z mod d.
//
// Each quotient word waits on the remainder of the one before, so the words
// are found in kChains runs at once, which the processor overlaps: run j
// starts from r b^(jL) mod d, found by powers of b^L mod d, L = z / kChains;
// the last run also takes the words left over.
Word DivideWordShifted(Word* q, std::size_t z, Word r, Word d) {
  assert(r < d);
  constexpr std::size_t kChains = kShiftedOneWordChains;
  // The steps on the shifted remainders (OneWordDivisor, a zero word each);
  // its reciprocal also takes the products' remainders.
  const OneWordDivisor steps(d);
  const WideDivisor& by = steps.divisor();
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
  Word e = r;
  s[0] = steps.Shifted(e);
  for (std::size_t j = 1; j < kChains; ++j) {
    e = mul_mod(e, step);
    s[j] = steps.Shifted(e);
  }
  // Run j writes q[top_j - 1] down to q[top_j - length], top_j = z - j length.
  for (std::size_t k = 1; k <= length; ++k) {
#pragma GCC unroll 16
    for (std::size_t j = 0; j < kChains; ++j) q[z - j * length - k] = steps.Step(s[j], 0);
  }
  Word last = s[kChains - 1];
  for (std::size_t i = z - kChains * length; i-- > 0;) q[i] = steps.Step(last, 0);
  return steps.Unshifted(last);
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

// q[0..m-n-1] = u / v with the remainder in u[0..n-1], for v of n >=
// kRecursiveDivisionWords words normalised and u[m-n..m-1] < v: Newton's
// division for long divisors and quotients (kNewtonDivisionWords,
// kNewtonShortQuotientWords) and, with its reciprocal from a few words and
// in kMultiplyBlocks blocks, for the balanced shapes of divisors that
// TakesMultiplyDivision takes; the recursive one otherwise.
void DivideNormalised(Word* q, Word* u, std::size_t m, const Word* v, std::size_t n) {
  assert(n >= kRecursiveDivisionWords && m > n && v[n - 1] >= kWordBase / 2);
  const std::size_t nq = m - n;
  if (TakesMultiplyDivision(m - 1, n)) {
    NewtonDivide(q, u, m, v, n, kMultiplyReciprocalWords, kMultiplyBlocks);
  } else if (TakesNewton(n, nq)) {
    NewtonDivide(q, u, m, v, n);
  } else {
    RecursiveDivide(q, u, m, v, n, false);
  }
}

// DivideWords by `route`: two-word divisors by DivideByTwoWords; zero tails
// of the dividend first (by blocks, or in runs for a divisor of one word),
// then by the divisor's length: one word by DivWord, the schoolbook method
// below kRecursiveDivisionWords words, the recursive one beyond, or
// Newton's for long divisors and quotients (kNewtonDivisionWords,
// kNewtonShortQuotientWords).
void Divide(Word* q, Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb,
            Route route) {
  assert(na >= nb && nb >= 1 && b[nb - 1] != 0);
  if (nb == 2) {  // zero tails included: no faster by blocks
    DivideByTwoWords(q, r, a, na, b);
    return;
  }
  if (route == Route::kBySize) {
    // Low zero words of the dividend (a fraction's zeros brought down): the
    // upper words are divided first, their remainder then by blocks.
    const std::size_t z = ShiftedZeroWords(a, na, nb);
    if (z != 0) {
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
    if (nb >= kBlockDivisionWords) {
      DivideWordsBlock(q, r, a, na, b, nb);
    } else {
      DivideWordsSchoolbook(q, r, a, na, b, nb);
    }
    return;
  }
  Normalised n(a, na, b, nb);
  DivideNormalised(q, n.u.data(), na + 1, n.v.data(), nb);
  Unnormalise(r, n.u.data(), nb, n.f);
}

}  // namespace

std::size_t DivisionScratchWords(std::size_t na, std::size_t nb) {
  if (nb <= 2 || (na < 64 && nb < kRecursiveDivisionWords)) return 0;
  // Newton's division (of the whole or, for callers that split a longer
  // quotient, of its parts): its products of the divisor's length take more.
  if (nb >= kNewtonDivisionWords) return na + 26 * nb + 256;
  return na + 16 * nb + 256;
}

void DivideWords(Word* q, Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  ScratchArena arena(DivisionScratchWords(na, nb));
  Divide(q, r, a, na, b, nb, Route::kBySize);
}

// Divisors too short for the recursive method, or that may take the blocks
// for zero tails (DivideShifted), go through DivideWords and a remainder of
// their own; the others are normalised in their own storage (f as in
// Normalised, a's extra word taking the top), divided, and brought back by
// exact divisions by f.
void DivideWordsInPlace(Word* q, Word* a, std::size_t na, Word* b, std::size_t nb) {
  assert(na >= nb && nb >= 1 && b[nb - 1] != 0);
  ScratchArena arena(DivisionScratchWords(na, nb));
  if (nb < kRecursiveDivisionWords || nb < kShiftedMaxWords) {
    WordBuffer<64> r(nb);
    Divide(q, r.data(), a, na, b, nb, Route::kBySize);
    std::copy(r.data(), r.data() + nb, a);
    return;
  }
  const Word f = kWordBase / (b[nb - 1] + 1);
  const Word top = ScaleByFactor(b, b, nb, f);
  assert(top == 0 && b[nb - 1] >= kWordBase / 2);
  (void)top;
  a[na] = ScaleByFactor(a, a, na, f);
  DivideNormalised(q, a, na + 1, b, nb);
  Unnormalise(b, b, nb, f);
  Unnormalise(a, a, nb, f);
}

}  // namespace corvelanth::internal
