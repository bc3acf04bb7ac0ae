// Products of decimal words by number-theoretic transforms.
//
// The words of each operand are the coefficients of a polynomial; a
// coefficient of their product is a sum of at most n products of two words,
// each below 10^36. The cyclic convolution of length n is computed modulo
// three primes p below 2^62 whose group of units has order divisible by 2^54
// (a transform of length n needs an n-th root of unity), and the coefficients,
// below p1 p2 p3 > 2^183, are put back together by the Chinese remainder
// theorem in Garner's form straight into words, carrying as they go.
//
// Arithmetic modulo p is Montgomery's with R = 2^64: MulMont(x, y) is
// x y / R mod p, in [0, 2p) for x y < 2^64 p. Transform values are kept in
// [0, 2p) and reduced lazily; roots of unity are stored in Montgomery form
// (w R mod p), so MulMont(x, wR) = x w mod p. The forward transform is
// decimation in frequency (natural order in, bit-reversed order out), the
// inverse decimation in time (bit-reversed in, natural out), so no bit
// reversal pass is needed.
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>

#include "multiply/wide_math.h"
#include "multiply/word_arith.h"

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

// -p^-1 mod 2^64 for odd p, by Newton's iteration.
constexpr U64 NegInverse64(U64 p) {
  U64 x = p;  // correct to 3 bits
  for (int i = 0; i < 6; ++i) x *= 2 - p * x;
  return 0 - x;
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
  U64 p2;       // 2p
  U64 neg_inv;  // -p^-1 mod 2^64
  U64 r1;       // R mod p: 1 in Montgomery form
  U64 r2;       // R^2 mod p
  U64 root;     // generator of the units mod p
  constexpr explicit Modulus(U64 prime)
      : p(prime),
        p2(2 * prime),
        neg_inv(NegInverse64(prime)),
        r1((~U64{0} % prime + 1) % prime),
        r2(MulModSlow(r1, r1, prime)),
        root(PrimitiveRoot(prime)) {}
};

// Three primes c 2^k + 1 between 2 10^18 and 2^62, k >= 54, in increasing
// order: a word (below 10^18) is already below p, and 4p fits in 64 bits.
constexpr int kMaxLog = 54;
constexpr Modulus kModuli[3] = {Modulus(57 * (U64{1} << 55) + 1), Modulus(69 * (U64{1} << 55) + 1),
                                Modulus(177 * (U64{1} << 54) + 1)};
static_assert(kModuli[0].p < kModuli[1].p && kModuli[1].p < kModuli[2].p);
static_assert(kModuli[2].p < (U64{1} << 62) && kModuli[0].p > 2 * kWordBase);

inline U64 MulMont(U64 x, U64 y, const Modulus& m) {
  U128 t = MulWide(x, y);
  U64 q = Lo(t) * m.neg_inv;
  // t + q p is divisible by 2^64; its low halves add up to 0 or to 2^64.
  return Hi(t) + MulHigh(q, m.p) + (Lo(t) != 0);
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

// A root of unity w below p with its Shoup quotient floor(w 2^64 / p):
// MulRoot(x, root) is x w mod p in [0, 2p) for any x, with one high and two
// low products.
struct Root {
  U64 w;
  U64 quotient;
};

inline U64 MulRoot(U64 x, Root root, U64 p) {
  U64 q = MulHigh(x, root.quotient);
  return x * root.w - q * p;
}

// Roots of unity for transforms of length n: r[h + j] holds
// (primitive 2h-th root)^j for every power of two h < n and j < h; inv holds
// the inverse roots the same way.
void BuildRoots(Root* r, Root* inv, std::size_t n, const Modulus& m) {
  assert(n >= 2 && (n & (n - 1)) == 0);
  const std::size_t half = n / 2;
  const U64 omega = PowMont(ToMont(m.root, m), (m.p - 1) / n, m);
  // The top row by powers of omega (in Montgomery form): a short run one at a
  // time, then whole runs at once times omega^run, so the products do not
  // wait on each other.
  constexpr std::size_t kRun = 16;
  std::unique_ptr<U64[]> powers(new U64[half]);
  powers[0] = m.r1;
  const std::size_t first = std::min(half, kRun);
  for (std::size_t j = 1; j < first; ++j) {
    powers[j] = Reduce(MulMont(powers[j - 1], omega, m), m.p);
  }
  if (half > kRun) {
    const U64 step = Reduce(MulMont(powers[kRun - 1], omega, m), m.p);
    for (std::size_t j = kRun; j < half; ++j) {
      powers[j] = Reduce(MulMont(powers[j - kRun], step, m), m.p);
    }
  }
  // Out of Montgomery form, with the quotients.
  const WideDivisor by_p(m.p);
  Root* top = r + half;
  for (std::size_t j = 0; j < half; ++j) {
    U64 w = Reduce(MulMont(powers[j], 1, m), m.p);
    U64 rem;
    top[j] = Root{w, by_p.DivRem(MakeU128(w, 0), &rem)};
  }
  // omega^-j = -omega^(h - j), since omega^h = -1 for the 2h-th root; the
  // quotient of p - w is 2^64 - 1 minus that of w (w is not 0).
  Root* inv_top = inv + half;
  inv_top[0] = top[0];
  for (std::size_t j = 1; j < half; ++j) {
    inv_top[j] = Root{m.p - top[half - j].w, ~top[half - j].quotient};
  }
  for (std::size_t h = half / 2; h >= 1; h /= 2) {
    for (std::size_t j = 0; j < h; ++j) {
      r[h + j] = r[2 * h + 2 * j];
      inv[h + j] = inv[2 * h + 2 * j];
    }
  }
}

// One level of the forward transform on x[0..n-1]: butterflies of span h.
inline void ForwardLevel(U64* x, std::size_t n, std::size_t h, const Root* r, U64 p) {
  const Root* rh = r + h;
  const U64 p2 = 2 * p;
  for (std::size_t s = 0; s < n; s += 2 * h) {
    U64* lo = x + s;
    U64* hi = x + s + h;
    for (std::size_t j = 0; j < h; ++j) {
      const U64 u = lo[j];
      const U64 v = hi[j];
      lo[j] = Reduce(u + v, p2);
      hi[j] = MulRoot(u + p2 - v, rh[j], p);
    }
  }
}

// One level of the inverse transform on x[0..n-1]: butterflies of span h.
inline void InverseLevel(U64* x, std::size_t n, std::size_t h, const Root* r, U64 p) {
  const Root* rh = r + h;
  const U64 p2 = 2 * p;
  for (std::size_t s = 0; s < n; s += 2 * h) {
    U64* lo = x + s;
    U64* hi = x + s + h;
    for (std::size_t j = 0; j < h; ++j) {
      const U64 u = lo[j];
      const U64 v = MulRoot(hi[j], rh[j], p);
      lo[j] = Reduce(u + v, p2);
      hi[j] = Reduce(u + p2 - v, p2);
    }
  }
}

// Levels whose blocks fit in the first-level cache run block by block.
constexpr std::size_t kCacheBlock = 2048;

void Forward(U64* x, std::size_t n, const Root* r, U64 p) {
  std::size_t h = n / 2;
  for (; h >= 1 && 2 * h > kCacheBlock; h /= 2) ForwardLevel(x, n, h, r, p);
  const std::size_t block = std::min(n, kCacheBlock);
  for (std::size_t s = 0; s < n; s += block) {
    for (std::size_t g = h; g >= 1; g /= 2) ForwardLevel(x + s, block, g, r, p);
  }
}

void Inverse(U64* x, std::size_t n, const Root* r, U64 p) {
  const std::size_t block = std::min(n, kCacheBlock);
  for (std::size_t s = 0; s < n; s += block) {
    for (std::size_t g = 1; g < block; g *= 2) InverseLevel(x + s, block, g, r, p);
  }
  for (std::size_t h = block; h < n; h *= 2) InverseLevel(x, n, h, r, p);
}

// Montgomery multiplication with the modulus's constants in registers (a
// store into an array could otherwise alias the Modulus they live in).
struct MontConstants {
  U64 p;
  U64 neg_inv;
  explicit MontConstants(const Modulus& m) : p(m.p), neg_inv(m.neg_inv) {}
  U64 Mul(U64 x, U64 y) const {
    U128 t = MulWide(x, y);
    U64 q = Lo(t) * neg_inv;
    return Hi(t) + MulHigh(q, p) + (Lo(t) != 0);
  }
};

// The cyclic convolution of a and b modulo m, of length n, as residues in
// [0, p): left in fa. fb, r and inv are clobbered.
void ConvolveModulo(U64* fa, U64* fb, const Word* a, std::size_t na, const Word* b, std::size_t nb,
                    std::size_t n, Root* r, Root* inv, const Modulus& m) {
  BuildRoots(r, inv, n, m);
  std::copy(a, a + na, fa);
  std::fill(fa + na, fa + n, U64{0});
  std::copy(b, b + nb, fb);
  std::fill(fb + nb, fb + n, U64{0});
  Forward(fa, n, r, m.p);
  Forward(fb, n, r, m.p);
  const MontConstants c(m);
  for (std::size_t i = 0; i < n; ++i) fa[i] = c.Mul(fa[i], fb[i]);
  Inverse(fa, n, inv, m.p);
  // The pointwise products carry a factor 1/R and the inverse transform a
  // factor n: multiply by R / n, that is MulMont with R^2 / n.
  const U64 inv_n = PowMont(ToMont(n % m.p, m), m.p - 2, m);
  const U64 scale = Reduce(MulMont(inv_n, m.r2, m), m.p);
  for (std::size_t i = 0; i < n; ++i) fa[i] = Reduce(c.Mul(fa[i], scale), c.p);
}

// Garner's reconstruction of the coefficients from their residues and the
// carrying into words: r[0..count] from the count coefficients.
void Recombine(Word* r, const U64* c1, const U64* c2, const U64* c3, std::size_t count) {
  const Modulus& m1 = kModuli[0];
  const Modulus& m2 = kModuli[1];
  const Modulus& m3 = kModuli[2];
  // c = c1 + p1 t2 + p1 p2 t3 with t2 = (c2 - c1) / p1 mod p2 and
  // t3 = (c3 - c1 - p1 t2) / (p1 p2) mod p3; c1 < p1 < p2 < p3.
  const U64 inv_p1_mod_p2 = PowMont(ToMont(m1.p, m2), m2.p - 2, m2);
  const U64 p1_mod_p3 = ToMont(m1.p, m3);
  const U64 p12_mod_p3 = Reduce(MulMont(ToMont(m1.p, m3), m2.p, m3), m3.p);
  const U64 inv_p12_mod_p3 = PowMont(ToMont(p12_mod_p3, m3), m3.p - 2, m3);
  const U128 p12 = MulWide(m1.p, m2.p);
  U128 carry = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const U64 t2 = Reduce(MulMont(c2[i] + m2.p - c1[i], inv_p1_mod_p2, m2), m2.p);
    const U64 low = Reduce(c1[i] + Reduce(MulMont(t2, p1_mod_p3, m3), m3.p), m3.p);
    const U64 t3 = Reduce(MulMont(c3[i] + m3.p - low, inv_p12_mod_p3, m3), m3.p);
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

}  // namespace

void MulNtt(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  assert(na >= 1 && nb >= 1);
  const std::size_t count = na + nb - 1;
  std::size_t n = 2;
  while (n < count) n *= 2;
  assert(n <= (std::size_t{1} << kMaxLog));
  std::unique_ptr<U64[]> buffer(new U64[4 * n]);
  std::unique_ptr<Root[]> root_buffer(new Root[2 * n]);
  U64* residues[3] = {buffer.get(), buffer.get() + n, buffer.get() + 2 * n};
  U64* fb = buffer.get() + 3 * n;
  Root* roots = root_buffer.get();
  Root* inv = roots + n;
  for (int k = 0; k < 3; ++k) {
    ConvolveModulo(residues[k], fb, a, na, b, nb, n, roots, inv, kModuli[k]);
  }
  Recombine(r, residues[0], residues[1], residues[2], count);
}

}  // namespace corvelanth::internal
