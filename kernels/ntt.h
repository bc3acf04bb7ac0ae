// The pieces of the products by number-theoretic transforms
// (kernels/mul_ntt.cpp): arithmetic modulo the three primes and products by
// fixed roots (here), the tables of roots of unity (kernels/ntt_roots.cpp)
// and the transforms themselves (kernels/ntt_transform.cpp).
//
// A product by a root of unity w, fixed for the whole transform, is
// Shoup's: with w' = floor(w 2^64 / p) stored beside w, x w mod p is
// x w - floor(x w' / 2^64) p, in [0, 2p) for any x below 2^64 (one high and
// two low products). The pointwise products, of two values that both vary,
// are Montgomery's with R = 2^64: MulMont(x, y, p, inv) is x y / R mod p,
// in [0, 2p) for x y < 2^64 p. Transform values are reduced lazily: the
// forward transform keeps them in [0, 2p), the inverse in [0, 4p), reducing
// only the value that is not multiplied before it is added to and
// subtracted from (Harvey's butterflies, 4p being below 2^64). Lengths are
// 2^k or 3 2^k: the latter begin with one radix-3 stage. The forward
// transform is decimation in frequency (natural order in, bit-reversed order
// out), the inverse decimation in time (bit-reversed in, natural out), so no
// bit reversal pass is needed.
#ifndef CORVELANTH_KERNELS_NTT_H_
#define CORVELANTH_KERNELS_NTT_H_

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "kernels/scratch.h"
#include "kernels/thresholds.h"
#include "kernels/wide.h"
#include "kernels/words.h"

namespace corvelanth::internal::ntt {

using U64 = std::uint64_t;

// --- Arithmetic modulo the primes ------------------------------------------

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

// base^exponent mod p by squaring, for the constants worked out while
// compiling.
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
inline constexpr int kMaxLog = 54;
inline constexpr Modulus kModuli[3] = {Modulus(57 * (U64{1} << 55) + 1),
                                       Modulus(69 * (U64{1} << 55) + 1),
                                       Modulus(177 * (U64{1} << 54) + 1)};
static_assert(kModuli[0].p < kModuli[1].p && kModuli[1].p < kModuli[2].p);
static_assert((kModuli[0].p - 1) % (U64{3} << kMaxLog) == 0 &&
              (kModuli[1].p - 1) % (U64{3} << kMaxLog) == 0 &&
              (kModuli[2].p - 1) % (U64{3} << kMaxLog) == 0);
static_assert(kModuli[2].p < (U64{1} << 62) && kModuli[0].p > 2 * kWordBase);

// x y / R mod p in [0, 2p) for x y < 2^64 p, R = 2^64 and inv = p^-1 mod
// 2^64 (Montgomery's product): with q = t inv mod 2^64 for t = x y, t - q p
// is divisible by 2^64 (the low halves are equal) and (t - q p) / 2^64 =
// Hi(t) - Hi(q p) lies in (-p, p). p and inv are taken as values, so that
// a loop can hold them in registers (a store into a transform could
// otherwise alias the Modulus they live in).
inline U64 MulMont(U64 x, U64 y, U64 p, U64 inv) {
  const U128 t = MulWide(x, y);
  const U64 q = Lo(t) * inv;
  return Hi(t) - MulHigh(q, p) + p;
}

// x in [0, 2 bound) to [0, bound): the unsigned difference wraps above x
// when x < bound.
inline U64 Reduce(U64 x, U64 bound) { return std::min(x, x - bound); }

// x R mod p in [0, p), for x below 2^64: ordinary form to Montgomery form.
inline U64 ToMont(U64 x, const Modulus& m) { return Reduce(MulMont(x, m.r2, m.p, m.inv), m.p); }

// x / R mod p in [0, p): Montgomery form back to ordinary form.
inline U64 FromMont(U64 x, const Modulus& m) { return Reduce(MulMont(x, 1, m.p, m.inv), m.p); }

// base^exponent in Montgomery form, base in Montgomery form, by squaring.
U64 PowMont(U64 base, U64 exponent, const Modulus& m);

// A root of unity w < p in ordinary form (or another fixed factor below
// p), with Shoup's quotient w' = floor(w 2^64 / p). A table of roots holds root k as the two words
// 2k (w) and 2k + 1 (w').
struct Root {
  U64 w;
  U64 q;
};

// Root k of a table, and root k set.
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

// The modulus in a register for the transforms: c.Mul(x, r) is x r.w mod p
// in [0, 2p) for any x below 2^64; c.MulMont(x, w) is x w / R mod p in
// [0, 2p) for w < p in Montgomery form and x < 4p (x w < 4p^2 < 2^64 p).
struct RootConstants {
  U64 p;
  U64 inv;
  explicit RootConstants(const Modulus& m) : p(m.p), inv(m.inv) {}
  U64 Mul(U64 x, Root r) const { return MulRoot(x, r, p); }
  U64 MulMont(U64 x, U64 w) const { return ntt::MulMont(x, w, p, inv); }
};

// --- Butterflies shared by the transforms' scalar and vector levels --------

// The butterflies of a level of span h (a multiple of width) whose index j
// within its block, 0 <= j < h, has j mod width in [begin, end), begin <= end
// <= width: all of them for Whole(h).
struct Columns {
  std::size_t begin;
  std::size_t end;
  std::size_t width;
  static Columns Whole(std::size_t h) { return Columns{0, h, h}; }
};
// The loops over the columns run j from row + begin to row + end for each
// row of `width` below h: plain loops, not a function taking the butterflies
// as a closure, whose captured constants the stores could alias.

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

// --- Tables of roots of unity (kernels/ntt_roots.cpp) ----------------------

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

// Whether the root table of radix-2 transforms of length n keeps its top
// row (h = n/2) as one word a root, in Montgomery form: for the lengths
// whose top level runs over the columns (kernels/ntt_transform.cpp), which
// alone reads that row. A Montgomery product costs what Shoup's does.
inline bool CompactTopRow(std::size_t n) { return n >= 2 * kNttCacheBlock; }

// The words of the root table for length n: 2n, or 3n/2 with a compact top
// row.
inline std::size_t RootTableWords(std::size_t n) { return CompactTopRow(n) ? n + n / 2 : 2 * n; }

// Root tables (RootTableWords(n) words) for radix-2 transforms of length n:
// root h + j of r is (primitive 2h-th root)^j for every power of two h < n
// and j < h; with CompactTopRow(n), the top row is r[n + j] = (primitive
// n-th root)^j R mod p instead. Only the top row is computed, or taken as every third power of
// the radix-3 roots `thirds` of length 3n when given (W^3 is the primitive
// n-th root); the rows below take every other root of the row above. With a
// compact top row, the row below it is computed, and the top row from it:
// the even roots converted, the odd ones times the primitive root. The
// inverse transforms use the same table (InverseLevel). The rows on up to
// `threads` threads.
void BuildRoots(U64* r, std::size_t n, const Modulus& m, const Radix3Roots* thirds,
                unsigned threads);

// The roots of the radix-3 stage of a transform of length 3m (m a power of
// two, m >= 2) into r, its two tables in space[0..4m-1] (see
// kernels/ntt_roots.cpp), on up to `threads` threads.
void BuildRadix3Roots(Radix3Roots& r, std::size_t m, const Modulus& mod, U64* space,
                      unsigned threads);

// --- The transforms (kernels/ntt_transform.cpp) ------------------------------

// Whether the transforms take the vector levels (kernels/ntt_avx512.h):
// where the processor runs them, unless SetVectorTransforms(false) turned
// them off. Both paths compute the same values; the switch is for the
// tests, which compare them, and for measuring one against the other.
bool VectorTransforms();
void SetVectorTransforms(bool allowed);

// The forward transform of x[0..n-1] modulo c.p, n = m (a power of two, at
// least 2) or 3m: roots is the table of BuildRoots for length m, r3 those of
// BuildRadix3Roots when n = 3m. Values in [0, 2p) in and out; the output in
// bit-reversed order (within each third for n = 3m). On up to `threads`
// threads (kernels/parallel.h), in two steps: columns, then blocks.
void Forward(U64* x, std::size_t n, std::size_t m, const U64* roots, const Radix3Roots& r3,
             RootConstants c, unsigned threads);

// The inverse of Forward without its factor 1/n, with the same tables:
// bit-reversed order in, natural order out; values in [0, 2p) in, [0, 4p)
// out for n = m and [0, 2p) for n = 3m. On up to `threads` threads.
void Inverse(U64* x, std::size_t n, std::size_t m, const U64* roots, const Radix3Roots& r3,
             RootConstants c, unsigned threads);

// The passes of the products over n values (f may be g), on vectors where
// the transforms take them: f[i] = MulMont(f[i], g[i]) (the pointwise
// products, f[i] g[i] < 2^64 p), f[i] = c.Mul(f[i], s) (in [0, 2p)), the
// two in one pass (f[i] = c.Mul(MulMont(f[i], g[i]), s), in [0, 2p)), and
// f[i] from [0, 4p) to [0, p).
void MulPointwise(U64* f, const U64* g, std::size_t n, RootConstants c);
void Scale(U64* f, std::size_t n, Root s, RootConstants c);
void MulPointwiseScaled(U64* f, const U64* g, std::size_t n, Root s, RootConstants c);
void ReduceToResidues(U64* f, std::size_t n, RootConstants c);

// --- Products (kernels/mul_ntt.cpp) -----------------------------------------

// MulNtt's two ways. Words of 18 digits are the coefficients of the
// transforms (MulWordValues) or, for long factors, chunks of 24 digits,
// three from every four words (MulChunks): transforms a quarter shorter, as
// many digits per prime as the two-prime transform of 16-digit words has. A
// coefficient of the chunked product is below min(ca, cb) 10^48 for ca x cb
// chunks, which the product of the three primes holds up to kMaxChunks.
inline constexpr std::size_t kMaxChunks = 15'000'000;

// The chunks of 24 digits of n words of 18.
constexpr std::size_t ChunksForWords(std::size_t n) { return (3 * n + 3) / 4; }

// Whether MulNtt takes chunks for na x nb words: from kNttChunkedMinWords
// words of the shorter factor (kernels/thresholds.h), up to kMaxChunks
// chunks, where they make the transform shorter (at the same length the
// words are faster: no chunks to make and split).
bool Chunked(std::size_t na, std::size_t nb);

// r[0..na+nb-1] = a[0..na-1] * b[0..nb-1] (na, nb >= 1, r overlapping
// neither) by the transforms modulo the three primes with the words as
// coefficients, of length NttLength(na + nb - 1).
void MulWordValues(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb);

// The same product with chunks of 24 digits as coefficients, of length
// NttLength(ca + cb - 1) for ca, cb = ChunksForWords(na), ChunksForWords(nb),
// min(ca, cb) <= kMaxChunks.
void MulChunks(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb);

// The product of MulNtt over the factors' words: words[0..na-1] times
// words[na..na+nb-1] (na, nb >= 1) into words[0..na+nb-1]. The product's
// words need no space of their own, and the last prime's transform of the
// shorter factor is made over the words (once both factors are read in)
// when they hold its length: a transform fewer in the working space.
void MulNttOver(Word* words, std::size_t na, std::size_t nb);

// A factor kept as its transforms modulo the three primes, for several
// products by it modulo M = 10^D - 1: the cyclic convolution of length n
// is the product modulo X^n - 1, which for coefficients of d digits (words,
// d = 18, or chunks of 24) is the product modulo 10^(dn) - 1 once the carry
// out of the top is added back at the bottom. The remainders of a
// division's blocks, all below a few times the divisor and all from
// products by the divisor, need no more than that, and the divisor's
// transforms are made once for all of them.
class CyclicFactor {
 public:
  // The coefficients: words (d = 18) or chunks of 24 digits modulo the three
  // primes, or words of 16 digits modulo the two larger ones.
  enum class Kind { kWords, kChunks, kWords16 };

  // The transforms of b[0..nb-1] (nb >= 1) for a modulus of at least
  // min_words words (D >= 18 min_words, min_words >= nb): of the kind and
  // length whose transforms cost least, at least 2 long.
  CyclicFactor(const Word* b, std::size_t nb, std::size_t min_words);
  CyclicFactor(const CyclicFactor&) = delete;
  CyclicFactor& operator=(const CyclicFactor&) = delete;

  // D, and the words that hold a value below 10^D: ceil(D / 18), the top
  // one below 10^(D - 18 (words - 1)).
  std::size_t Digits() const { return digits_; }
  std::size_t Words() const { return (digits_ + kWordDigits - 1) / kWordDigits; }
  Kind kind() const { return kind_; }

  // r[0..Words()-1] = a[0..na-1] b mod M, in [0, M] (M itself standing for
  // zero), for 1 <= na <= min_words; r overlaps nothing.
  void MulMod(Word* r, const Word* a, std::size_t na) const;

 private:
  Kind kind_;
  std::size_t n_;             // the transform length
  std::size_t digits_;        // D = d n
  WordBuffer<1> transforms_;  // each prime's transform of the factor, n words
  const U64* values_;         // transforms_.data()
  // Below kCyclicTablesLength, each prime's tables of roots, kept for the
  // products (table_words_ each); else made for each product.
  WordBuffer<1> kept_tables_;
  const U64* tables_;
  std::size_t table_words_;
  Radix3Roots radix3_[3];
};

// n log2 n (log2 rounded up) for a transform of length n: its time up to a
// factor, for the cost estimates.
inline std::uint64_t TransformSize(std::size_t n) {
  std::uint64_t log2 = 0;
  while ((std::uint64_t{1} << log2) < n) ++log2;
  return std::uint64_t{n} * log2;
}

// The sum of TransformSize over the transforms MulChunks takes for na x nb
// words: of its length, and of the product of the low chunks when the
// product wraps around.
std::uint64_t ChunkedTransformSize(std::size_t na, std::size_t nb);

// The transform length before `full` (a length NttLength gives, at least 8):
// 3 2^(k-2) before 2^k, 2^(k+1) before 3 2^k.
inline std::size_t ShorterLength(std::size_t full) {
  return full % 3 == 0 ? full / 3 * 2 : full / 4 * 3;
}

}  // namespace corvelanth::internal::ntt

#endif  // CORVELANTH_KERNELS_NTT_H_
