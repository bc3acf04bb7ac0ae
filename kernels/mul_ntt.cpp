// Products of decimal words by number-theoretic transforms: the convolution
// modulo each prime and the recombination of the coefficients into words.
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
// three. The factor 1/R of the pointwise Montgomery products, and the
// factor 1/n the inverse transform needs, are multiplied into the shorter
// operand as it is read in (the transforms are linear).
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <vector>

#include "kernels/mul.h"
#include "kernels/ntt.h"
#include "kernels/scratch.h"
#include "kernels/wide.h"
#include "kernels/words.h"

namespace corvelanth::internal {
namespace {

using ntt::FromMont;
using ntt::kMaxLog;
using ntt::kModuli;
using ntt::MakeRoot;
using ntt::Modulus;
using ntt::MulMont;
using ntt::MulRoot;
using ntt::PowMont;
using ntt::Radix3Roots;
using ntt::Reduce;
using ntt::Root;
using ntt::RootConstants;
using ntt::ToMont;
using ntt::U64;

// The cyclic convolution of a and b modulo mod, of length n = m or 3m, as
// residues in [0, p): left in fa. fb, roots (2m words) and, when n = 3m,
// roots3 (4m words) are clobbered. A square (a == b, na == nb) takes one
// forward transform instead of two, and leaves fb alone.
void ConvolveModulo(U64* fa, U64* fb, const Word* a, std::size_t na, const Word* b, std::size_t nb,
                    std::size_t n, std::size_t m, U64* roots, U64* roots3, const Modulus& mod) {
  Radix3Roots r3;
  if (n != m) ntt::BuildRadix3Roots(r3, m, mod, roots3);
  ntt::BuildRoots(roots, m, mod, n != m ? &r3 : nullptr);
  const RootConstants c(mod);
  const U64 p = mod.p, inv = mod.inv;  // in registers for the loop below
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
  if (a == b && na == nb) {
    // A square: one forward transform, each value squared (x^2 / R) and
    // scaled by R / n after, in [0, 2p) as the products below.
    ntt::Forward(fa, n, m, roots, r3, c);
    for (std::size_t i = 0; i < n; ++i) fa[i] = c.Mul(MulMont(fa[i], fa[i], p, inv), scale);
  } else {
    for (std::size_t i = 0; i < nb; ++i) fb[i] = c.Mul(b[i], scale);
    std::fill(fb + nb, fb + n, U64{0});
    ntt::Forward(fa, n, m, roots, r3, c);
    ntt::Forward(fb, n, m, roots, r3, c);
    // Both in [0, 2p): the product is below 4p^2 < 2^64 p.
    for (std::size_t i = 0; i < n; ++i) fa[i] = MulMont(fa[i], fb[i], p, inv);
  }
  ntt::Inverse(fa, n, m, roots, r3, c);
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
  const U64 p12_mod_p3 = Reduce(MulMont(ToMont(m1.p, m3), m2.p, m3.p, m3.inv), m3.p);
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

// The words of working space ConvolveResidues needs for `primes` primes and
// transforms of length n: the residues, the second operand's transform and
// the tables of roots.
std::size_t ResidueWords(int primes, std::size_t n) {
  const std::size_t m = n % 3 == 0 ? n / 3 : n;
  return (primes + 1) * n + 2 * m + (n != m ? 4 * m : 0);
}

// The residues of the product's coefficients modulo the primes kModuli[first]
// to kModuli[first + primes - 1] by transforms of length n (NttLength(na + nb
// - 1) or Ntt16Length(na, nb)), in residues + k n (each of n values; the
// first min(n, na + nb - 1) are the coefficients, wrapped around when the
// product has more). residues has room for ResidueWords(primes, n) words;
// those past primes n are clobbered.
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
