// Products of decimal words by number-theoretic transforms.
//
// The words of each operand are the coefficients of a polynomial; a
// coefficient of their product is a sum of at most n products of two words,
// each below 10^36. The cyclic convolution of length n is computed modulo
// three primes p below 2^62 whose group of units has order divisible by
// 3 2^54 (a transform of length n needs an n-th root of unity), and the
// coefficients, below p1 p2 p3 > 2^183, are put back together by the Chinese
// remainder theorem in Garner's form straight into words, carrying as they
// go. Words of sixteen digits (MulNtt16) give coefficients below
// min(na, nb) 10^32, which the two larger primes alone can hold for factors
// of up to kNtt16MaxWords words: two transforms of each kind instead of
// three.
//
// A product by a root of unity w, fixed for the whole transform, is
// Shoup's: with w' = floor(w 2^64 / p) stored beside w, x w mod p is
// x w - floor(x w' / 2^64) p, in [0, 2p) for any x below 2^64 (one high and
// two low products). The pointwise products, of two values that both vary,
// are Montgomery's with R = 2^64: MulMont(x, y) is x y / R mod p, in
// [0, 2p) for x y < 2^64 p; the factor 1/R, and the factor 1/n the inverse
// transform needs, are multiplied into the shorter operand as it is read
// in (the transforms are linear). Transform values are reduced lazily: the
// forward transform keeps them in [0, 2p), the inverse in [0, 4p), reducing
// only the value that is not multiplied before it is added to and
// subtracted from (Harvey's butterflies, 4p being below 2^64). Lengths are
// 2^k or 3 2^k: the latter begin with one radix-3 stage. The forward transform is
// decimation in frequency (natural order in, bit-reversed order out), the
// inverse decimation in time (bit-reversed in, natural out), so no bit
// reversal pass is needed.
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <vector>

#include "kernels/wide.h"
#include "kernels/words.h"

namespace corvelanth::internal {
namespace {

using U64 = std::uint64_t;

// a b mod p by doubling and adding, for the constants worked out while
// compiling.
constexpr U64 MulModSlow(U64 a, U64 b, U64 p) {
  U64 result = 0;
  a %= p;
  while (b > 0) {
    if (b & 1) result = (result + a) % p;  // both below p < 2^63
    a = (a + a) % p;
    b >>= 1;
  }
  return result;
}

constexpr U64 PowModSlow(U64 base, U64 exponent, U64 p) {
  U64 result = 1 % p;
  base %= p;
  while (exponent > 0) {
    if (exponent & 1) result = MulModSlow(result, base, p);
    base = MulModSlow(base, base, p);
    exponent >>= 1;
  }
  return result;
}

// p^-1 mod 2^64 for odd p, by Newton's iteration.
constexpr U64 Inverse64(U64 p) {
  U64 x = p;  // correct to 3 bits
  for (int i = 0; i < 6; ++i) x *= 2 - p * x;
  return x;
}

// The smallest generator of the units modulo the prime p = c 2^k + 1, c odd
// and small.
constexpr U64 PrimitiveRoot(U64 p) {
  U64 factors[16] = {2};
  int count = 1;
  U64 c = p - 1;
  while (c % 2 == 0) c /= 2;
  for (U64 q = 3; q <= c; q += 2) {
    if (c % q == 0) {
      factors[count++] = q;
      while (c % q == 0) c /= q;
    }
  }
  for (U64 g = 2;; ++g) {
    bool generator = true;
    for (int i = 0; i < count; ++i) {
      if (PowModSlow(g, (p - 1) / factors[i], p) == 1) generator = false;
    }
    if (generator) return g;
  }
}

struct Modulus {
  U64 p;
  U64 p2;    // 2p
  U64 inv;   // p^-1 mod 2^64
  U64 r1;    // R mod p: 1 in Montgomery form
  U64 r2;    // R^2 mod p
  U64 root;  // generator of the units mod p
  // floor((2^128 - 1) / p) = v_hi 2^64 + v_lo, by long division in base
  // 2^64: (2^64 - 1) 2^64 + (2^64 - 1) by p.
  U64 v_hi;
  U64 v_lo;
  constexpr explicit Modulus(U64 prime)
      : p(prime),
        p2(2 * prime),
        inv(Inverse64(prime)),
        r1((~U64{0} % prime + 1) % prime),
        r2(MulModSlow(r1, r1, prime)),
        root(PrimitiveRoot(prime)),
        v_hi(~U64{0} / prime),
        v_lo(LowReciprocal(prime)) {}

 private:
  static constexpr U64 LowReciprocal(U64 prime) {
    U64 rest = 0;
    return WideDivisor(prime).DivRem(MakeU128(~U64{0} % prime, ~U64{0}), &rest);
  }
};

// Three primes c 2^k + 1 between 2 10^18 and 2^62, k >= 54, in increasing
// order: a word (below 10^18) is already below p, and 4p fits in 64 bits.
[[maybe_unused]] constexpr int kMaxLog = 54;
constexpr Modulus kModuli[3] = {Modulus(57 * (U64{1} << 55) + 1), Modulus(69 * (U64{1} << 55) + 1),
                                Modulus(177 * (U64{1} << 54) + 1)};
static_assert(kModuli[0].p < kModuli[1].p && kModuli[1].p < kModuli[2].p);
static_assert((kModuli[0].p - 1) % (U64{3} << kMaxLog) == 0 &&
              (kModuli[1].p - 1) % (U64{3} << kMaxLog) == 0 &&
              (kModuli[2].p - 1) % (U64{3} << kMaxLog) == 0);
static_assert(kModuli[2].p < (U64{1} << 62) && kModuli[0].p > 2 * kWordBase);

// With q = t p^-1 mod 2^64, t - q p is divisible by 2^64 (the low halves
// are equal) and (t - q p) / 2^64 = Hi(t) - Hi(q p) lies in (-p, p).
inline U64 MulMont(U64 x, U64 y, const Modulus& m) {
  U128 t = MulWide(x, y);
  U64 q = Lo(t) * m.inv;
  return Hi(t) - MulHigh(q, m.p) + m.p;
}

// x in [0, 2 bound) to [0, bound): the unsigned difference wraps above x
// when x < bound.
inline U64 Reduce(U64 x, U64 bound) { return std::min(x, x - bound); }

inline U64 ToMont(U64 x, const Modulus& m) { return Reduce(MulMont(x, m.r2, m), m.p); }

// base^exponent in Montgomery form, base in Montgomery form.
U64 PowMont(U64 base, U64 exponent, const Modulus& m) {
  U64 result = m.r1;
  while (exponent > 0) {
    if (exponent & 1) result = Reduce(MulMont(result, base, m), m.p);
    base = Reduce(MulMont(base, base, m), m.p);
    exponent >>= 1;
  }
  return result;
}

// x y / R mod p in [0, 2p) for x y < 2^64 p, with the modulus's constants
// copied into registers (a store into a transform could otherwise alias the
// Modulus they live in).
struct MontConstants {
  U64 p;
  U64 inv;
  explicit MontConstants(const Modulus& m) : p(m.p), inv(m.inv) {}
  U64 Mul(U64 x, U64 y) const {
    U128 t = MulWide(x, y);
    U64 q = Lo(t) * inv;
    return Hi(t) - MulHigh(q, p) + p;
  }
};

// A root of unity w < p in ordinary form (or another fixed factor below
// p), with Shoup's quotient w' = floor(w 2^64 / p). A table of roots holds root k as the two words
// 2k (w) and 2k + 1 (w').
struct Root {
  U64 w;
  U64 q;
};

inline Root RootAt(const U64* table, std::size_t k) { return Root{table[2 * k], table[2 * k + 1]}; }

inline void SetRoot(U64* table, std::size_t k, Root r) {
  table[2 * k] = r.w;
  table[2 * k + 1] = r.q;
}

// The root w with its quotient; w < p, so w 2^64 / p is below 2^64. With
// V = floor((2^128 - 1) / p), 2^128 / p - V < 1 + 1/p, so w V / 2^64 lies
// within w (1 + 1/p) / 2^64 < 1 below w 2^64 / p: its floor q, which is
// w v_hi + floor(w v_lo / 2^64), is w' or w' - 1, and the remainder
// w 2^64 - q p, below 2p < 2^64, is exact modulo 2^64.
inline Root MakeRoot(U64 w, const Modulus& m) {
  assert(w < m.p);
  U64 q = w * m.v_hi + MulHigh(w, m.v_lo);
  const U64 rem = 0 - q * m.p;
  q += rem >= m.p;
  assert(0 - q * m.p < m.p);  // the remainder of w 2^64 by p
  return Root{w, q};
}

// -w mod p with its quotient, for 0 < w < p: w 2^64 / p is not an integer
// (p is an odd prime), so floor((p - w) 2^64 / p) = 2^64 - ceil(w 2^64 / p)
// = 2^64 - 1 - w'.
inline Root Negated(Root r, const Modulus& m) {
  assert(r.w != 0 && r.w < m.p);
  return Root{m.p - r.w, ~r.q};
}

// x w mod p in [0, 2p) for any x below 2^64 (Shoup): with q =
// floor(x w' / 2^64), x w' / 2^64 lies within x / 2^64 < 1 below x w / p,
// so x w / p - q < 2, and x w - q p, in [0, 2p) below 2^64, is exact when
// computed modulo 2^64.
inline U64 MulRoot(U64 x, Root r, U64 p) {
  const U64 y = x * r.w - MulHigh(x, r.q) * p;
  assert(y < 2 * p);
  return y;
}

// Roots k < count of the table out: omega^k with their quotients, omega in
// ordinary form below p. A short run of powers is made one at a time, then
// whole runs at once times omega^run, so that the products do not wait on
// each other; each power is reduced to [0, p) before its quotient is taken.
void RootPowers(U64 omega, std::size_t count, const Modulus& m, U64* out) {
  constexpr std::size_t kRun = 16;
  const U64 p = m.p;
  SetRoot(out, 0, MakeRoot(1, m));
  const Root step1 = MakeRoot(omega, m);
  const std::size_t first = std::min(count, kRun);
  U64 w = 1;
  for (std::size_t k = 1; k < first; ++k) {
    w = Reduce(MulRoot(w, step1, p), p);
    SetRoot(out, k, MakeRoot(w, m));
  }
  if (count > kRun) {
    const Root step = MakeRoot(Reduce(MulRoot(w, step1, p), p), m);
    for (std::size_t k = kRun; k < count; ++k) {
      SetRoot(out, k, MakeRoot(Reduce(MulRoot(out[2 * (k - kRun)], step, p), p), m));
    }
  }
}

// x / R mod p in [0, p): Montgomery form back to ordinary form.
inline U64 FromMont(U64 x, const Modulus& m) { return Reduce(MulMont(x, 1, m), m.p); }

// The primitive n-th root of unity in ordinary form, n dividing p - 1.
U64 RootOfUnity(std::size_t n, const Modulus& m) {
  assert((m.p - 1) % n == 0);
  return FromMont(PowMont(ToMont(m.root, m), (m.p - 1) / n, m), m);
}

// The roots of unity of the radix-3 stage of a transform of length 3m (m a
// power of two): the powers W^k, k < 2m, of the primitive 3m-th root W, in
// two tables of m roots (W^k, then W^(m + k)).
struct Radix3Roots {
  const U64* powers = nullptr;       // table of W^k for k < m
  const U64* high_powers = nullptr;  // table of W^(m + k) for k < m
  std::size_t m = 0;
  Root cube{};          // w = W^m
  Root inverse_cube{};  // w^-1 = W^-m = -W^(m/2)
  Root Power(std::size_t k) const {
    assert(k < 2 * m);
    return k < m ? RootAt(powers, k) : RootAt(high_powers, k - m);
  }
};

// Root tables (2n words each) for radix-2 transforms of length n: root
// h + j of r is (primitive 2h-th root)^j for every power of two h < n and
// j < h. Only the top row is computed, or taken as every third power of
// the radix-3 roots `thirds` of length 3n when given (W^3 is the primitive
// n-th root); the rows below take every other root of the row above. The
// inverse transforms use the same table (InverseLevel).
void BuildRoots(U64* r, std::size_t n, const Modulus& m, const Radix3Roots* thirds) {
  assert(n >= 2 && (n & (n - 1)) == 0);
  const std::size_t half = n / 2;
  U64* top = r + 2 * half;
  if (thirds == nullptr) {
    RootPowers(RootOfUnity(n, m), half, m, top);
  } else {
    assert(thirds->m == n);
    for (std::size_t j = 0; j < half; ++j) SetRoot(top, j, thirds->Power(3 * j));
  }
  for (std::size_t h = half / 2; h >= 1; h /= 2) {
    for (std::size_t j = 0; j < h; ++j) SetRoot(r, h + j, RootAt(r, 2 * h + 2 * j));
  }
}

// The modulus in a register for the transforms: c.Mul(x, r) is x r.w mod p
// in [0, 2p) for any x below 2^64.
struct RootConstants {
  U64 p;
  explicit RootConstants(const Modulus& m) : p(m.p) {}
  U64 Mul(U64 x, Root r) const { return MulRoot(x, r, p); }
};

// The butterflies whose root is 1 (j = 0 in each block) need no product:
// the difference, below 4p, is only reduced to [0, 2p).

// One level of the forward transform on x[0..n-1]: butterflies of span h.
inline void ForwardLevel(U64* x, std::size_t n, std::size_t h, const U64* r,
                         const RootConstants c) {
  const U64* rh = r + 2 * h;
  const U64 p2 = 2 * c.p;
  for (std::size_t s = 0; s < n; s += 2 * h) {
    U64* lo = x + s;
    U64* hi = x + s + h;
    const U64 u0 = lo[0], v0 = hi[0];
    lo[0] = Reduce(u0 + v0, p2);
    hi[0] = Reduce(u0 + p2 - v0, p2);
    for (std::size_t j = 1; j < h; ++j) {
      const U64 u = lo[j];
      const U64 v = hi[j];
      lo[j] = Reduce(u + v, p2);
      hi[j] = c.Mul(u + p2 - v, RootAt(rh, j));
    }
  }
}

// The inverse transforms read the roots of the forward ones: with omega the
// primitive 2h-th root, omega^h = -1, so omega^-j = -omega^(h - j) for
// 0 < j < h, and x omega^-j = -(x omega^(h - j)). The sign is folded into
// the butterfly: u + x omega^-j is u - v' for v' = x omega^(h - j), and
// u - x omega^-j is u + v'. The same holds for the radix-3 stage with
// W^(3m/2) = -1.

// One level of the inverse transform on x[0..n-1]: butterflies of span h,
// values in [0, 4p) in and out, r the forward roots.
inline void InverseLevel(U64* x, std::size_t n, std::size_t h, const U64* r,
                         const RootConstants c) {
  const U64* rh = r + 2 * h;
  const U64 p2 = 2 * c.p;
  for (std::size_t s = 0; s < n; s += 2 * h) {
    U64* lo = x + s;
    U64* hi = x + s + h;
    const U64 u0 = Reduce(lo[0], p2), v0 = Reduce(hi[0], p2);
    lo[0] = u0 + v0;
    hi[0] = u0 + p2 - v0;
    for (std::size_t j = 1; j < h; ++j) {
      const U64 u = Reduce(lo[j], p2);
      const U64 v = c.Mul(hi[j], RootAt(rh, h - j));  // -hi omega^-j
      lo[j] = u + p2 - v;
      hi[j] = u + v;
    }
  }
}

// Two forward levels, spans 2s and s, on b0..b3 = x[j + k s] whose roots
// are 1 (both levels) and the fourth root i (for b1 - b3): the last two
// levels of a transform (s = 1) and the first butterfly (j = 0) of a pair
// of levels. Values in [0, 2p) stay there.
inline void ForwardFour(U64& b0, U64& b1, U64& b2, U64& b3, Root i4, const RootConstants c) {
  const U64 p2 = 2 * c.p;
  const U64 a0 = Reduce(b0 + b2, p2);
  const U64 a2 = Reduce(b0 + p2 - b2, p2);
  const U64 a1 = Reduce(b1 + b3, p2);
  const U64 a3 = c.Mul(b1 + p2 - b3, i4);
  b0 = Reduce(a0 + a1, p2);
  b1 = Reduce(a0 + p2 - a1, p2);
  b2 = Reduce(a2 + a3, p2);
  b3 = Reduce(a2 + p2 - a3, p2);
}

// The inverse of ForwardFour, spans s and 2s, with the fourth root i:
// (b2 - b3) i^-1 = (b3 - b2) i. From [0, 2p) to [0, 4p).
inline void InverseFour(U64& b0, U64& b1, U64& b2, U64& b3, Root i4, const RootConstants c) {
  const U64 p2 = 2 * c.p;
  const U64 a0 = Reduce(b0 + b1, p2);
  const U64 a1 = Reduce(b0 + p2 - b1, p2);
  const U64 a2 = Reduce(b2 + b3, p2);
  const U64 a3 = c.Mul(b3 + p2 - b2, i4);
  b0 = a0 + a2;
  b2 = a0 + p2 - a2;
  b1 = a1 + a3;
  b3 = a1 + p2 - a3;
}

// The last two levels of the forward transform (spans 2 and 1) on blocks of
// four, whose roots are 1, i (the fourth root, root 3) and 1: one product
// per block instead of four.
inline void ForwardLastLevels(U64* x, std::size_t n, Root i4, const RootConstants c) {
  for (std::size_t s = 0; s < n; s += 4) ForwardFour(x[s], x[s + 1], x[s + 2], x[s + 3], i4, c);
}

// The first two levels of the inverse transform (spans 1 and 2) on blocks
// of four, with the fourth root; values in [0, 2p) in.
inline void InverseFirstLevels(U64* x, std::size_t n, Root i4, const RootConstants c) {
  for (std::size_t s = 0; s < n; s += 4) InverseFour(x[s], x[s + 1], x[s + 2], x[s + 3], i4, c);
}

// Two levels of the forward transform at once, spans 2h and h, on blocks of
// 4h: for x0..x3 = x[j], x[j + h], x[j + 2h], x[j + 3h] of a block and W the
// primitive 4h-th root, the first level gives x0 + x2, (x0 - x2) W^j,
// x1 + x3, (x1 - x3) W^(j + h), the second combines those pairs with W^2j.
// The same products as two single levels, with one pass over the data; at
// j = 0 the roots are 1 and W^h = i (ForwardFour).
inline void ForwardLevelPair(U64* x, std::size_t n, std::size_t h, const U64* r,
                             const RootConstants c) {
  const U64* r2h = r + 4 * h;
  const U64* rh = r + 2 * h;
  const Root i4 = RootAt(r2h, h);
  const U64 p2 = 2 * c.p;
  for (std::size_t s = 0; s < n; s += 4 * h) {
    U64* x0s = x + s;
    U64* x1s = x0s + h;
    U64* x2s = x1s + h;
    U64* x3s = x2s + h;
    ForwardFour(x0s[0], x1s[0], x2s[0], x3s[0], i4, c);
    for (std::size_t j = 1; j < h; ++j) {
      const U64 x0 = x0s[j], x1 = x1s[j], x2 = x2s[j], x3 = x3s[j];
      const U64 y0 = Reduce(x0 + x2, p2);
      const U64 y2 = c.Mul(x0 + p2 - x2, RootAt(r2h, j));
      const U64 y1 = Reduce(x1 + x3, p2);
      const U64 y3 = c.Mul(x1 + p2 - x3, RootAt(r2h, j + h));
      const Root w = RootAt(rh, j);
      x0s[j] = Reduce(y0 + y1, p2);
      x1s[j] = c.Mul(y0 + p2 - y1, w);
      x2s[j] = Reduce(y2 + y3, p2);
      x3s[j] = c.Mul(y2 + p2 - y3, w);
    }
  }
}

// Two levels of the inverse transform at once, spans h and 2h, on blocks of
// 4h: the pairs (x0, x1) and (x2, x3) with the roots of span h, then (y0, y2)
// and (y1, y3) with those of span 2h, all inverse roots taken as the
// negated forward roots they are (see InverseLevel): with W the primitive
// 4h-th root, W^-j = -W^(2h - j), W^-(j + h) = -W^(h - j) and
// (W^2)^-j = -(W^2)^(h - j). Values in [0, 4p) in and out; at j = 0 they
// are reduced to [0, 2p) for InverseFour.
inline void InverseLevelPair(U64* x, std::size_t n, std::size_t h, const U64* r,
                             const RootConstants c) {
  const U64* r2h = r + 4 * h;
  const U64* rh = r + 2 * h;
  const Root i4 = RootAt(r2h, h);
  const U64 p2 = 2 * c.p;
  for (std::size_t s = 0; s < n; s += 4 * h) {
    U64* x0s = x + s;
    U64* x1s = x0s + h;
    U64* x2s = x1s + h;
    U64* x3s = x2s + h;
    U64 b0 = Reduce(x0s[0], p2), b1 = Reduce(x1s[0], p2);
    U64 b2 = Reduce(x2s[0], p2), b3 = Reduce(x3s[0], p2);
    InverseFour(b0, b1, b2, b3, i4, c);
    x0s[0] = b0;
    x1s[0] = b1;
    x2s[0] = b2;
    x3s[0] = b3;
    for (std::size_t j = 1; j < h; ++j) {
      // Each v is the negative of the product with the inverse root.
      const Root w = RootAt(rh, h - j);
      const U64 x0 = Reduce(x0s[j], p2), x2 = Reduce(x2s[j], p2);
      const U64 v1 = c.Mul(x1s[j], w);
      const U64 v3 = c.Mul(x3s[j], w);
      const U64 y0 = Reduce(x0 + p2 - v1, p2);
      const U64 y1 = Reduce(x0 + v1, p2);
      const U64 v2 = c.Mul(x2 + p2 - v3, RootAt(r2h, 2 * h - j));
      const U64 v3b = c.Mul(x2 + v3, RootAt(r2h, h - j));
      x0s[j] = y0 + p2 - v2;
      x2s[j] = y0 + v2;
      x1s[j] = y1 + p2 - v3b;
      x3s[j] = y1 + v3b;
    }
  }
}

// Levels whose blocks fit in the first-level cache run block by block; the
// levels run two at a time where they can (ForwardLevelPair).
constexpr std::size_t kCacheBlock = 2048;

void ForwardRadix2(U64* x, std::size_t n, const U64* r, const RootConstants c) {
  if (n < 4) {
    for (std::size_t h = n / 2; h >= 1; h /= 2) ForwardLevel(x, n, h, r, c);
    return;
  }
  // Span h still to do; the levels of spans h >= kCacheBlock cover the whole
  // array.
  std::size_t h = n / 2;
  for (; h >= kCacheBlock; h /= 2) {
    if (h / 2 >= kCacheBlock) {
      ForwardLevelPair(x, n, h / 2, r, c);
      h /= 2;
    } else {
      ForwardLevel(x, n, h, r, c);
    }
  }
  const std::size_t block = std::min(n, kCacheBlock);
  for (std::size_t s = 0; s < n; s += block) {
    std::size_t g = h;
    for (; g >= 8; g /= 4) ForwardLevelPair(x + s, block, g / 2, r, c);
    if (g == 4) ForwardLevel(x + s, block, 4, r, c);
    ForwardLastLevels(x + s, block, RootAt(r, 3), c);
  }
}

void InverseRadix2(U64* x, std::size_t n, const U64* r, const RootConstants c) {
  if (n < 4) {
    for (std::size_t g = 1; g < n; g *= 2) InverseLevel(x, n, g, r, c);
    return;
  }
  const std::size_t block = std::min(n, kCacheBlock);
  // The spans 4 to block / 2 inside a block: one single level first when
  // their number is odd.
  std::size_t levels = 0;
  for (std::size_t g = 4; g < block; g *= 2) ++levels;
  for (std::size_t s = 0; s < n; s += block) {
    InverseFirstLevels(x + s, block, RootAt(r, 3), c);
    std::size_t g = 4;
    if (levels % 2 == 1) {
      InverseLevel(x + s, block, g, r, c);
      g *= 2;
    }
    for (; g < block; g *= 4) InverseLevelPair(x + s, block, g, r, c);
  }
  std::size_t h = block;
  for (; h < n; h *= 2) {
    if (4 * h <= n) {
      InverseLevelPair(x, n, h, r, c);
      h *= 2;
    } else {
      InverseLevel(x, n, h, r, c);
    }
  }
}

// A transform of length n = 3m (m a power of two) begins with one radix-3
// stage: with W the primitive n-th root and w = W^m the cube root,
//   y0 = x0 + x1 + x2,
//   y1 = ((x0 - x2) + w (x1 - x2)) W^j,
//   y2 = ((x0 - x1) - w (x1 - x2)) W^2j
// for x_s = x[j + s m], since w^2 = -1 - w; then the three thirds are
// transformed by radix 2 with W^3 (their frequencies are 3k + t for third
// t). The inverse runs the other way with the inverse roots.
//
// The powers W^k for k < m are multiplied out, and W^(m + k) = w W^k for
// k < m/2; beyond, W^(m + k) = -W^(k - m/2), since W^(3m/2) = -1 (m is
// even). The two tables are space[0..2m-1] and space[2m..4m-1].
void BuildRadix3Roots(Radix3Roots& r, std::size_t m, const Modulus& mod, U64* space) {
  assert(m >= 2 && m % 2 == 0);
  U64* low = space;
  U64* high = space + 2 * m;
  r.powers = low;
  r.high_powers = high;
  r.m = m;
  RootPowers(RootOfUnity(3 * m, mod), m, mod, low);
  const U64 w = Reduce(MulRoot(RootAt(low, m - 1).w, RootAt(low, 1), mod.p), mod.p);
  r.cube = MakeRoot(w, mod);
  for (std::size_t k = 0; k < m / 2; ++k) {
    SetRoot(high, k, MakeRoot(Reduce(MulRoot(RootAt(low, k).w, r.cube, mod.p), mod.p), mod));
  }
  for (std::size_t k = m / 2; k < m; ++k) SetRoot(high, k, Negated(RootAt(low, k - m / 2), mod));
  r.inverse_cube = Negated(RootAt(low, m / 2), mod);
}

// The forward stage: W^2j is a low power while 2j < m.
void ForwardRadix3(U64* x, std::size_t m, const Radix3Roots& r, const RootConstants c) {
  const U64 p2 = 2 * c.p;
  U64* x1s = x + m;
  U64* x2s = x + 2 * m;
  for (std::size_t j = 0; j < m; ++j) {
    const U64 x0 = x[j], x1 = x1s[j], x2 = x2s[j];
    const U64 u = c.Mul(x1 + p2 - x2, r.cube);
    x[j] = Reduce(Reduce(x0 + x1, p2) + x2, p2);
    x1s[j] = c.Mul(Reduce(x0 + p2 - x2, p2) + u, RootAt(r.powers, j));
    x2s[j] = c.Mul(Reduce(x0 + p2 - x1, p2) + p2 - u, r.Power(2 * j));
  }
}

// The inverse stage with the forward powers, the signs folded into the
// sums: W^-j = -W^(3m/2 - j) for j < m, so a = x1 W^(3m/2 - j) is -z1;
// W^-2j is -W^(3m/2 - 2j) while 2j <= 3m/2 (b = -z2), W^(3m - 2j) beyond
// (b = z2). Values in [0, 4p) in, [0, 2p) out.
void InverseRadix3(U64* x, std::size_t m, const Radix3Roots& r, const RootConstants c) {
  const U64 p2 = 2 * c.p;
  const std::size_t half_turn = 3 * m / 2;
  const std::size_t split = std::min(m, half_turn / 2 + 1);  // the first j with 2j > 3m/2
  U64* x1s = x + m;
  U64* x2s = x + 2 * m;
  for (std::size_t j = 0; j < split; ++j) {
    const U64 z0 = Reduce(x[j], p2);
    const U64 a = c.Mul(x1s[j], r.Power(half_turn - j));
    const U64 b = c.Mul(x2s[j], r.Power(half_turn - 2 * j));
    const U64 u = c.Mul(b + p2 - a, r.inverse_cube);  // (z1 - z2) / w
    x[j] = Reduce(Reduce(z0 + p2 - a, p2) + p2 - b, p2);
    x1s[j] = Reduce(Reduce(z0 + b, p2) + u, p2);
    x2s[j] = Reduce(Reduce(z0 + a, p2) + p2 - u, p2);
  }
  for (std::size_t j = split; j < m; ++j) {
    const U64 z0 = Reduce(x[j], p2);
    const U64 a = c.Mul(x1s[j], r.Power(half_turn - j));
    const U64 b = c.Mul(x2s[j], r.Power(3 * m - 2 * j));
    const U64 u = c.Mul(a + b, r.inverse_cube);  // -(z1 - z2) / w
    x[j] = Reduce(Reduce(z0 + p2 - a, p2) + b, p2);
    x1s[j] = Reduce(Reduce(z0 + p2 - b, p2) + p2 - u, p2);
    x2s[j] = Reduce(Reduce(z0 + a, p2) + u, p2);
  }
}

// The transform of length n, a power of two or three times one: m is the
// power of two, roots those of length m.
void Forward(U64* x, std::size_t n, std::size_t m, const U64* roots, const Radix3Roots& r3,
             const RootConstants c) {
  if (n == m) {
    ForwardRadix2(x, n, roots, c);
    return;
  }
  ForwardRadix3(x, m, r3, c);
  for (std::size_t t = 0; t < 3; ++t) ForwardRadix2(x + t * m, m, roots, c);
}

void Inverse(U64* x, std::size_t n, std::size_t m, const U64* roots, const Radix3Roots& r3,
             const RootConstants c) {
  if (n == m) {
    InverseRadix2(x, n, roots, c);
    return;
  }
  for (std::size_t t = 0; t < 3; ++t) InverseRadix2(x + t * m, m, roots, c);
  InverseRadix3(x, m, r3, c);
}

// The cyclic convolution of a and b modulo mod, of length n = m or 3m, as
// residues in [0, p): left in fa. fb, roots (2m words) and, when n = 3m,
// roots3 (4m words) are clobbered.
void ConvolveModulo(U64* fa, U64* fb, const Word* a, std::size_t na, const Word* b, std::size_t nb,
                    std::size_t n, std::size_t m, U64* roots, U64* roots3, const Modulus& mod) {
  Radix3Roots r3;
  if (n != m) BuildRadix3Roots(r3, m, mod, roots3);
  BuildRoots(roots, m, mod, n != m ? &r3 : nullptr);
  const RootConstants c(mod);
  const MontConstants mont(mod);
  // The pointwise products carry a factor 1/R and the inverse transform a
  // factor n: the shorter operand is read in times R / n mod p, which is
  // 1/n in Montgomery form. Its words, below 10^18 < p, become values in
  // [0, 2p); the other operand's words are already below p.
  const Root scale = MakeRoot(PowMont(ToMont(n % mod.p, mod), mod.p - 2, mod), mod);
  if (na < nb) {
    std::swap(a, b);
    std::swap(na, nb);
  }
  std::copy(a, a + na, fa);
  std::fill(fa + na, fa + n, U64{0});
  for (std::size_t i = 0; i < nb; ++i) fb[i] = c.Mul(b[i], scale);
  std::fill(fb + nb, fb + n, U64{0});
  Forward(fa, n, m, roots, r3, c);
  Forward(fb, n, m, roots, r3, c);
  // Both in [0, 2p): the product is below 4p^2 < 2^64 p.
  for (std::size_t i = 0; i < n; ++i) fa[i] = mont.Mul(fa[i], fb[i]);
  Inverse(fa, n, m, roots, r3, c);
  const U64 p2 = 2 * c.p;
  for (std::size_t i = 0; i < n; ++i) fa[i] = Reduce(Reduce(fa[i], p2), c.p);
}

// Garner's reconstruction of the coefficients from their residues and the
// carrying into words: r[0..count] from the count coefficients.
void Recombine(Word* r, const U64* c1, const U64* c2, const U64* c3, std::size_t count) {
  const Modulus& m1 = kModuli[0];
  const Modulus& m2 = kModuli[1];
  const Modulus& m3 = kModuli[2];
  // c = c1 + p1 t2 + p1 p2 t3 with t2 = (c2 - c1) / p1 mod p2 and
  // t3 = (c3 - c1 - p1 t2) / (p1 p2) mod p3; c1 < p1 < p2 < p3.
  // The three factors are fixed: Shoup's products (MulRoot), in [0, 2p).
  const Root inv_p1_mod_p2 = MakeRoot(FromMont(PowMont(ToMont(m1.p, m2), m2.p - 2, m2), m2), m2);
  const Root p1_mod_p3 = MakeRoot(m1.p, m3);
  const U64 p12_mod_p3 = Reduce(MulMont(ToMont(m1.p, m3), m2.p, m3), m3.p);
  const Root inv_p12_mod_p3 =
      MakeRoot(FromMont(PowMont(ToMont(p12_mod_p3, m3), m3.p - 2, m3), m3), m3);
  const U128 p12 = MulWide(m1.p, m2.p);
  U128 carry = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const U64 t2 = Reduce(MulRoot(c2[i] + m2.p - c1[i], inv_p1_mod_p2, m2.p), m2.p);
    const U64 low = Reduce(c1[i] + Reduce(MulRoot(t2, p1_mod_p3, m3.p), m3.p), m3.p);
    const U64 t3 = Reduce(MulRoot(c3[i] + m3.p - low, inv_p12_mod_p3, m3.p), m3.p);
    // v = c1 + p1 t2 + p1 p2 t3 + carry, in three words v2 v1 v0. The carry
    // is below 2^125, so the sum of the terms below 2^126 stays below 2^128.
    const U128 v = MulWide(m1.p, t2) + c1[i] + carry + MulWide(Lo(p12), t3);
    const U128 y = MulWide(Hi(p12), t3);
    const U64 v1 = Hi(v) + Lo(y);
    const U64 v2 = Hi(y) + (v1 < Lo(y));
    // v / 10^18 in two steps: v2 is below 10^18.
    Word rem;
    const U64 q1 = kWordBaseDivisor.DivRem(MakeU128(v2, v1), &rem);
    const U64 q0 = kWordBaseDivisor.DivRem(MakeU128(rem, Lo(v)), &r[i]);
    carry = MakeU128(q1, q0);
  }
  assert(Hi(carry) == 0 && Lo(carry) < kWordBase);
  r[count] = Lo(carry);
}

// Garner's reconstruction from two residues, modulo the two larger primes
// p2 < p3, and the carrying into words of sixteen digits: r[0..count] from
// the count coefficients, each c = c2 + p2 t, t = (c3 - c2) / p2 mod p3,
// except the first `wrapped` ones, given exactly in low. The residues of
// coefficient i are c2[i], c3[i] for i < n, high2[i - n], high3[i - n]
// beyond (count <= n + wrapped). A coefficient is below p2 p3 < 2^123 and
// the carry below 2^72, so their sum fits 128 bits; it is split by 10^16 in
// two steps (the quotient can pass 2^64).
void Recombine16(Word* r, const U64* c2, const U64* c3, std::size_t n, const U128* low,
                 const U64* high2, const U64* high3, std::size_t wrapped, std::size_t count) {
  assert(count <= n + wrapped);
  const Modulus& m2 = kModuli[1];
  const Modulus& m3 = kModuli[2];
  const Root inv_p2_mod_p3 = MakeRoot(FromMont(PowMont(ToMont(m2.p, m3), m3.p - 2, m3), m3), m3);
  U128 carry = 0;
  for (std::size_t i = 0; i < count; ++i) {
    U128 v;
    if (i < wrapped) {
      v = low[i] + carry;
    } else {
      const U64 x2 = i < n ? c2[i] : high2[i - n];
      const U64 x3 = i < n ? c3[i] : high3[i - n];
      const U64 t = Reduce(MulRoot(x3 + m3.p - x2, inv_p2_mod_p3, m3.p), m3.p);
      v = MulWide(m2.p, t) + x2 + carry;
    }
    const U64 top = Hi(v) / kWord16Base;
    Word rem;
    const U64 q = kWord16BaseDivisor.DivRem(MakeU128(Hi(v) - top * kWord16Base, Lo(v)), &rem);
    r[i] = rem;
    carry = MakeU128(top, q);
  }
  assert(Hi(carry) == 0 && Lo(carry) < kWord16Base);
  r[count] = Lo(carry);
}

// x mod p for Hi(x) < p, by the precomputed reciprocal.
U64 ModWide(U128 x, const WideDivisor& p) {
  U64 rem;
  p.DivRem(x, &rem);
  return rem;
}

// The residues of the product's coefficients modulo the primes kModuli[first]
// to kModuli[first + primes - 1], of length n = NttLength(na + nb - 1), in
// residues + k n (each of n values; the first na + nb - 1 are the
// coefficients). residues has room for ResidueWords(primes, n) words; those
// past primes n are clobbered.
std::size_t ResidueWords(int primes, std::size_t n) {
  const std::size_t m = n % 3 == 0 ? n / 3 : n;
  return (primes + 1) * n + 2 * m + (n != m ? 4 * m : 0);
}

void ConvolveResidues(U64* residues, const Word* a, std::size_t na, const Word* b, std::size_t nb,
                      int first, int primes, std::size_t n) {
  const std::size_t m = n % 3 == 0 ? n / 3 : n;
  assert(static_cast<U64>(m) <= (U64{1} << kMaxLog));
  U64* fb = residues + primes * n;
  U64* roots = fb + n;  // a table of m roots, two words each
  U64* roots3 = roots + 2 * m;
  for (int k = 0; k < primes; ++k) {
    ConvolveModulo(residues + k * n, fb, a, na, b, nb, n, m, roots, roots3, kModuli[first + k]);
  }
}

}  // namespace

std::size_t NttLength(std::size_t count) {
  std::size_t m = 2;
  while (m < count) m *= 2;
  return m >= 8 && 3 * (m / 4) >= count ? 3 * (m / 4) : m;
}

void MulNtt(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  assert(na >= 1 && nb >= 1);
  const std::size_t count = na + nb - 1;
  const std::size_t n = NttLength(count);
  WordBuffer<1> residues(ResidueWords(3, n));
  ConvolveResidues(residues.data(), a, na, b, nb, 0, 3, n);
  Recombine(r, residues.data(), residues.data() + n, residues.data() + 2 * n, count);
}

// A coefficient of the product is below min(na, nb) (10^16 - 1)^2, which
// kNtt16MaxWords keeps below p2 p3.
static_assert(MulWide(kModuli[1].p, kModuli[2].p) >
              MulWide(kNtt16MaxWords * 100'000'000'000'000, 1'000'000'000'000'000'000));

// The cyclic convolution of length n = Ntt16Length(na, nb) holds
// c_k + c_(k+n) at k for the first count - n coefficients (wrapped): those
// c_k, sums of k + 1 products, are added up exactly here, and c_(k+n) is
// the difference modulo each prime.
void MulNtt16(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  assert(na >= 1 && nb >= 1 && std::min(na, nb) <= kNtt16MaxWords);
  const std::size_t count = na + nb - 1;
  const std::size_t n = Ntt16Length(na, nb);
  const std::size_t wrapped = count > n ? count - n : 0;
  assert(n >= na && n >= nb && wrapped < std::min(na, nb));
  WordBuffer<1> residues(ResidueWords(2, n));
  ConvolveResidues(residues.data(), a, na, b, nb, 1, 2, n);
  std::vector<U128> low(wrapped);
  std::vector<U64> high(2 * wrapped);
  const WideDivisor p2(kModuli[1].p), p3(kModuli[2].p);
  for (std::size_t k = 0; k < wrapped; ++k) {
    U128 sum = 0;
    for (std::size_t i = 0; i <= k; ++i) sum += MulWide(a[i], b[k - i]);
    low[k] = sum;
    const U64 s2 = ModWide(sum, p2), s3 = ModWide(sum, p3);
    high[k] = Reduce(residues[k] + kModuli[1].p - s2, kModuli[1].p);
    high[wrapped + k] = Reduce(residues[n + k] + kModuli[2].p - s3, kModuli[2].p);
  }
  Recombine16(r, residues.data(), residues.data() + n, n, low.data(), high.data(),
              high.data() + wrapped, wrapped, count);
}

}  // namespace corvelanth::internal
