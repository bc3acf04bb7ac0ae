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

// The word of v + *carry (|v| below 9 10^18, |*carry| below 10): v split
// into floor(v / 10^18) and its remainder on its own, so that only the
// addition of the carry and its correction wait on the word below; the
// carry out goes to *carry. v + 9 10^18 lies in [0, 18 10^18), below 2^64:
// its quotient by 10^18, unsigned, is floor(v / 10^18) + 9.
inline Word SplitSigned(std::int64_t v, std::int64_t* carry) {
  assert(v > -9 * kBase && v < 9 * kBase);
  const Word u = static_cast<Word>(v) + 9 * kWordBase;  // modulo 2^64
  const Word q = u / kWordBase;
  const std::int64_t w = static_cast<std::int64_t>(u - q * kWordBase) + *carry;  // -10 to B + 9
  const std::int64_t up = static_cast<std::int64_t>(w >= kBase) - static_cast<std::int64_t>(w < 0);
  *carry = static_cast<std::int64_t>(q) - 9 + up;
  return static_cast<Word>(w - up * kBase);
}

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

// The interpolation works on lazy words: signed 64-bit words w[i] of the
// number sum w[i] B^i, not reduced to 0 <= w[i] < B and carried only once,
// when the coefficients are added into the product. A lazy word is kept in
// a Word as its two's complement.
inline std::int64_t Lazy(Word w) { return static_cast<std::int64_t>(w); }
inline Word Store(std::int64_t v) { return static_cast<Word>(v); }

// The word i of z / 2 for an even z in lazy words, from z[i] and z[i + 1]:
// B is even, so each word halves on its own and an odd word above hands
// B / 2 down. |result| <= |z[i]| / 2 + B / 2.
inline std::int64_t HalfWord(std::int64_t zi, std::int64_t zi1) {
  return (zi >> 1) + (zi1 & 1) * (kBase / 2);
}

// w[0..n-1] = (s2 vm2 - v1) / 3 in lazy words (s2 = -1 when
// `vm2_negative`), exactly, for normalised vm2 and v1 of n words; w may be
// vm2. From the top with the remainder (0, 1 or 2) carried down: B = 3 part
// + 1, so rem B^(i+1) + u B^i = (rem part + (rem + u) / 3) 3 B^i, and only
// the small remainder waits on the word above. Each result word lies in
// (-B / 3 - 1, B + 1).
void DividedDifference(Word* w, const Word* vm2, bool vm2_negative, const Word* v1, std::size_t n) {
  constexpr std::int64_t part = (kBase - 1) / 3;
  const std::int64_t s2 = vm2_negative ? -1 : 1;
  std::int64_t rem = 0;
  for (std::size_t i = n; i-- > 0;) {
    const std::int64_t u = s2 * Lazy(vm2[i]) - Lazy(v1[i]);  // |u| < B
    const std::int64_t q0 = u / 3;
    const std::int64_t q = q0 - static_cast<std::int64_t>(3 * q0 > u);  // floor(u / 3)
    const std::int64_t t = u - 3 * q + rem;                             // 0 to 4
    const std::int64_t over = static_cast<std::int64_t>(t >= 3);
    w[i] = Store(rem * part + q + over);
    rem = t - 3 * over;
  }
  assert(rem == 0);
}

// The coefficients c1, c2, c3 in lazy words, over v1, vm1 and r3 (each of
// l words): from v1 = c(1), vm1 = |c(-1)| (sign s1), r3 = (c(-2) - c(1)) / 3
// (lazy, from DividedDifference), v0 = c0 (n0 <= l words) and vinf = c4
// (ninf <= l words), by Bodrato's sequence
//   r1 = (v1 - vm1) / 2,  r2 = vm1 - v0,
//   c3 = (r2 - r3) / 2 + 2 vinf,  c2 = r2 + r1 - vinf,  c1 = r1 - c3,
// word by word from the bottom: each word needs only the words i and i + 1
// of the differences (the halves, HalfWord), so it may replace the word i
// of its inputs. Word bounds: r1 in [-B/2, B), r2 and the differences in
// (-B, B), r2 - r3 in (-2B - 1, 4B/3 + 1), c3 in (-B - 1, 3.17 B), c2 in
// (-2.5 B, 2 B), c1 in (-3.67 B, 2 B).
void Coefficients(Word* v1, Word* vm1, bool vm1_negative, Word* r3, const Word* v0, std::size_t n0,
                  const Word* vinf, std::size_t ninf, std::size_t l) {
  assert(n0 <= l && ninf <= l && l >= 1);
  const std::int64_t s1 = vm1_negative ? -1 : 1;
  auto r1_difference = [&](std::size_t i) { return Lazy(v1[i]) - s1 * Lazy(vm1[i]); };
  auto r2 = [&](std::size_t i) { return s1 * Lazy(vm1[i]) - (i < n0 ? Lazy(v0[i]) : 0); };
  std::int64_t x = r1_difference(0), y = r2(0), d = y - Lazy(r3[0]);
  for (std::size_t i = 0; i < l; ++i) {
    std::int64_t x1 = 0, y1 = 0, d1 = 0;
    if (i + 1 < l) {
      x1 = r1_difference(i + 1);
      y1 = r2(i + 1);
      d1 = y1 - Lazy(r3[i + 1]);
    }
    const std::int64_t inf = i < ninf ? Lazy(vinf[i]) : 0;
    const std::int64_t r1 = HalfWord(x, x1);
    const std::int64_t c3 = HalfWord(d, d1) + 2 * inf;
    const std::int64_t c2 = y + r1 - inf;
    v1[i] = Store(r1 - c3);
    vm1[i] = Store(c2);
    r3[i] = Store(c3);
    x = x1;
    y = y1;
    d = d1;
  }
}

// r[k..n-1] += c1 B^k + c2 B^2k + c3 B^3k for the coefficients in lazy
// words (each of l words), carried into normalised words; r holds the
// product's words, its words 2k to 4k - 1 zero. The terms of the product
// above its n words cancel, so the words from n on are never formed: the
// product is below B^n and the words below n hold it modulo B^n. A word's
// sum lies in (-7.2 B, 8.2 B), within 64 bits with the carry (below 10).
void AddCoefficients(Word* r, std::size_t n, std::size_t k, const Word* c1, const Word* c2,
                     const Word* c3, std::size_t l) {
  std::int64_t carry = 0;
  const std::size_t last = std::min(n, 3 * k + l);  // past the top word of c3
  std::size_t p = k;
  for (; p < last; ++p) {
    std::int64_t v = Lazy(r[p]);
    if (p - k < l) v += Lazy(c1[p - k]);
    if (p >= 2 * k && p - 2 * k < l) v += Lazy(c2[p - 2 * k]);
    if (p >= 3 * k) v += Lazy(c3[p - 3 * k]);
    assert(v > -8 * kBase && v < 9 * kBase);
    r[p] = SplitSigned(v, &carry);
  }
  // Above, only the carry runs on into the words of vinf.
  for (; carry != 0 && p < n; ++p) {
    const std::int64_t v = Lazy(r[p]) + carry;  // -9 to B + 8
    carry = static_cast<std::int64_t>(v >= kBase) - static_cast<std::int64_t>(v < 0);
    r[p] = Store(v - carry * kBase);
  }
}
}  // namespace

// With a = a2 B^2k + a1 B^k + a0 and b alike (k = ceil(na / 3), B = 10^18),
// the product c(x) = a(x) b(x) = c4 x^4 + ... + c0 at x = B^k is found from
// its values at 0, 1, -1, -2 and infinity: v0 = a0 b0, v1 = a(1) b(1), vm1
// = a(-1) b(-1), vm2 = a(-2) b(-2), vinf = a2 b2, five products of k + 1
// words or fewer (by MulKaratsuba, which comes back here for long pieces).
// Interpolation in Bodrato's sequence on lazy words of 2k + 2 words (each
// value is below 25 B^2k):
//   r3 = (vm2 - v1) / 3,  r1 = (v1 - vm1) / 2,  r2 = vm1 - v0,
//   c3 = (r2 - r3) / 2 + 2 vinf,  c2 = r2 + r1 - vinf,  c1 = r1 - c3,
// the divisions exact, in three passes: r3 from the top (DividedDifference),
// c1, c2 and c3 from the bottom (Coefficients), and their sum into r carried
// once (AddCoefficients), v0 and vinf formed in place in r. A square (a == b, na == nb) evaluates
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

  // vm2 becomes r3 and then c3, vm1 c2, v1 c1.
  DividedDifference(vm2, vm2, vm2_negative, v1, l);
  Coefficients(v1, vm1, vm1_negative, vm2, v0, 2 * k, vinf, ninf, l);
  std::fill(r + 2 * k, r + 4 * k, Word{0});
  AddCoefficients(r, n, k, v1, vm1, vm2, l);
}

}  // namespace corvelanth::internal
