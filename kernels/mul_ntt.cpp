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
// operand as it is read in (the transforms are linear). A factor kept as
// its transforms (ntt::CyclicFactor) gives products modulo 10^D - 1 without
// the wrap-around undone: the carry out of the top goes back in at the
// bottom.
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <vector>

#include "kernels/digits.h"
#include "kernels/mul.h"
#include "kernels/ntt.h"
#include "kernels/parallel.h"
#include "kernels/scratch.h"
#include "kernels/thresholds.h"
#include "kernels/wide.h"
#include "kernels/words.h"

namespace corvelanth::internal {
namespace {

using ntt::ChunksForWords;
using ntt::FromMont;
using ntt::kMaxChunks;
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

// The ranges of values of the passes on several threads begin on a line of
// the cache (eight values).
inline constexpr std::size_t kValueAlign = 8;

// The threads of a product by transforms of length n: the process-wide
// count from kNttThreadsMinLength on, read once for the whole product.
unsigned ThreadsForLength(std::size_t n) { return ThreadsFrom(n, kNttThreadsMinLength); }

// The operands' words as the coefficients: each word, below 10^18 < p.
// Load writes the coefficients [begin, end) of Count(n).
struct WordValues {
  static std::size_t Count(std::size_t n) { return n; }
  static void Load(U64* out, const Word* w, std::size_t, const Modulus&, std::size_t begin,
                   std::size_t end) {
    if (out != w) std::copy(w + begin, w + end, out + begin);  // out <= w when they overlap
  }
};

// Chunks of 24 digits: three chunks from every four words. Chunk 3j + t is
// L + M 10^18 (L < 10^18, M < 10^6) with, for the words w0..w3 = w[4j..4j+3]
// (zero past n):
//   t = 0: L = w0,                               M = w1 mod 10^6;
//   t = 1: L = w1 / 10^6 + (w2 mod 10^6) 10^12,  M = (w2 / 10^6) mod 10^6;
//   t = 2: L = w2 / 10^12 + (w3 mod 10^12) 10^6, M = w3 / 10^12.
inline constexpr std::size_t kChunkDigits = 24;
inline constexpr U64 kTen6 = 1'000'000;
inline constexpr U64 kTen12 = 1'000'000'000'000;

struct ChunkValues {
  static std::size_t Count(std::size_t n) { return ChunksForWords(n); }
  // The chunks modulo p, in [0, p): L + M (10^18 mod p), 10^18 being below
  // p, with Shoup's product.
  static void Load(U64* out, const Word* w, std::size_t n, const Modulus& mod, std::size_t begin,
                   std::size_t end) {
    const U64 p = mod.p;
    const Root base = MakeRoot(kWordBase, mod);
    auto word = [&](std::size_t i) { return i < n ? w[i] : Word{0}; };
    for (std::size_t k = begin; k < end; ++k) {
      const std::size_t j = k / 3 * 4;
      U64 low, high;
      switch (k % 3) {
        case 0:
          low = w[j];
          high = word(j + 1) % kTen6;
          break;
        case 1: {
          const Word w2 = word(j + 2);
          low = w[j + 1] / kTen6 + w2 % kTen6 * kTen12;
          high = w2 / kTen6 % kTen6;
          break;
        }
        default: {
          const Word w3 = word(j + 3);
          low = w[j + 2] / kTen12 + w3 % kTen12 * kTen6;
          high = w3 / kTen12;
          break;
        }
      }
      out[k] = Reduce(low + Reduce(MulRoot(high, base, p), p), p);
    }
  }
};

// The tables of roots of unity for transforms of length n = m or 3m modulo
// mod: roots (RootTableWords(m) words) and, when n = 3m, the radix-3 roots
// in roots3 (4m words), which the returned Radix3Roots points into.
Radix3Roots BuildTables(U64* roots, U64* roots3, std::size_t n, std::size_t m, const Modulus& mod,
                        unsigned threads) {
  Radix3Roots r3;
  if (n != m) ntt::BuildRadix3Roots(r3, m, mod, roots3, threads);
  ntt::BuildRoots(roots, m, mod, n != m ? &r3 : nullptr, threads);
  return r3;
}

// R / n mod p with Shoup's quotient: 1/n in Montgomery form. The pointwise
// products carry a factor 1/R and the inverse transform a factor n; one
// operand read in times this undoes both.
Root InverseLengthScale(std::size_t n, const Modulus& mod) {
  return MakeRoot(PowMont(ToMont(n % mod.p, mod), mod.p - 2, mod), mod);
}

// The coefficients of w[0..nw-1] (Source::Count(nw) values below p) into
// f[0..n-1], zero past them, each times *scale when given (values in
// [0, 2p) then), by the ranges given. A value read in costs many times a
// zero written, and the zeros are often half of f: task k takes range k of
// the values and range k of the zeros. With over_words, f may lie over the
// words (coefficient k reads words from k on): when the words read begin
// below the last value, one ascending range; else the values on the ranges
// first and the zeros, which overwrite the words, after them all.
template <class Source>
void LoadCoefficients(U64* f, const Word* w, std::size_t nw, const Modulus& mod,
                      const Ranges& ranges, const Root* scale, bool over_words = false) {
  const std::size_t n = ranges.n;
  const std::size_t values = std::min(Source::Count(nw), n);
  const bool serial = over_words && w < f + values;
  const unsigned parts = serial ? 1 : static_cast<unsigned>(ranges.parts);
  const Ranges loads(parts, values, ranges.align);
  const Ranges zeros(parts, n - values, ranges.align);
  auto load = [&, f](std::size_t k) {
    if (k >= loads.parts) return;
    const std::size_t begin = loads.Begin(k), end = loads.End(k);
    Source::Load(f, w, nw, mod, begin, end);
    if (scale != nullptr) ntt::Scale(f + begin, end - begin, *scale, RootConstants(mod));
  };
  auto zero = [&, f](std::size_t k) {
    if (k < zeros.parts) std::fill(f + values + zeros.Begin(k), f + values + zeros.End(k), U64{0});
  };
  if (over_words) {
    RunTasks(parts, parts, load);
    RunTasks(parts, parts, zero);
    return;
  }
  RunTasks(parts, parts, [&](std::size_t k) {
    load(k);
    zero(k);
  });
}

// The inverse transform of f[0..n-1] and its values reduced to [0, p).
void InverseToResidues(U64* f, std::size_t n, std::size_t m, const U64* roots,
                       const Radix3Roots& r3, RootConstants c, const Ranges& ranges,
                       unsigned threads) {
  ntt::Inverse(f, n, m, roots, r3, c, threads);
  ForRanges(ranges, [f, c](std::size_t begin, std::size_t end) {
    ntt::ReduceToResidues(f + begin, end - begin, c);
  });
}

// The cyclic convolution of a and b modulo mod, of length n = m or 3m, as
// residues in [0, p): left in fa. Source reads the operands' words as the
// coefficients (Source::Count(na) values below p for na words: WordValues
// or ChunkValues). fb, roots (2m words) and, when n = 3m,
// roots3 (4m words) are clobbered. A square (a == b, na == nb) takes one
// forward transform instead of two, and leaves fb alone. Each pass on up to
// `threads` threads. With fb_over_words, fb is the start of the words that
// hold both operands (n words or more) and the shorter operand's transform
// is loaded over them after the longer operand is loaded into fa: in one
// ascending pass when the shorter operand's words are the first (coefficient
// k is written at k and reads words from k on: at most four words make
// three coefficients, so nothing is overwritten before it is read), on the
// threads when they lie past its coefficients. The operands' words are lost.
template <class Source>
void ConvolveModulo(U64* fa, U64* fb, const Word* a, std::size_t na, const Word* b, std::size_t nb,
                    std::size_t n, std::size_t m, U64* roots, U64* roots3, const Modulus& mod,
                    unsigned threads, bool fb_over_words = false) {
  const Radix3Roots r3 = BuildTables(roots, roots3, n, m, mod, threads);
  const RootConstants c(mod);
  // The shorter operand is read in times R / n mod p; its values, below p,
  // become values in [0, 2p); the other operand's are already below p.
  const Root scale = InverseLengthScale(n, mod);
  if (na < nb) {
    std::swap(a, b);
    std::swap(na, nb);
  }
  const Ranges ranges(threads, n, kValueAlign);
  LoadCoefficients<Source>(fa, a, na, mod, ranges, nullptr);
  if (a == b && na == nb) {
    // A square: one forward transform, each value squared (x^2 / R) and
    // scaled by R / n after, in [0, 2p) as the products below.
    ntt::Forward(fa, n, m, roots, r3, c, threads);
    ForRanges(ranges, [fa, c, scale](std::size_t begin, std::size_t end) {
      ntt::MulPointwiseScaled(fa + begin, fa + begin, end - begin, scale, c);
    });
  } else {
    LoadCoefficients<Source>(fb, b, nb, mod, ranges, &scale, fb_over_words);
    ntt::Forward(fa, n, m, roots, r3, c, threads);
    ntt::Forward(fb, n, m, roots, r3, c, threads);
    // Both in [0, 2p): the product is below 4p^2 < 2^64 p.
    ForRanges(ranges, [fa, fb, c](std::size_t begin, std::size_t end) {
      ntt::MulPointwise(fa + begin, fb + begin, end - begin, c);
    });
  }
  InverseToResidues(fa, n, m, roots, r3, c, ranges, threads);
}

// Garner's reconstruction of a coefficient from its residues modulo the
// three primes: c = c1 + p1 t2 + p1 p2 t3 with t2 = (c2 - c1) / p1 mod p2
// and t3 = (c3 - c1 - p1 t2) / (p1 p2) mod p3; c1 < p1 < p2 < p3. The three
// factors are fixed: Shoup's products (MulRoot), in [0, 2p).
class Garner {
 public:
  Garner()
      : inv_p1_mod_p2_(
            MakeRoot(FromMont(PowMont(ToMont(m1().p, m2()), m2().p - 2, m2()), m2()), m2())),
        p1_mod_p3_(MakeRoot(m1().p, m3())),
        inv_p12_mod_p3_(
            MakeRoot(FromMont(PowMont(ToMont(P12ModP3(), m3()), m3().p - 2, m3()), m3()), m3())),
        p12_(MulWide(m1().p, m2().p)) {}

  // c + carry in three words v2 v1 v0 (v2 first in the result's order): the
  // carry is below 2^125, so the terms below 2^126 stay below 2^128.
  struct Sum {
    U64 v2, v1;
    U64 v0;
  };
  Sum Add(U64 c1, U64 c2, U64 c3, U128 carry) const {
    const U64 p2 = m2().p, p3 = m3().p;
    const U64 t2 = Reduce(MulRoot(c2 + p2 - c1, inv_p1_mod_p2_, p2), p2);
    const U64 low = Reduce(c1 + Reduce(MulRoot(t2, p1_mod_p3_, p3), p3), p3);
    const U64 t3 = Reduce(MulRoot(c3 + p3 - low, inv_p12_mod_p3_, p3), p3);
    const U128 v = MulWide(m1().p, t2) + c1 + carry + MulWide(Lo(p12_), t3);
    const U128 y = MulWide(Hi(p12_), t3);
    const U64 v1 = Hi(v) + Lo(y);
    return Sum{Hi(y) + (v1 < Lo(y)), v1, Lo(v)};
  }

 private:
  static const Modulus& m1() { return kModuli[0]; }
  static const Modulus& m2() { return kModuli[1]; }
  static const Modulus& m3() { return kModuli[2]; }
  static U64 P12ModP3() {
    return Reduce(MulMont(ToMont(m1().p, m3()), m2().p, m3().p, m3().inv), m3().p);
  }
  Root inv_p1_mod_p2_;
  Root p1_mod_p3_;
  Root inv_p12_mod_p3_;
  U128 p12_;
};

// Garner's reconstruction of the coefficients from their residues and the
// carrying into words: r[0..count-1] from the count coefficients; returns
// the carry out of the top (below 2^125).
U128 RecombineWords(Word* r, const U64* c1, const U64* c2, const U64* c3, std::size_t count) {
  const Garner garner;
  U128 carry = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Garner::Sum v = garner.Add(c1[i], c2[i], c3[i], carry);
    // v / 10^18 in two steps: v2 is below 10^18.
    Word rem;
    const U64 q1 = kWordBaseDivisor.DivRem(MakeU128(v.v2, v.v1), &rem);
    const U64 q0 = kWordBaseDivisor.DivRem(MakeU128(rem, v.v0), &r[i]);
    carry = MakeU128(q1, q0);
  }
  return carry;
}

// r[0..count] from the count coefficients of a product (whose carry out of
// the top is a word).
void Recombine(Word* r, const U64* c1, const U64* c2, const U64* c3, std::size_t count) {
  const U128 carry = RecombineWords(r, c1, c2, c3, count);
  assert(Hi(carry) == 0 && Lo(carry) < kWordBase);
  r[count] = Lo(carry);
}

// The residues of a chunked product's coefficients modulo the three primes,
// coefficient i at i, n + i and 2n + i of the cyclic convolution of length
// n (as ConvolveResidues leaves them), except, when the product has more
// than n coefficients, the first `wrapped` (w): the cyclic convolution holds
// c_i + c_(n+i) at i < w, c_i is in the convolution `low` of the low chunks
// (at i, n_low + i and 2 n_low + i) and c_(n+i) in `high` (at i, w + i and
// 2w + i), the difference.
struct ChunkResidues {
  const U64* cyclic;
  std::size_t n;
  const U64* low = nullptr;
  std::size_t n_low = 0;
  const U64* high = nullptr;
  std::size_t wrapped = 0;
  // The residue of coefficient i modulo prime k.
  U64 At(int k, std::size_t i) const {
    if (i < wrapped) return low[k * n_low + i];
    if (i < n) return cyclic[k * n + i];
    return high[k * wrapped + (i - n)];
  }
};

// The sum v as a chunk, its low 18 digits in low and its high 6 in high,
// and the carry, v / 10^24.
inline U128 SplitChunk(const Garner::Sum v, U64& low, U64& high) {
  static constexpr WideDivisor kTen6Divisor{kTen6};
  Word rem;
  const U64 q1 = kWordBaseDivisor.DivRem(MakeU128(v.v2, v.v1), &rem);
  const U64 q0 = kWordBaseDivisor.DivRem(MakeU128(rem, v.v0), &low);
  const U64 top = q1 / kTen6;
  const U64 q = kTen6Divisor.DivRem(MakeU128(q1 - top * kTen6, q0), &high);
  return MakeU128(top, q);
}

// The chunks [begin, end) of coefficients with no carry coming in; returns
// the carry out of chunk end - 1.
U128 RecombineChunkRange(U64* low, U64* high, const ChunkResidues& c, std::size_t begin,
                         std::size_t end) {
  const Garner garner;
  U128 carry = 0;
  for (std::size_t i = begin; i < end; ++i) {
    carry = SplitChunk(garner.Add(c.At(0, i), c.At(1, i), c.At(2, i), carry), low[i], high[i]);
  }
  return carry;
}

// The carry `carry` (below 2^106) added into the chunks [begin, end) from
// begin on; returns what carries out of chunk end - 1. carry + low[i] is
// below 2^107, its quotient by 10^18 below 2^89 / 10^18 < 2^30.
U128 AddCarry(U64* low, U64* high, U128 carry, std::size_t begin, std::size_t end) {
  for (std::size_t i = begin; i < end && carry != 0; ++i) {
    const U64 t = kWordBaseDivisor.DivRem(carry + low[i], &low[i]) + high[i];
    high[i] = t % kTen6;
    carry = t / kTen6;
  }
  return carry;
}

// Garner's reconstruction of coefficients of 24-digit chunks (ChunkValues)
// and the carrying into chunks, each left as its low 18 digits in low[i] and
// its high 6 in high[i]: low, high[0..count] from the count coefficients. A
// coefficient is below kMaxChunks 10^48 < p1 p2 p3 < 2^183 and the carry
// below 2^105; the sum is split by 10^18, then by 10^6. On several threads
// each takes a range of chunks with no carry coming in, and the carries out
// of the ranges are added into the next ones after. RecombineChunksCarry
// leaves low, high[count] alone and returns the carry out of the top.
U128 RecombineChunksCarry(U64* low, U64* high, const ChunkResidues& c, std::size_t count,
                          unsigned threads) {
  const Ranges ranges(threads, count, kValueAlign);
  U128 carries[kMaxThreads];
  RunTasks(static_cast<unsigned>(ranges.parts), ranges.parts, [&](std::size_t k) {
    carries[k] = RecombineChunkRange(low, high, c, ranges.Begin(k), ranges.End(k));
  });
  U128 carry = 0;
  for (std::size_t k = 0; k < ranges.parts; ++k) {
    carry = carries[k] + AddCarry(low, high, carry, ranges.Begin(k), ranges.End(k));
  }
  return carry;
}

void RecombineChunks(U64* low, U64* high, const ChunkResidues& c, std::size_t count,
                     unsigned threads) {
  const U128 carry = RecombineChunksCarry(low, high, c, count, threads);
  const U128 last = SplitChunk(Garner::Sum{0, Hi(carry), Lo(carry)}, low[count], high[count]);
  assert(last == 0);
  (void)last;
}

// The words r[0..n-1] of the chunks low, high[0..count-1] (RecombineChunks),
// the inverse of ChunkValues: words 4j..4j+3 from chunks 3j..3j+2 (zero past
// count), L and M the two parts of each chunk,
//   w0 = L0,  w1 = M0 + (L1 mod 10^12) 10^6,
//   w2 = L1 / 10^12 + M1 10^6 + (L2 mod 10^6) 10^12,  w3 = L2 / 10^6 + M2 10^12.
// The chunks past the n words are zero. Words [begin, end) only.
void WordsFromChunks(Word* r, std::size_t n, const U64* low, const U64* high, std::size_t count,
                     std::size_t begin, std::size_t end) {
  auto l = [&](std::size_t k) { return k < count ? low[k] : U64{0}; };
  auto h = [&](std::size_t k) { return k < count ? high[k] : U64{0}; };
  assert(end <= n);
  (void)n;
  for (std::size_t i = begin; i < end; ++i) {
    const std::size_t k = i / 4 * 3;
    switch (i % 4) {
      case 0:
        r[i] = l(k);
        break;
      case 1:
        r[i] = h(k) + l(k + 1) % kTen12 * kTen6;
        break;
      case 2:
        r[i] = l(k + 1) / kTen12 + h(k + 1) * kTen6 + l(k + 2) % kTen6 * kTen12;
        break;
      default:
        r[i] = l(k + 2) / kTen6 + h(k + 2) * kTen12;
        break;
    }
  }
#ifndef NDEBUG
  if (end == n) {
    for (std::size_t k = ChunksForWords(n); k < count; ++k) assert(low[k] == 0 && high[k] == 0);
  }
#endif
}

// The coefficients of a product of words of sixteen digits: residues modulo
// the two larger primes p2 < p3, c2[i], c3[i] for i < n and high2[i - n],
// high3[i - n] beyond, except the first `wrapped` ones, given exactly in
// low.
struct Residues16 {
  const U64* c2;
  const U64* c3;
  std::size_t n;
  const U128* low;
  const U64* high2;
  const U64* high3;
  std::size_t wrapped;
};

// Garner's reconstruction of the coefficients [begin, end), each c = c2 +
// p2 t, t = (c3 - c2) / p2 mod p3, and the carrying into words r[begin..end-1]
// with no carry coming in; returns the carry out. A coefficient is below
// p2 p3 < 2^123 and the carry below 2^72, so their sum fits 128 bits; it is
// split by 10^16 in two steps (the quotient can pass 2^64).
U128 Recombine16Range(Word* r, const Residues16& c, std::size_t begin, std::size_t end) {
  const Modulus& m2 = kModuli[1];
  const Modulus& m3 = kModuli[2];
  // 1 / p2 mod p3, found once.
  static const Root inv_p2_mod_p3 =
      MakeRoot(FromMont(PowMont(ToMont(m2.p, m3), m3.p - 2, m3), m3), m3);
  U128 carry = 0;
  for (std::size_t i = begin; i < end; ++i) {
    U128 v;
    if (i < c.wrapped) {
      v = c.low[i] + carry;
    } else {
      const U64 x2 = i < c.n ? c.c2[i] : c.high2[i - c.n];
      const U64 x3 = i < c.n ? c.c3[i] : c.high3[i - c.n];
      const U64 t = Reduce(MulRoot(x3 + m3.p - x2, inv_p2_mod_p3, m3.p), m3.p);
      v = MulWide(m2.p, t) + x2 + carry;
    }
    const U64 top = Hi(v) / kWord16Base;
    Word rem;
    const U64 q = kWord16BaseDivisor.DivRem(MakeU128(Hi(v) - top * kWord16Base, Lo(v)), &rem);
    r[i] = rem;
    carry = MakeU128(top, q);
  }
  return carry;
}

// The carry `carry` (below 2^73) added into the words r[begin..end-1] of
// sixteen digits from begin on; returns what carries out of word end - 1.
U128 AddCarry16(Word* r, U128 carry, std::size_t begin, std::size_t end) {
  for (std::size_t i = begin; i < end && carry != 0; ++i) {
    carry = kWord16BaseDivisor.DivRem(carry + r[i], &r[i]);
  }
  return carry;
}

// r[0..count] from the count coefficients c (count <= c.n + c.wrapped), on
// up to `threads` threads: each takes a range with no carry coming in, and
// the carries out of the ranges are added into the next ones after.
// Recombine16Carry leaves r[count] alone and returns the carry out of the
// top (below 2^73).
U128 Recombine16Carry(Word* r, const Residues16& c, std::size_t count, unsigned threads) {
  assert(count <= c.n + c.wrapped);
  const Ranges ranges(threads, count, kValueAlign);
  U128 carries[kMaxThreads];
  RunTasks(static_cast<unsigned>(ranges.parts), ranges.parts, [&](std::size_t k) {
    carries[k] = Recombine16Range(r, c, ranges.Begin(k), ranges.End(k));
  });
  U128 carry = 0;
  for (std::size_t k = 0; k < ranges.parts; ++k) {
    carry = carries[k] + AddCarry16(r, carry, ranges.Begin(k), ranges.End(k));
  }
  return carry;
}

void Recombine16(Word* r, const Residues16& c, std::size_t count, unsigned threads) {
  const U128 carry = Recombine16Carry(r, c, count, threads);
  assert(Hi(carry) == 0 && Lo(carry) < kWord16Base);
  r[count] = Lo(carry);
}

// x mod p for Hi(x) < p, by the precomputed reciprocal.
U64 ModWide(U128 x, const WideDivisor& p) {
  U64 rem;
  p.DivRem(x, &rem);
  return rem;
}

// Where ConvolveResidues takes the last prime's transform of the second
// operand: past the roots in its own space (kSpace), over the operands'
// words (kOverWords: they hold n words or more and are lost), in words of
// the caller's that overlap neither operand (kInWords: the product's, n
// words or more, not yet written), or nowhere, for a square (kSquare).
enum class LastTransform { kSpace, kOverWords, kInWords, kSquare };

// The words of working space ConvolveResidues needs for `primes` primes and
// transforms of length n: the residues, the tables of roots and, for
// kSpace, the last prime's second transform (the others are in the last
// prime's residues, which are made last). For a product of 10^7 digits
// (three primes, n = 786,432) the second transform is 6 MB of the 38: it
// takes the block above 32 MiB, past which the heap hands every block to
// the system when it is freed and takes fresh pages for the next.
std::size_t ResidueWords(int primes, std::size_t n, LastTransform last = LastTransform::kSpace) {
  const std::size_t m = n % 3 == 0 ? n / 3 : n;
  return primes * n + ntt::RootTableWords(m) + (n != m ? 4 * m : 0) +
         (last == LastTransform::kSpace ? n : 0);
}

// The last transform of a convolution with the operands' words in `words`
// (na + nb of them, a and b among them) for transforms of length n: over
// them when they hold n words, else in the working space.
LastTransform LastOverWords(std::size_t words, std::size_t n) {
  return words >= n ? LastTransform::kOverWords : LastTransform::kSpace;
}

// The residues of the product's coefficients modulo the primes kModuli[first]
// to kModuli[first + primes - 1] by transforms of length n (NttLength(na + nb
// - 1) or Ntt16Length(na, nb)), in residues + k n (each of n values; the
// first min(n, na + nb - 1) are the coefficients, wrapped around when the
// product has more). residues has room for ResidueWords(primes, n, last)
// words; those past primes n are clobbered. The second operand's transform
// of every prime but the last is in the last prime's residues; the last
// one's as `last` says (with kOverWords, `words` holds a and b and at least
// n words, and is clobbered; with kInWords, `words` has n words, overlaps
// neither operand and is clobbered). On up to `threads` threads.
template <class Source>
void ConvolveResidues(U64* residues, const Word* a, std::size_t na, const Word* b, std::size_t nb,
                      int first, int primes, std::size_t n, unsigned threads,
                      LastTransform last = LastTransform::kSpace, Word* words = nullptr) {
  const std::size_t m = n % 3 == 0 ? n / 3 : n;
  assert(static_cast<U64>(m) <= (U64{1} << kMaxLog));
  assert(last != LastTransform::kSquare || (a == b && na == nb));
  assert(last != LastTransform::kOverWords || (words != nullptr && words <= a && words <= b));
  assert(last != LastTransform::kInWords || words != nullptr);
  U64* roots = residues + primes * n;  // the table of m roots
  U64* roots3 = roots + ntt::RootTableWords(m);
  U64* space = roots3 + (n != m ? 4 * m : 0);
  for (int k = 0; k < primes; ++k) {
    const bool final = k == primes - 1;
    U64* fb = !final
                  ? residues + (primes - 1) * n
                  : (last == LastTransform::kOverWords || last == LastTransform::kInWords ? words
                                                                                          : space);
    ConvolveModulo<Source>(residues + k * n, fb, a, na, b, nb, n, m, roots, roots3,
                           kModuli[first + k], threads, final && last == LastTransform::kOverWords);
  }
}

}  // namespace

std::size_t NttLength(std::size_t count) {
  std::size_t m = 2;
  while (m < count) m *= 2;
  return m >= 8 && 3 * (m / 4) >= count ? 3 * (m / 4) : m;
}

void MulNtt(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  if (ntt::Chunked(na, nb)) {
    ntt::MulChunks(r, a, na, b, nb);
  } else {
    ntt::MulWordValues(r, a, na, b, nb);
  }
}

namespace {

// kSquare for a square (a == b, na == nb), else kSpace.
LastTransform LastOf(const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  return a == b && na == nb ? LastTransform::kSquare : LastTransform::kSpace;
}

// The last transform of a product of na x nb words by transforms of length
// n whose words r[0..words-1] overlap neither operand and are written only
// after the convolutions: none for a square, else in r when it holds n
// words (kInWords), else in the working space.
LastTransform LastInProduct(const Word* a, std::size_t na, const Word* b, std::size_t nb,
                            std::size_t words, std::size_t n) {
  const LastTransform last = LastOf(a, na, b, nb);
  return last == LastTransform::kSpace && words >= n ? LastTransform::kInWords : last;
}

// The last transform of a product of na x nb words by transforms of length
// n into r (r holds na + nb words): over the operands' words with `over`
// (r holds a and b), else as LastInProduct.
LastTransform LastOfProduct(bool over, const Word* a, std::size_t na, const Word* b, std::size_t nb,
                            std::size_t n) {
  return over ? LastOverWords(na + nb, n) : LastInProduct(a, na, b, nb, na + nb, n);
}

// ntt::MulWordValues into r, or, with `over`, over the operands' words: r
// holds a and b (na + nb words) and receives the product.
void WordValueProduct(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb,
                      bool over) {
  assert(na >= 1 && nb >= 1);
  const std::size_t count = na + nb - 1;
  const std::size_t n = NttLength(count);
  const LastTransform last = LastOfProduct(over, a, na, b, nb, n);
  WordBuffer<1> residues(ResidueWords(3, n, last));
  ConvolveResidues<WordValues>(residues.data(), a, na, b, nb, 0, 3, n, ThreadsForLength(n), last,
                               r);
  Recombine(r, residues.data(), residues.data() + n, residues.data() + 2 * n, count);
}

}  // namespace

void ntt::MulWordValues(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  WordValueProduct(r, a, na, b, nb, false);
}

// A coefficient of the chunked product is below min(ca, cb) (10^24 - 1)^2,
// which kMaxChunks keeps below p1 p2 p3: p1 p2 > (K 10^30 / p3 + 1) 10^18
// gives p1 p2 p3 > K 10^48. The bound is the same on every target; it is
// checked where the compiler has a 128-bit integer (the pair of halves that
// stands in for one elsewhere has no division).
#if defined(__SIZEOF_INT128__) && !defined(CORVELANTH_PORTABLE_WIDE_MATH)
static_assert(
    MulWide(kModuli[0].p, kModuli[1].p) >
    (static_cast<U128>(kMaxChunks) * 1'000'000'000'000'000 * 1'000'000'000'000 / kModuli[2].p + 1) *
        kWordBase);
#endif

bool ntt::Chunked(std::size_t na, std::size_t nb) {
  const std::size_t ca = ChunksForWords(na), cb = ChunksForWords(nb);
  return std::min(na, nb) >= kNttChunkedMinWords && std::min(ca, cb) <= kMaxChunks &&
         NttLength(ca + cb - 1) < NttLength(na + nb - 1);
}

namespace {

// The transforms of a chunked product of ca + cb - 1 = count coefficients:
// of length NttLength(count), or of the length before it (3 2^(k-2) before
// 2^k, 2^(k+1) before 3 2^k) when that holds both factors and, with the
// product of the low chunks of wa x wb words that give the `wrapped` first
// coefficients (of length n_low), takes less than nine tenths of the time.
struct ChunkPlan {
  std::size_t n;
  std::size_t wrapped = 0;
  std::size_t wa = 0, wb = 0;
  std::size_t n_low = 0;
};

ChunkPlan PlanChunks(std::size_t na, std::size_t nb) {
  const std::size_t ca = ChunksForWords(na), cb = ChunksForWords(nb);
  const std::size_t count = ca + cb - 1;
  const std::size_t full = NttLength(count);
  const std::size_t shorter = ntt::ShorterLength(full);
  if (full < 8 || shorter < std::max(ca, cb)) return ChunkPlan{full};
  ChunkPlan plan{shorter, count - shorter};
  // The words that hold the first `wrapped` chunks: digit 24 w - 1 on.
  const std::size_t words = (kChunkDigits * plan.wrapped - 1) / kWordDigits + 1;
  plan.wa = std::min(na, words);
  plan.wb = std::min(nb, words);
  plan.n_low = NttLength(ChunksForWords(plan.wa) + ChunksForWords(plan.wb) - 1);
  if (10 * (ntt::TransformSize(shorter) + ntt::TransformSize(plan.n_low)) >=
      9 * ntt::TransformSize(full)) {
    return ChunkPlan{full};
  }
  return plan;
}

// The product of the chunks by transforms of the length of PlanChunks; when
// the product wraps around, the first coefficients also by the product of
// the low chunks (first: with `over`, the main product loses the words),
// and the wrapped ones as the differences. Into r, or, with `over`, over
// the operands' words: r holds a and b (na + nb words). Without `over`, r
// holds each product's last transform while it fits (LastInProduct).
//
// The chunks go over the residues as they are made: chunk i's low part at
// i, its high part past the three primes' residues (at 3n + i), over the
// tables of roots, no longer needed. RecombineChunks reads the residues of
// a coefficient before it writes its chunk; the low parts from n on fall on
// the second prime's first `wrapped` residues, read only for the
// differences, before; the one at count, on its residue `wrapped`, is
// written after all the others are read.
void ChunkProduct(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb,
                  bool over) {
  assert(na >= 1 && nb >= 1 && std::min(ChunksForWords(na), ChunksForWords(nb)) <= kMaxChunks);
  const std::size_t ca = ChunksForWords(na), cb = ChunksForWords(nb);
  const std::size_t count = ca + cb - 1;
  const ChunkPlan plan = PlanChunks(na, nb);
  const std::size_t n = plan.n;
  assert(count <= n + plan.wrapped);
  const unsigned threads = ThreadsForLength(n);
  const LastTransform low_last = over ? LastOf(a, plan.wa, b, plan.wb)
                                      : LastInProduct(a, plan.wa, b, plan.wb, na + nb, plan.n_low);
  const std::size_t low_words = plan.wrapped > 0 ? ResidueWords(3, plan.n_low, low_last) : 0;
  WordBuffer<1> wrapped(plan.wrapped > 0 ? low_words + 3 * plan.wrapped : 0);
  if (plan.wrapped > 0) {
    ConvolveResidues<ChunkValues>(wrapped.data(), a, plan.wa, b, plan.wb, 0, 3, plan.n_low,
                                  plan.n_low >= kNttThreadsMinLength ? threads : 1, low_last, r);
  }
  const LastTransform last = LastOfProduct(over, a, na, b, nb, n);
  WordBuffer<1> residues(std::max(ResidueWords(3, n, last), 3 * n + count + 1));
  ConvolveResidues<ChunkValues>(residues.data(), a, na, b, nb, 0, 3, n, threads, last, r);
  ChunkResidues c{residues.data(), n};
  if (plan.wrapped > 0) {
    U64* low = wrapped.data();
    U64* high = low + low_words;
    for (int k = 0; k < 3; ++k) {
      const U64 p = kModuli[k].p;
      for (std::size_t i = 0; i < plan.wrapped; ++i) {
        high[k * plan.wrapped + i] = Reduce(c.cyclic[k * n + i] + p - low[k * plan.n_low + i], p);
      }
    }
    c.low = low;
    c.n_low = plan.n_low;
    c.high = high;
    c.wrapped = plan.wrapped;
  }
  U64* low = residues.data();
  U64* high = residues.data() + 3 * n;
  RecombineChunks(low, high, c, count, threads);
  // Four words from every three chunks: ranges of whole groups.
  ForRanges(threads, na + nb, 4 * kValueAlign, [&](std::size_t begin, std::size_t end) {
    WordsFromChunks(r, na + nb, low, high, count + 1, begin, end);
  });
}

}  // namespace

std::uint64_t ntt::ChunkedTransformSize(std::size_t na, std::size_t nb) {
  const ChunkPlan plan = PlanChunks(na, nb);
  return TransformSize(plan.n) + (plan.wrapped > 0 ? TransformSize(plan.n_low) : 0);
}

void ntt::MulChunks(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  ChunkProduct(r, a, na, b, nb, false);
}

void ntt::MulNttOver(Word* words, std::size_t na, std::size_t nb) {
  assert(na >= 1 && nb >= 1);
  if (Chunked(na, nb)) {
    ChunkProduct(words, words, na, words + na, nb, true);
  } else {
    WordValueProduct(words, words, na, words + na, nb, true);
  }
}

namespace {

// The coefficients of a CyclicFactor's products: words of 18 digits and
// chunks of 24 modulo the three primes, or words of 16 digits modulo the two
// larger ones.
using CyclicKind = ntt::CyclicFactor::Kind;

struct CyclicPlan {
  CyclicKind kind;
  std::size_t n;  // the transform length
  int Primes() const { return kind == CyclicKind::kWords16 ? 2 : 3; }
  int FirstPrime() const { return kind == CyclicKind::kWords16 ? 1 : 0; }
  std::size_t Digits() const {
    return n * (kind == CyclicKind::kChunks    ? kChunkDigits
                : kind == CyclicKind::kWords16 ? kWord16Digits
                                               : kWordDigits);
  }
  // The coefficients of w words of 18 digits.
  std::size_t Count(std::size_t w) const {
    return kind == CyclicKind::kChunks    ? ChunksForWords(w)
           : kind == CyclicKind::kWords16 ? Words16ForDigits(kWordDigits * w)
                                          : w;
  }
};

// The plan of a CyclicFactor for a modulus of min_words words or more: the
// kind whose transforms (their lengths, times the primes) cost least, chunks
// from kNttChunkedMinWords words as MulNtt takes them. A coefficient of the
// cyclic product of ca and cb <= n coefficients sums at most min(ca, cb)
// products (each i meets one j modulo n), so the bounds of the full
// products hold: kMaxChunks chunks, kNtt16MaxWords words of 16 digits.
CyclicPlan PlanCyclic(std::size_t min_words) {
  CyclicPlan plan{CyclicKind::kWords, NttLength(min_words)};
  std::uint64_t cost = 3 * ntt::TransformSize(plan.n);
  const std::size_t chunks = NttLength(ChunksForWords(min_words));
  if (min_words >= kNttChunkedMinWords && chunks <= kMaxChunks &&
      3 * ntt::TransformSize(chunks) < cost) {
    plan = CyclicPlan{CyclicKind::kChunks, chunks};
    cost = 3 * ntt::TransformSize(chunks);
  }
  const std::size_t words16 = NttLength(Words16ForDigits(kWordDigits * min_words));
  if (words16 <= kNtt16MaxWords && 2 * ntt::TransformSize(words16) < cost) {
    plan = CyclicPlan{CyclicKind::kWords16, words16};
  }
  return plan;
}

// The words of one prime's tables of roots for transforms of length n.
std::size_t TableWords(std::size_t n) {
  const std::size_t m = n % 3 == 0 ? n / 3 : n;
  return ntt::RootTableWords(m) + (n != m ? 4 * m : 0);
}

// The working space of the products of a CyclicFactor: the residues, and
// the tables of roots when made for the product. The recombined
// coefficients (words of 16 digits, or the chunks' two parts) go over the
// residues (MulMod).
std::size_t CyclicSpaceWords(const CyclicPlan& plan, bool tables) {
  const std::size_t n = plan.n;
  return plan.Primes() * n + (tables ? TableWords(n) : 0);
}

// The coefficients of w[0..nw-1] by the plan's kind into f (see
// LoadCoefficients); words of 16 digits from w16, which holds them.
void LoadCyclic(U64* f, const Word* w, std::size_t nw, const Word* w16, const CyclicPlan& plan,
                const Modulus& mod, const Ranges& ranges, const Root* scale) {
  if (plan.kind == CyclicKind::kChunks) {
    LoadCoefficients<ChunkValues>(f, w, nw, mod, ranges, scale);
  } else if (plan.kind == CyclicKind::kWords16) {
    LoadCoefficients<WordValues>(f, w16, plan.Count(nw), mod, ranges, scale);
  } else {
    LoadCoefficients<WordValues>(f, w, nw, mod, ranges, scale);
  }
}

// The words of 16 digits of w[0..nw-1] for the plan's kind, or nothing.
struct Words16Of {
  WordBuffer<1> words;
  Words16Of(const Word* w, std::size_t nw, const CyclicPlan& plan)
      : words(plan.kind == CyclicKind::kWords16 ? plan.Count(nw) : 0) {
    if (plan.kind == CyclicKind::kWords16) Words16FromWords(w, nw, words.data());
  }
};

}  // namespace

ntt::CyclicFactor::CyclicFactor(const Word* b, std::size_t nb, std::size_t min_words)
    : kind_(PlanCyclic(min_words).kind),
      n_(PlanCyclic(min_words).n),
      digits_(PlanCyclic(min_words).Digits()),
      transforms_(PlanCyclic(min_words).Primes() * n_),
      values_(transforms_.data()),
      kept_tables_(n_ < kCyclicTablesLength ? PlanCyclic(min_words).Primes() * TableWords(n_) : 0),
      tables_(n_ < kCyclicTablesLength ? kept_tables_.data() : nullptr),
      table_words_(TableWords(n_)) {
  assert(nb >= 1 && nb <= min_words);
  const CyclicPlan plan{kind_, n_};
  const std::size_t n = n_, m = n % 3 == 0 ? n / 3 : n;
  const unsigned threads = ThreadsForLength(n);
  const Ranges ranges(threads, n, kValueAlign);
  Words16Of b16(b, nb, plan);
  WordBuffer<1> space(tables_ != nullptr ? 0 : table_words_);
  for (int k = 0; k < plan.Primes(); ++k) {
    const Modulus& mod = kModuli[plan.FirstPrime() + k];
    U64* f = transforms_.data() + k * n;
    U64* roots = tables_ != nullptr ? kept_tables_.data() + k * table_words_ : space.data();
    const Radix3Roots r3 = BuildTables(roots, roots + ntt::RootTableWords(m), n, m, mod, threads);
    if (tables_ != nullptr) radix3_[k] = r3;
    const Root scale = InverseLengthScale(n, mod);
    LoadCyclic(f, b, nb, b16.words.data(), plan, mod, ranges, &scale);
    ntt::Forward(f, n, m, roots, r3, RootConstants(mod), threads);
  }
}

namespace {

// The carry `carry` (below 2^126) added into the words r[0..n-1] from the
// bottom; returns what carries out of the top.
U128 AddWideCarry(Word* r, std::size_t n, U128 carry) {
  for (std::size_t i = 0; i < n && carry != 0; ++i) {
    const U128 s = carry + r[i];
    Word rem;
    const U64 q1 = kWordBaseDivisor.DivRem(MakeU128(0, Hi(s)), &rem);
    const U64 q0 = kWordBaseDivisor.DivRem(MakeU128(rem, Lo(s)), &r[i]);
    carry = MakeU128(q1, q0);
  }
  return carry;
}

}  // namespace

// Each prime's convolution as in ConvolveModulo with the factor's transform
// given, Garner's reconstruction of the n coefficients, and the carry out of
// the top added in at the bottom (10^D = 1 modulo M) until none is left: the
// first round leaves a sum below 10^D plus the carry, whose carry out, at
// most 1, ends the second. Words of 16 digits are made into words of 18
// after. The coefficients are recombined over the residues: coefficient i
// reads the residues at i, n + i (and 2n + i) before its word of 16 digits
// goes to i, or its chunk's two parts to i and n + i, and each thread's
// range of coefficients is its own.
void ntt::CyclicFactor::MulMod(Word* r, const Word* a, std::size_t na) const {
  const CyclicPlan plan{kind_, n_};
  const std::size_t n = n_, m = n % 3 == 0 ? n / 3 : n;
  assert(na >= 1 && plan.Count(na) <= n);
  const unsigned threads = ThreadsForLength(n);
  const Ranges ranges(threads, n, kValueAlign);
  WordBuffer<1> space(CyclicSpaceWords(plan, tables_ == nullptr));
  Words16Of a16(a, na, plan);
  U64* residues = space.data();
  for (int k = 0; k < plan.Primes(); ++k) {
    const Modulus& mod = kModuli[plan.FirstPrime() + k];
    const RootConstants c(mod);
    U64* f = residues + k * n;
    const U64* g = values_ + k * n;
    Radix3Roots r3;
    const U64* roots;
    if (tables_ != nullptr) {
      roots = tables_ + k * table_words_;
      r3 = radix3_[k];
    } else {
      U64* built = residues + plan.Primes() * n;
      r3 = BuildTables(built, built + ntt::RootTableWords(m), n, m, mod, threads);
      roots = built;
    }
    LoadCyclic(f, a, na, a16.words.data(), plan, mod, ranges, nullptr);
    ntt::Forward(f, n, m, roots, r3, c, threads);
    ForRanges(ranges, [f, g, c](std::size_t begin, std::size_t end) {
      ntt::MulPointwise(f + begin, g + begin, end - begin, c);
    });
    InverseToResidues(f, n, m, roots, r3, c, ranges, threads);
  }
  if (kind_ == Kind::kWords) {
    for (U128 carry = RecombineWords(r, residues, residues + n, residues + 2 * n, n); carry != 0;) {
      carry = AddWideCarry(r, n, carry);
    }
    return;
  }
  if (kind_ == Kind::kWords16) {
    Word* words16 = residues;
    const Residues16 c16{residues, residues + n, n, nullptr, nullptr, nullptr, 0};
    for (U128 carry = Recombine16Carry(words16, c16, n, threads); carry != 0;) {
      carry = AddCarry16(words16, carry, 0, n);
    }
    WordsFromWords16(words16, n, r, Words());
    return;
  }
  U64* low = residues;
  U64* high = residues + n;
  for (U128 carry = RecombineChunksCarry(low, high, ChunkResidues{residues, n}, n, threads);
       carry != 0;) {
    carry = AddCarry(low, high, carry, 0, n);
  }
  const std::size_t words = Words();
  ForRanges(threads, words, 4 * kValueAlign, [&](std::size_t begin, std::size_t end) {
    WordsFromChunks(r, words, low, high, n, begin, end);
  });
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
  const unsigned threads = ThreadsForLength(n);
  const LastTransform last = LastInProduct(a, na, b, nb, na + nb, n);
  WordBuffer<1> residues(ResidueWords(2, n, last));
  ConvolveResidues<WordValues>(residues.data(), a, na, b, nb, 1, 2, n, threads, last, r);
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
  const Residues16 c{residues.data(), residues.data() + n,   n,      low.data(),
                     high.data(),     high.data() + wrapped, wrapped};
  Recombine16(r, c, count, threads);
}

}  // namespace corvelanth::internal
