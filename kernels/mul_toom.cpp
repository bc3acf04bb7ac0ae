// Toom-Cook multiplication in three pieces (Toom-3) of decimal words, for
// products and squares between Karatsuba and the transform.
#include <algorithm>
#include <cassert>
#include <cstdint>

#include "kernels/mul.h"
#include "kernels/scratch.h"
#include "kernels/wide.h"
#include "kernels/words.h"

namespace corvelanth::internal {
namespace {

constexpr std::int64_t kBase = static_cast<std::int64_t>(kWordBase);

// floor(v / 10^18) for any v of 64 bits: the compiler's reciprocal for the
// truncated quotient, one less when a negative v leaves a remainder.
inline std::int64_t FloorByBase(std::int64_t v) {
  const std::int64_t q = v / kBase;
  return q - static_cast<std::int64_t>(q * kBase > v);
}

// The word of v + *carry (|v| at most 8 10^18, |*carry| below 10): v split
// into floor(v / 10^18) and its remainder on its own, so that only the
// addition of the carry and its correction wait on the word below; the
// carry out goes to *carry.
inline Word SplitSigned(std::int64_t v, std::int64_t* carry) {
  const std::int64_t q = FloorByBase(v);
  const std::int64_t w = v - q * kBase + *carry;  // -10 <= w < 10^18 + 10
  const std::int64_t up = static_cast<std::int64_t>(w >= kBase) - static_cast<std::int64_t>(w < 0);
  *carry = q + up;
  return static_cast<Word>(w - up * kBase);
}

// A signed term of a linear combination: coefficient times (-1 when
// `negative`) times the number words[0..length-1].
struct Term {
  std::int64_t coefficient;
  const Word* words;
  std::size_t length;
  bool negative;
};

// r[0..n-1] = 10^(18 n) - r[0..n-1] when r is not zero: the magnitude of a
// negative number whose words r came out as its complement. Returns 1 (the
// carry of the complement) when r is zero, which it leaves, else 0.
Word Complement(Word* r, std::size_t n) {
  Word add = 1;
  for (std::size_t i = 0; i < n; ++i) {
    const Word w = kWordBase - 1 - r[i] + add;
    add = static_cast<Word>(w == kWordBase);
    r[i] = add != 0 ? 0 : w;
  }
  return add;
}

// r[0..n-1] = |sum of the terms|, returns whether the sum is negative; the
// sum must be below 10^(18 n) in magnitude, each term's length at most n,
// the sum of the coefficients' magnitudes at most 8 (so that a word's sum,
// with the carry, stays within 64 bits). r may be the words of any term.
//
// One pass from the bottom with a signed carry; a negative sum comes out as
// its complement to 10^(18 n), which Complement turns into the magnitude.
template <std::size_t kTerms>
bool Combine(Word* r, std::size_t n, const Term (&terms)[kTerms]) {
  // Local copies, which the stores to r cannot change, so that they stay in
  // registers.
  std::int64_t c[kTerms];
  const Word* words[kTerms];
  std::size_t length[kTerms];
  std::int64_t weight = 0;
  std::size_t common = n;  // the words that all terms have
  for (std::size_t j = 0; j < kTerms; ++j) {
    assert(terms[j].length <= n);
    c[j] = terms[j].negative ? -terms[j].coefficient : terms[j].coefficient;
    words[j] = terms[j].words;
    length[j] = terms[j].length;
    weight += c[j] < 0 ? -c[j] : c[j];
    common = std::min(common, length[j]);
  }
  assert(weight <= 8);
  (void)weight;
  std::int64_t carry = 0;
  std::size_t i = 0;
  for (; i < common; ++i) {
    std::int64_t v = 0;
    for (std::size_t j = 0; j < kTerms; ++j) v += c[j] * static_cast<std::int64_t>(words[j][i]);
    r[i] = SplitSigned(v, &carry);
  }
  for (; i < n; ++i) {
    std::int64_t v = 0;
    for (std::size_t j = 0; j < kTerms; ++j) {
      if (i < length[j]) v += c[j] * static_cast<std::int64_t>(words[j][i]);
    }
    r[i] = SplitSigned(v, &carry);
  }
  assert(carry == 0 || carry == -1);
  if (carry == 0) return false;
  const Word zero = Complement(r, n);
  assert(zero == 0);
  (void)zero;
  return true;
}

// w[k] = the magnitude's top word of the number w[0..k-1] + top 10^(18 k)
// (|top| small), w[0..k-1] its low words; returns whether it is negative.
bool SetTop(Word* w, std::size_t k, std::int64_t top) {
  if (top >= 0) {
    w[k] = static_cast<Word>(top);
    return false;
  }
  // |value| = (-top - 1) B^k + (B^k - low), or -top B^k when low is zero.
  w[k] = static_cast<Word>(-top - 1) + Complement(w, k);
  return true;
}

// w[0..n-1] /= d for d = 2 or 3, where d divides the number exactly. From
// the top, with the remainder (below d) carried down: rem 10^18 + w =
// rem (10^18 - e) + (w + rem e), e = 10^18 mod d (0 for 2, 1 for 3). Each
// word is divided on its own, so that only the small remainder, not a
// division, waits on the word above: for 2 not even that (e = 0).
template <Word kDivisor>
void DivideExactly(Word* w, std::size_t n) {
  static_assert(kDivisor == 2 || kDivisor == 3);
  constexpr Word e = kWordBase % kDivisor;
  constexpr Word part = (kWordBase - e) / kDivisor;
  Word rem = 0;
  for (std::size_t i = n; i-- > 0;) {
    const Word q = w[i] / kDivisor;
    const Word v = w[i] - q * kDivisor + rem * e;  // below 2 kDivisor
    const Word over = static_cast<Word>(v >= kDivisor);
    w[i] = rem * part + q + over;
    rem = v - over * kDivisor;
  }
  assert(rem == 0);
}

// The values of x = x2 B^2k + x1 B^k + x0 (x0, x1 of k words, x2 of n2 <=
// k) at 1, -1 and -2, each in k + 1 words: p1 = x(1) (below 3 B^k), |m1| =
// |x(-1)| (below 2 B^k), |m2| = |x(-2)| (below 5 B^k). Sets the signs of
// x(-1) and x(-2). One pass with three carries.
void Evaluate(const Word* x, std::size_t k, std::size_t n2, Word* p1, Word* m1, Word* m2,
              bool* m1_negative, bool* m2_negative) {
  assert(n2 >= 1 && n2 <= k);
  const Word* x0 = x;
  const Word* x1 = x + k;
  const Word* x2 = x + 2 * k;
  Word c1 = 0;
  std::int64_t cm1 = 0, cm2 = 0;
  for (std::size_t i = 0; i < k; ++i) {
    const Word high = i < n2 ? x2[i] : 0;
    const Word even = x0[i] + high;
    const Word s = even + x1[i] + c1;
    c1 = static_cast<Word>(s >= kWordBase) + static_cast<Word>(s >= 2 * kWordBase);
    p1[i] = s - c1 * kWordBase;
    const std::int64_t d = static_cast<std::int64_t>(even) - static_cast<std::int64_t>(x1[i]) + cm1;
    cm1 = static_cast<std::int64_t>(d >= kBase) + static_cast<std::int64_t>(d >= 2 * kBase) -
          static_cast<std::int64_t>(d < 0);
    m1[i] = static_cast<Word>(d - cm1 * kBase);
    m2[i] = SplitSigned(static_cast<std::int64_t>(x0[i]) - 2 * static_cast<std::int64_t>(x1[i]) +
                            4 * static_cast<std::int64_t>(high),
                        &cm2);
  }
  p1[k] = c1;
  *m1_negative = SetTop(m1, k, cm1);
  *m2_negative = SetTop(m2, k, cm2);
}

// r[k..n-1] += c[0..nc-1] with nc the significant words of c, which must
// fit: the sum stays below 10^(18 n).
void AddAt(Word* r, std::size_t n, std::size_t k, const Word* c, std::size_t nc) {
  nc = SignificantWords(c, nc);
  assert(k + nc <= n);
  const Word carry = AddWords(r + k, r + k, n - k, c, nc);
  assert(carry == 0);
  (void)carry;
}

}  // namespace

// With a = a2 B^2k + a1 B^k + a0 and b alike (k = ceil(na / 3), B = 10^18),
// the product c(x) = a(x) b(x) = c4 x^4 + ... + c0 at x = B^k is found from
// its values at 0, 1, -1, -2 and infinity: v0 = a0 b0, v1 = a(1) b(1), vm1
// = a(-1) b(-1), vm2 = a(-2) b(-2), vinf = a2 b2, five products of k + 1
// words or fewer (by MulKaratsuba, which comes back here for long pieces).
// Interpolation in Bodrato's sequence, on signed numbers of 2k + 2 words
// (each value is below 25 B^2k):
//   r3 = (vm2 - v1) / 3,  r1 = (v1 - vm1) / 2,  r2 = vm1 - v0,
//   c3 = (r2 - r3) / 2 + 2 vinf,  c2 = r2 + r1 - vinf,  c1 = r1 - c3,
// the two divisions exact. v0 and vinf are formed in place in r, c1, c2
// and c3 added in at their places. A square (a == b, na == nb) evaluates
// once and its five products are squares.
void MulToom3(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  assert(na >= nb && Toom3Fits(na, nb));
  const bool square = a == b && na == nb;
  const std::size_t k = (na + 2) / 3;
  const std::size_t na2 = na - 2 * k, nb2 = nb - 2 * k;
  const std::size_t n = na + nb;
  const std::size_t e = k + 1;      // words of a value of a or b
  const std::size_t l = 2 * k + 2;  // words of a product of two values
  WordBuffer<1> buffer(6 * e + 3 * l);
  Word* ap1 = buffer.data();
  Word* am1 = ap1 + e;
  Word* am2 = am1 + e;
  Word* bp1 = square ? ap1 : am2 + e;
  Word* bm1 = square ? am1 : bp1 + e;
  Word* bm2 = square ? am2 : bm1 + e;
  Word* v1 = am2 + 4 * e;
  Word* vm1 = v1 + l;
  Word* vm2 = vm1 + l;
  bool am1_negative, am2_negative, bm1_negative = false, bm2_negative = false;
  Evaluate(a, k, na2, ap1, am1, am2, &am1_negative, &am2_negative);
  if (square) {
    bm1_negative = am1_negative;
    bm2_negative = am2_negative;
  } else {
    Evaluate(b, k, nb2, bp1, bm1, bm2, &bm1_negative, &bm2_negative);
  }
  Word* v0 = r;
  Word* vinf = r + 4 * k;
  const std::size_t ninf = na2 + nb2;
  MulKaratsuba(v0, a, k, b, k);
  MulKaratsuba(vinf, a + 2 * k, na2, b + 2 * k, nb2);
  MulKaratsuba(v1, ap1, e, bp1, e);
  MulKaratsuba(vm1, am1, e, bm1, e);
  MulKaratsuba(vm2, am2, e, bm2, e);
  const bool vm1_negative = am1_negative != bm1_negative;
  const bool vm2_negative = am2_negative != bm2_negative;

  // vm2 becomes r3 and then c3, vm1 r2 and then c2, v1 r1 and then c1.
  bool r3_negative = Combine(vm2, l, {Term{1, vm2, l, vm2_negative}, Term{-1, v1, l, false}});
  DivideExactly<3>(vm2, l);
  const bool r1_negative = Combine(v1, l, {Term{1, v1, l, false}, Term{-1, vm1, l, vm1_negative}});
  assert(!r1_negative);
  (void)r1_negative;
  DivideExactly<2>(v1, l);
  const bool r2_negative =
      Combine(vm1, l, {Term{1, vm1, l, vm1_negative}, Term{-1, v0, 2 * k, false}});
  r3_negative = Combine(
      vm2, l,
      {Term{1, vm1, l, r2_negative}, Term{-1, vm2, l, r3_negative}, Term{4, vinf, ninf, false}});
  assert(!r3_negative);
  DivideExactly<2>(vm2, l);
  bool negative = Combine(
      vm1, l, {Term{1, vm1, l, r2_negative}, Term{1, v1, l, false}, Term{-1, vinf, ninf, false}});
  assert(!negative);
  negative = Combine(v1, l, {Term{1, v1, l, false}, Term{-1, vm2, l, false}});
  assert(!negative);
  (void)negative;

  std::fill(r + 2 * k, r + 4 * k, Word{0});
  AddAt(r, n, k, v1, l);
  AddAt(r, n, 2 * k, vm1, l);
  AddAt(r, n, 3 * k, vm2, l);
}

}  // namespace corvelanth::internal
