// The transforms' levels with AVX-512 F and DQ: eight residues a step, the
// same butterflies as the scalar levels (kernels/ntt_transform.cpp). The
// 64 x 64 high products are put together from four 32 x 32 products
// (vpmuludq), the low ones are vpmullq; a level's first butterfly of each
// row (j = 0, root 1) is the scalar one, taken in a lane mask or redone on
// its four values.
#include "kernels/ntt_avx512.h"

#if defined(CORVELANTH_NTT_AVX512)

#include <immintrin.h>

#include <algorithm>
#include <cassert>
#include <type_traits>

namespace corvelanth::internal::ntt::avx512 {

bool Supported() noexcept {
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq");
}

namespace {

using V = __m512i;

__attribute__((target("avx512f"))) inline V Load(const U64* x) { return _mm512_loadu_si512(x); }

__attribute__((target("avx512f"))) inline void Store(U64* x, V v) { _mm512_storeu_si512(x, v); }

__attribute__((target("avx512f"))) inline V Add(V a, V b) { return _mm512_add_epi64(a, b); }

__attribute__((target("avx512f"))) inline V Sub(V a, V b) { return _mm512_sub_epi64(a, b); }

// GCC 12 warns of the unset source operand of the unmasked forms of some
// intrinsics; their zero-masked forms with every lane set are the same
// instructions.

// Lanes x in [0, 2 bound) to [0, bound), as ntt::Reduce.
__attribute__((target("avx512f"))) inline V Reduce(V x, V bound) {
  return _mm512_maskz_min_epu64(0xff, x, _mm512_sub_epi64(x, bound));
}

// Each lane shifted down by 32 bits, and the products of the lanes' low
// halves.
__attribute__((target("avx512f"))) inline V High32(V a) {
  return _mm512_maskz_srli_epi64(0xff, a, 32);
}

__attribute__((target("avx512f"))) inline V MulLow32(V a, V b) {
  return _mm512_maskz_mul_epu32(0xff, a, b);
}

// floor(a b / 2^64) in each lane: with a = ah 2^32 + al and b likewise,
// t = ah bl + floor(al bl / 2^32) and u = al bh + (t mod 2^32) are below
// 2^64, and the high word is ah bh + floor(t / 2^32) + floor(u / 2^32).
__attribute__((target("avx512f"))) inline V MulHigh(V a, V b) {
  const V low32 = _mm512_set1_epi64(0xffffffff);
  const V ah = High32(a);
  const V bh = High32(b);
  const V t = Add(MulLow32(ah, b), High32(MulLow32(a, b)));
  const V u = Add(MulLow32(a, bh), _mm512_and_si512(t, low32));
  return Add(Add(MulLow32(ah, bh), High32(t)), High32(u));
}

// The modulus in every lane.
struct Lanes {
  V p;
  V p2;
  V inv;
};

__attribute__((target("avx512f"))) inline Lanes LanesOf(const RootConstants c) {
  return Lanes{_mm512_set1_epi64(c.p), _mm512_set1_epi64(2 * c.p), _mm512_set1_epi64(c.inv)};
}

// Eight roots of a row: w (ordinary form, q its Shoup quotient) or, in the
// compact top row, w in Montgomery form and q unused.
struct Roots {
  V w;
  V q;
};

// x w mod p in [0, 2p) per lane, as MulRoot (Shoup) or, for the top row,
// as RootConstants::MulMont (Montgomery, x < 4p).
template <bool kTop>
__attribute__((target("avx512f,avx512dq"))) inline V MulBy(V x, Roots r, const Lanes& l) {
  if constexpr (kTop) {
    const V q = _mm512_mullo_epi64(_mm512_mullo_epi64(x, r.w), l.inv);
    return Add(Sub(MulHigh(x, r.w), MulHigh(q, l.p)), l.p);
  } else {
    return Sub(_mm512_mullo_epi64(x, r.w), _mm512_mullo_epi64(MulHigh(x, r.q), l.p));
  }
}

// Roots j to j + 7 of the row `row` (lane t: root j + t).
template <bool kTop>
__attribute__((target("avx512f"))) inline Roots RootsUp(const U64* row, std::size_t j) {
  if constexpr (kTop) {
    return Roots{Load(row + j), _mm512_setzero_si512()};
  } else {
    const V a = Load(row + 2 * j);
    const V b = Load(row + 2 * j + 8);
    const V even = _mm512_setr_epi64(0, 2, 4, 6, 8, 10, 12, 14);
    const V odd = _mm512_setr_epi64(1, 3, 5, 7, 9, 11, 13, 15);
    return Roots{_mm512_permutex2var_epi64(a, even, b), _mm512_permutex2var_epi64(a, odd, b)};
  }
}

// Roots k down to k - 7 of the row (lane t: root k - t), k >= 7; with
// `skip_k`, root k (which may lie past the table) is not read and lane 0
// holds zeros.
template <bool kTop>
__attribute__((target("avx512f"))) inline Roots RootsDown(const U64* row, std::size_t k,
                                                          bool skip_k) {
  assert(k >= 7);
  if constexpr (kTop) {
    const U64* base = row + (k - 7);
    const V v = skip_k ? _mm512_maskz_loadu_epi64(0x7f, base) : Load(base);
    return Roots{_mm512_maskz_permutexvar_epi64(0xff, _mm512_setr_epi64(7, 6, 5, 4, 3, 2, 1, 0), v),
                 _mm512_setzero_si512()};
  } else {
    const U64* base = row + 2 * (k - 7);
    const V a = Load(base);
    const V b = skip_k ? _mm512_maskz_loadu_epi64(0x3f, base + 8) : Load(base + 8);
    const V even = _mm512_setr_epi64(14, 12, 10, 8, 6, 4, 2, 0);
    const V odd = _mm512_setr_epi64(15, 13, 11, 9, 7, 5, 3, 1);
    return Roots{_mm512_permutex2var_epi64(a, even, b), _mm512_permutex2var_epi64(a, odd, b)};
  }
}

// ForwardLevel of kernels/ntt_transform.cpp: the difference at j = 0 only
// reduced (lane mask 1).
template <bool kTop>
__attribute__((target("avx512f,avx512dq"))) void ForwardLevelLanes(U64* x, std::size_t n,
                                                                   std::size_t h, const U64* r,
                                                                   const RootConstants c,
                                                                   const Columns cols) {
  const U64* rh = r + 2 * h;
  const Lanes l = LanesOf(c);
  for (std::size_t s = 0; s < n; s += 2 * h) {
    U64* lo = x + s;
    U64* hi = x + s + h;
    for (std::size_t row = 0; row < h; row += cols.width) {
      const std::size_t end = row + cols.end;
      for (std::size_t j = row + cols.begin; j < end; j += kLanes) {
        const V u = Load(lo + j);
        const V v = Load(hi + j);
        const V d = Sub(Add(u, l.p2), v);
        V product = MulBy<kTop>(d, RootsUp<kTop>(rh, j), l);
        if (j == 0) product = _mm512_mask_blend_epi64(1, product, Reduce(d, l.p2));
        Store(lo + j, Reduce(Add(u, v), l.p2));
        Store(hi + j, product);
      }
    }
  }
}

// ForwardLevelPair: the butterflies at j = 0 are redone by ForwardFour on
// the four values kept.
template <bool kTop>
__attribute__((target("avx512f,avx512dq"))) void ForwardLevelPairLanes(U64* x, std::size_t n,
                                                                       std::size_t h, const U64* r,
                                                                       const RootConstants c,
                                                                       const Columns cols) {
  const U64* r2h = r + 4 * h;
  const U64* rh = r + 2 * h;
  const Root i4 = RootAt(r, 3);
  const Lanes l = LanesOf(c);
  for (std::size_t s = 0; s < n; s += 4 * h) {
    U64* x0s = x + s;
    U64* x1s = x0s + h;
    U64* x2s = x1s + h;
    U64* x3s = x2s + h;
    for (std::size_t row = 0; row < h; row += cols.width) {
      const std::size_t end = row + cols.end;
      for (std::size_t j = row + cols.begin; j < end; j += kLanes) {
        const V x0 = Load(x0s + j), x1 = Load(x1s + j), x2 = Load(x2s + j), x3 = Load(x3s + j);
        const V y0 = Reduce(Add(x0, x2), l.p2);
        const V y2 = MulBy<kTop>(Sub(Add(x0, l.p2), x2), RootsUp<kTop>(r2h, j), l);
        const V y1 = Reduce(Add(x1, x3), l.p2);
        const V y3 = MulBy<kTop>(Sub(Add(x1, l.p2), x3), RootsUp<kTop>(r2h, j + h), l);
        const Roots w = RootsUp<false>(rh, j);
        // The first butterfly's four values, read before the stores.
        U64 b0 = 0, b1 = 0, b2 = 0, b3 = 0;
        if (j == 0) {
          b0 = x0s[0];
          b1 = x1s[0];
          b2 = x2s[0];
          b3 = x3s[0];
        }
        Store(x0s + j, Reduce(Add(y0, y1), l.p2));
        Store(x1s + j, MulBy<false>(Sub(Add(y0, l.p2), y1), w, l));
        Store(x2s + j, Reduce(Add(y2, y3), l.p2));
        Store(x3s + j, MulBy<false>(Sub(Add(y2, l.p2), y3), w, l));
        if (j == 0) {
          ForwardFour(b0, b1, b2, b3, i4, c);
          x0s[0] = b0;
          x1s[0] = b1;
          x2s[0] = b2;
          x3s[0] = b3;
        }
      }
    }
  }
}

// InverseLevel: at j = 0 the root is 1 and the signs are the other way
// round, which p2 - v in place of v gives (lane mask 1).
template <bool kTop>
__attribute__((target("avx512f,avx512dq"))) void InverseLevelLanes(U64* x, std::size_t n,
                                                                   std::size_t h, const U64* r,
                                                                   const RootConstants c,
                                                                   const Columns cols) {
  const U64* rh = r + 2 * h;
  const Lanes l = LanesOf(c);
  for (std::size_t s = 0; s < n; s += 2 * h) {
    U64* lo = x + s;
    U64* hi = x + s + h;
    for (std::size_t row = 0; row < h; row += cols.width) {
      const std::size_t end = row + cols.end;
      for (std::size_t j = row + cols.begin; j < end; j += kLanes) {
        const V u = Reduce(Load(lo + j), l.p2);
        const V t = Load(hi + j);
        V v = MulBy<kTop>(t, RootsDown<kTop>(rh, h - j, j == 0), l);  // -hi omega^-j
        if (j == 0) v = _mm512_mask_blend_epi64(1, v, Sub(l.p2, Reduce(t, l.p2)));
        Store(lo + j, Sub(Add(u, l.p2), v));
        Store(hi + j, Add(u, v));
      }
    }
  }
}

// InverseLevelPair: the butterflies at j = 0 are redone by InverseFour on
// the four values kept.
template <bool kTop>
__attribute__((target("avx512f,avx512dq"))) void InverseLevelPairLanes(U64* x, std::size_t n,
                                                                       std::size_t h, const U64* r,
                                                                       const RootConstants c,
                                                                       const Columns cols) {
  const U64* r2h = r + 4 * h;
  const U64* rh = r + 2 * h;
  const Root i4 = RootAt(r, 3);
  const U64 p2 = 2 * c.p;
  const Lanes l = LanesOf(c);
  for (std::size_t s = 0; s < n; s += 4 * h) {
    U64* x0s = x + s;
    U64* x1s = x0s + h;
    U64* x2s = x1s + h;
    U64* x3s = x2s + h;
    for (std::size_t row = 0; row < h; row += cols.width) {
      const std::size_t end = row + cols.end;
      for (std::size_t j = row + cols.begin; j < end; j += kLanes) {
        const bool first = j == 0;
        // Each v is the negative of the product with the inverse root.
        const Roots w = RootsDown<false>(rh, h - j, first);
        const V x0 = Reduce(Load(x0s + j), l.p2), x2 = Reduce(Load(x2s + j), l.p2);
        const V v1 = MulBy<false>(Load(x1s + j), w, l);
        const V v3 = MulBy<false>(Load(x3s + j), w, l);
        const V y0 = Reduce(Sub(Add(x0, l.p2), v1), l.p2);
        const V y1 = Reduce(Add(x0, v1), l.p2);
        const V v2 = MulBy<kTop>(Sub(Add(x2, l.p2), v3), RootsDown<kTop>(r2h, 2 * h - j, first), l);
        const V v3b = MulBy<kTop>(Add(x2, v3), RootsDown<kTop>(r2h, h - j, false), l);
        // The first butterfly's four values, read before the stores.
        U64 b0 = 0, b1 = 0, b2 = 0, b3 = 0;
        if (first) {
          b0 = ntt::Reduce(x0s[0], p2);
          b1 = ntt::Reduce(x1s[0], p2);
          b2 = ntt::Reduce(x2s[0], p2);
          b3 = ntt::Reduce(x3s[0], p2);
        }
        Store(x0s + j, Sub(Add(y0, l.p2), v2));
        Store(x2s + j, Add(y0, v2));
        Store(x1s + j, Sub(Add(y1, l.p2), v3b));
        Store(x3s + j, Add(y1, v3b));
        if (first) {
          InverseFour(b0, b1, b2, b3, i4, c);
          x0s[0] = b0;
          x1s[0] = b1;
          x2s[0] = b2;
          x3s[0] = b3;
        }
      }
    }
  }
}

// --- The levels of spans below a vector, sixteen values at a time ---------
//
// Sixteen values x[0..15] are two vectors a = x[0..7] and b = x[8..15], or
// after a shuffle the halves lo = (x[0..3], x[8..11]) and hi = (x[4..7],
// x[12..15]) that a level of span 4 pairs, or the pairs of lanes that the
// levels of spans 2 and 1 pair within each group of four.

__attribute__((target("avx512f"))) inline V Shuffle(V a, V b, V index) {
  return _mm512_permutex2var_epi64(a, index, b);
}

// Each lane with its neighbour (lanes 2t and 2t + 1 swapped).
__attribute__((target("avx512f"))) inline V SwapPairs(V a) {
  return _mm512_maskz_permutex_epi64(0xff, a, 0xb1);
}

// The roots of the levels below a vector, the same for every block: row 4
// (roots 4 + j) for both halves, ascending and descending, and row 8
// (roots 8 + j).
struct SmallRoots {
  Roots four;        // lanes t and 4 + t: root 4 + t
  Roots four_down;   // lanes t and 4 + t: root 4 + (4 - t), lanes 0, 4 unused
  Roots eight;       // lane t: root 8 + t
  Roots eight_down;  // lanes t: root 8 + (8 - t), 4 + t: root 8 + (4 - t); lane 0 unused
  Roots i4;          // the fourth root i in every lane
};

__attribute__((target("avx512f"))) inline SmallRoots SmallRootsOf(const U64* r) {
  alignas(64) U64 w[5][8] = {}, q[5][8] = {};
  for (std::size_t t = 0; t < 8; ++t) {
    const std::size_t half = t % 4;
    const Root four = RootAt(r, 4 + half);
    const Root four_down = RootAt(r, 4 + (4 - half) % 4);  // root 4 where half = 0: unused
    const Root eight = RootAt(r, 8 + t);
    const Root eight_down = RootAt(r, t < 4 ? 8 + (8 - t) % 8 : 8 + (4 - half));
    const Root i4 = RootAt(r, 3);
    const Root roots[5] = {four, four_down, eight, eight_down, i4};
    for (int k = 0; k < 5; ++k) {
      w[k][t] = roots[k].w;
      q[k][t] = roots[k].q;
    }
  }
  Roots v[5];
  for (int k = 0; k < 5; ++k) v[k] = Roots{Load(w[k]), Load(q[k])};
  return SmallRoots{v[0], v[1], v[2], v[3], v[4]};
}

// The forward levels of spans 4 (and 8 before it with span8), 2 and 1 on
// each sixteen values of x[0..n-1]: ForwardLevel (span 8 with
// ForwardLevelPair) and ForwardLastLevels of kernels/ntt_transform.cpp.
__attribute__((target("avx512f,avx512dq"))) void ForwardTailLanes(U64* x, std::size_t n,
                                                                  const U64* r,
                                                                  const RootConstants c,
                                                                  bool span8) {
  const Lanes l = LanesOf(c);
  const SmallRoots roots = SmallRootsOf(r);
  const V to_lo = _mm512_setr_epi64(0, 1, 2, 3, 8, 9, 10, 11);
  const V to_hi = _mm512_setr_epi64(4, 5, 6, 7, 12, 13, 14, 15);
  const V to_01 = _mm512_setr_epi64(0, 1, 8, 9, 4, 5, 12, 13);
  const V to_23 = _mm512_setr_epi64(2, 3, 10, 11, 6, 7, 14, 15);
  const V back_a = _mm512_setr_epi64(0, 1, 8, 9, 2, 3, 10, 11);
  const V back_b = _mm512_setr_epi64(4, 5, 12, 13, 6, 7, 14, 15);
  for (std::size_t s = 0; s < n; s += 2 * kLanes) {
    V a = Load(x + s), b = Load(x + s + kLanes);
    if (span8) {
      const V d = Sub(Add(a, l.p2), b);
      a = Reduce(Add(a, b), l.p2);
      b = _mm512_mask_blend_epi64(1, MulBy<false>(d, roots.eight, l), Reduce(d, l.p2));
    }
    // Span 4: j = 0 in lanes 0 and 4.
    const V lo = Shuffle(a, b, to_lo), hi = Shuffle(a, b, to_hi);
    const V d4 = Sub(Add(lo, l.p2), hi);
    const V lo4 = Reduce(Add(lo, hi), l.p2);
    const V hi4 = _mm512_mask_blend_epi64(0x11, MulBy<false>(d4, roots.four, l), Reduce(d4, l.p2));
    // Spans 2 and 1 (ForwardFour): e0, e1 and e2, e3 of each group of four.
    const V e01 = Shuffle(lo4, hi4, to_01), e23 = Shuffle(lo4, hi4, to_23);
    const V d2 = Sub(Add(e01, l.p2), e23);
    const V s2 = Reduce(Add(e01, e23), l.p2);  // a0, a1
    const V t2 =
        _mm512_mask_blend_epi64(0xaa, Reduce(d2, l.p2), MulBy<false>(d2, roots.i4, l));  // a2, a3
    const V s2n = SwapPairs(s2), t2n = SwapPairs(t2);
    const V out01 =
        Reduce(_mm512_mask_blend_epi64(0xaa, Add(s2, s2n), Sub(Add(s2n, l.p2), s2)), l.p2);
    const V out23 =
        Reduce(_mm512_mask_blend_epi64(0xaa, Add(t2, t2n), Sub(Add(t2n, l.p2), t2)), l.p2);
    Store(x + s, Shuffle(out01, out23, back_a));
    Store(x + s + kLanes, Shuffle(out01, out23, back_b));
  }
}

// The inverse levels of spans 1 and 2 (InverseFirstLevels), then 4
// (InverseLevel) with single4 or 4 and 8 (InverseLevelPair, its first
// butterflies redone by InverseFour as there) on each sixteen values of
// x[0..n-1], values in [0, 2p) in.
__attribute__((target("avx512f,avx512dq"))) void InverseHeadLanes(U64* x, std::size_t n,
                                                                  const U64* r,
                                                                  const RootConstants c,
                                                                  bool single4) {
  const Lanes l = LanesOf(c);
  const SmallRoots roots = SmallRootsOf(r);
  const Root i4 = RootAt(r, 3);
  const U64 p2 = 2 * c.p;
  const V to_even = _mm512_setr_epi64(0, 2, 4, 6, 8, 10, 12, 14);
  const V to_odd = _mm512_setr_epi64(1, 3, 5, 7, 9, 11, 13, 15);
  const V to_lo = _mm512_setr_epi64(0, 8, 1, 9, 4, 12, 5, 13);
  const V to_hi = _mm512_setr_epi64(2, 10, 3, 11, 6, 14, 7, 15);
  const V back_a = _mm512_setr_epi64(0, 1, 2, 3, 8, 9, 10, 11);
  const V back_b = _mm512_setr_epi64(4, 5, 6, 7, 12, 13, 14, 15);
  for (std::size_t s = 0; s < n; s += 2 * kLanes) {
    const V a = Load(x + s), b = Load(x + s + kLanes);
    // InverseFour: e0, e2 and e1, e3 of each group of four.
    const V even = Shuffle(a, b, to_even), odd = Shuffle(a, b, to_odd);
    const V s1 = Reduce(Add(even, odd), l.p2);  // a0, a2
    const V d1 =
        _mm512_mask_blend_epi64(0xaa, Reduce(Sub(Add(even, l.p2), odd), l.p2),
                                MulBy<false>(Sub(Add(odd, l.p2), even), roots.i4, l));  // a1, a3
    const V s1n = SwapPairs(s1), d1n = SwapPairs(d1);
    const V e02 = _mm512_mask_blend_epi64(0xaa, Add(s1, s1n), Sub(Add(s1n, l.p2), s1));
    const V e13 = _mm512_mask_blend_epi64(0xaa, Add(d1, d1n), Sub(Add(d1n, l.p2), d1));
    // Span 4: lo, hi the halves of each eight values; j = 0 in lanes 0, 4.
    const V lo = Shuffle(e02, e13, to_lo), hi = Shuffle(e02, e13, to_hi);
    const V u = Reduce(lo, l.p2);
    const V v = _mm512_mask_blend_epi64(0x11, MulBy<false>(hi, roots.four_down, l),
                                        Sub(l.p2, Reduce(hi, l.p2)));
    const V lo4 = Sub(Add(u, l.p2), v), hi4 = Add(u, v);
    if (single4) {
      Store(x + s, Shuffle(lo4, hi4, back_a));
      Store(x + s + kLanes, Shuffle(lo4, hi4, back_b));
      continue;
    }
    // The pair's span 8: y0, y1 (x[0..3] and x[4..7] after span 4,
    // reduced) with x[8..11] and x[12..15] after span 4, the roots of row 8
    // from 8 - j and 4 - j; the first butterflies (x[0], x[4], x[8],
    // x[12]) redone by InverseFour on the values of spans 1 and 2.
    alignas(64) U64 first[kLanes];
    Store(first, e02);
    U64 b0 = ntt::Reduce(first[0], p2), b1 = ntt::Reduce(first[2], p2);
    U64 b2 = ntt::Reduce(first[4], p2), b3 = ntt::Reduce(first[6], p2);
    const V y = Reduce(Shuffle(lo4, hi4, back_a), l.p2);
    const V w = MulBy<false>(Shuffle(lo4, hi4, back_b), roots.eight_down, l);
    Store(x + s, Sub(Add(y, l.p2), w));
    Store(x + s + kLanes, Add(y, w));
    InverseFour(b0, b1, b2, b3, i4, c);
    x[s] = b0;
    x[s + 4] = b1;
    x[s + 8] = b2;
    x[s + 12] = b3;
  }
}

// --- The radix-3 stage -----------------------------------------------------

// Roots k, k + 2, ..., k + 14 of a table (lane t: root k + 2t); root k + 15
// is not read.
__attribute__((target("avx512f"))) inline Roots RootsEveryOther(const U64* table, std::size_t k) {
  const U64* base = table + 2 * k;
  const V pick = _mm512_setr_epi64(0, 4, 8, 12, 1, 5, 9, 13);  // w, then q, of roots 0, 2, 4, 6
  const V low = Shuffle(Load(base), Load(base + 8), pick);
  const V high = Shuffle(Load(base + 16), _mm512_maskz_loadu_epi64(0x3f, base + 24), pick);
  return Roots{_mm512_maskz_shuffle_i64x2(0xff, low, high, 0x44),
               _mm512_maskz_shuffle_i64x2(0xff, low, high, 0xee)};
}

__attribute__((target("avx512f"))) inline Roots Reversed(Roots r) {
  const V down = _mm512_setr_epi64(7, 6, 5, 4, 3, 2, 1, 0);
  return Roots{_mm512_maskz_permutexvar_epi64(0xff, down, r.w),
               _mm512_maskz_permutexvar_epi64(0xff, down, r.q)};
}

// The powers W^(k + step t) for lanes t of the radix-3 tables, step 1, -1,
// 2 or -2 (all exponents in [0, 2m)): from one table with vector loads,
// or, where the lanes reach into both tables, one at a time.
__attribute__((target("avx512f"))) inline Roots Radix3Powers(const Radix3Roots& r, std::size_t k,
                                                             int step) {
  const std::size_t last = step > 0 ? k + 7 * step : k - 7 * static_cast<std::size_t>(-step);
  const std::size_t low = std::min(k, last), high = std::max(k, last);
  assert(high < 2 * r.m);
  if (low < r.m && high >= r.m) {
    alignas(64) U64 w[kLanes], q[kLanes];
    for (std::size_t t = 0; t < kLanes; ++t) {
      const Root root = r.Power(step > 0 ? k + t * step : k - t * static_cast<std::size_t>(-step));
      w[t] = root.w;
      q[t] = root.q;
    }
    return Roots{Load(w), Load(q)};
  }
  const U64* table = low < r.m ? r.powers : r.high_powers;
  const std::size_t base = low < r.m ? low : low - r.m;
  switch (step) {
    case 1:
      return RootsUp<false>(table, base);
    case -1:
      return RootsDown<false>(table, base + 7, false);
    case 2:
      return RootsEveryOther(table, base);
    default:
      return Reversed(RootsEveryOther(table, base));
  }
}

// ForwardRadix3 of kernels/ntt_transform.cpp.
__attribute__((target("avx512f,avx512dq"))) void ForwardRadix3Lanes(U64* x, std::size_t m,
                                                                    const Radix3Roots& r,
                                                                    const RootConstants c,
                                                                    const Columns cols) {
  const Lanes l = LanesOf(c);
  const Roots cube{_mm512_set1_epi64(r.cube.w), _mm512_set1_epi64(r.cube.q)};
  U64* x1s = x + m;
  U64* x2s = x + 2 * m;
  for (std::size_t row = 0; row < m; row += cols.width) {
    const std::size_t end = row + cols.end;
    for (std::size_t j = row + cols.begin; j < end; j += kLanes) {
      const V x0 = Load(x + j), x1 = Load(x1s + j), x2 = Load(x2s + j);
      const V u = MulBy<false>(Sub(Add(x1, l.p2), x2), cube, l);
      Store(x + j, Reduce(Add(Reduce(Add(x0, x1), l.p2), x2), l.p2));
      Store(x1s + j,
            MulBy<false>(Add(Reduce(Sub(Add(x0, l.p2), x2), l.p2), u), Radix3Powers(r, j, 1), l));
      Store(x2s + j, MulBy<false>(Sub(Add(Reduce(Sub(Add(x0, l.p2), x1), l.p2), l.p2), u),
                                  Radix3Powers(r, 2 * j, 2), l));
    }
  }
}

// InverseRadix3: the lanes with 2j > 3m/2 (from `split` on) take W^(3m -
// 2j) and the other signs; a vector with lanes on both sides takes both
// and blends them.
__attribute__((target("avx512f,avx512dq"))) void InverseRadix3Lanes(U64* x, std::size_t m,
                                                                    const Radix3Roots& r,
                                                                    const RootConstants c,
                                                                    const Columns cols) {
  const Lanes l = LanesOf(c);
  const Roots inverse_cube{_mm512_set1_epi64(r.inverse_cube.w),
                           _mm512_set1_epi64(r.inverse_cube.q)};
  const std::size_t half_turn = 3 * m / 2;
  const std::size_t split = std::min(m, half_turn / 2 + 1);  // the first j with 2j > 3m/2
  U64* x1s = x + m;
  U64* x2s = x + 2 * m;
  for (std::size_t row = 0; row < m; row += cols.width) {
    const std::size_t end = row + cols.end;
    for (std::size_t j = row + cols.begin; j < end; j += kLanes) {
      const V z0 = Reduce(Load(x + j), l.p2);
      const V a = MulBy<false>(Load(x1s + j), Radix3Powers(r, half_turn - j, -1), l);
      const V t2 = Load(x2s + j);
      const V za = Reduce(Add(z0, a), l.p2);
      const V zna = Reduce(Sub(Add(z0, l.p2), a), l.p2);
      // Lanes t with j + t >= split, and the roots of x2 for each lane:
      // W^(3m/2 - 2j) before split, W^(3m - 2j) from it on.
      const __mmask8 late =
          j >= split ? 0xff
                     : (j + kLanes <= split ? 0 : static_cast<__mmask8>(0xff << (split - j)));
      Roots powers;
      if (late == 0) {
        powers = Radix3Powers(r, half_turn - 2 * j, -2);
      } else if (late == 0xff) {
        powers = Radix3Powers(r, 3 * m - 2 * j, -2);
      } else {
        alignas(64) U64 w[kLanes], q[kLanes];
        for (std::size_t t = 0; t < kLanes; ++t) {
          const std::size_t i = j + t;
          const Root root = r.Power(i < split ? half_turn - 2 * i : 3 * m - 2 * i);
          w[t] = root.w;
          q[t] = root.q;
        }
        powers = Roots{Load(w), Load(q)};
      }
      const V b = MulBy<false>(t2, powers, l);
      V y0 = _mm512_setzero_si512(), y1 = y0, y2 = y0;
      if (late != 0xff) {
        const V u = MulBy<false>(Sub(Add(b, l.p2), a), inverse_cube, l);  // (z1 - z2) / w
        y0 = Reduce(Sub(Add(zna, l.p2), b), l.p2);
        y1 = Reduce(Add(Reduce(Add(z0, b), l.p2), u), l.p2);
        y2 = Reduce(Sub(Add(za, l.p2), u), l.p2);
      }
      if (late != 0) {
        const V u = MulBy<false>(Add(a, b), inverse_cube, l);  // -(z1 - z2) / w
        y0 = _mm512_mask_blend_epi64(late, y0, Reduce(Add(zna, b), l.p2));
        y1 = _mm512_mask_blend_epi64(
            late, y1, Reduce(Sub(Add(Reduce(Sub(Add(z0, l.p2), b), l.p2), l.p2), u), l.p2));
        y2 = _mm512_mask_blend_epi64(late, y2, Reduce(Add(za, u), l.p2));
      }
      Store(x + j, y0);
      Store(x1s + j, y1);
      Store(x2s + j, y2);
    }
  }
}

// --- The passes over the values -------------------------------------------

// f[i] = MulMont(f[i], g[i]) for i < n (f may be g), then the rest one at
// a time.
__attribute__((target("avx512f,avx512dq"))) void MulPointwiseLanes(U64* f, const U64* g,
                                                                   std::size_t n,
                                                                   const RootConstants c) {
  const Lanes l = LanesOf(c);
  std::size_t i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    Store(f + i, MulBy<true>(Load(f + i), Roots{Load(g + i), l.p}, l));
  }
  for (; i < n; ++i) f[i] = c.MulMont(f[i], g[i]);
}

// f[i] = MulRoot(f[i], s) for i < n.
__attribute__((target("avx512f,avx512dq"))) void ScaleLanes(U64* f, std::size_t n, Root s,
                                                            const RootConstants c) {
  const Lanes l = LanesOf(c);
  const Roots r{_mm512_set1_epi64(s.w), _mm512_set1_epi64(s.q)};
  std::size_t i = 0;
  for (; i + kLanes <= n; i += kLanes) Store(f + i, MulBy<false>(Load(f + i), r, l));
  for (; i < n; ++i) f[i] = c.Mul(f[i], s);
}

// f[i] = MulRoot(MulMont(f[i], g[i]), s) for i < n (f may be g): the two
// passes above in one, the same products in the same order.
__attribute__((target("avx512f,avx512dq"))) void MulPointwiseScaledLanes(U64* f, const U64* g,
                                                                         std::size_t n, Root s,
                                                                         const RootConstants c) {
  const Lanes l = LanesOf(c);
  const Roots r{_mm512_set1_epi64(s.w), _mm512_set1_epi64(s.q)};
  std::size_t i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    const V x = MulBy<true>(Load(f + i), Roots{Load(g + i), l.p}, l);
    Store(f + i, MulBy<false>(x, r, l));
  }
  for (; i < n; ++i) f[i] = c.Mul(c.MulMont(f[i], g[i]), s);
}

// f[i] from [0, 4p) to [0, p) for i < n.
__attribute__((target("avx512f"))) void ReduceLanes(U64* f, std::size_t n, const RootConstants c) {
  const Lanes l = LanesOf(c);
  std::size_t i = 0;
  for (; i + kLanes <= n; i += kLanes) Store(f + i, Reduce(Reduce(Load(f + i), l.p2), l.p));
  for (; i < n; ++i) f[i] = ntt::Reduce(ntt::Reduce(f[i], 2 * c.p), c.p);
}

// --- Tables of roots ----------------------------------------------------------

// Roots t < count of the table out, each root t of `from` times step
// reduced to [0, p) and its quotient made as MakeRoot makes it, eight at a
// time; `from` may lie kLanes roots or more before out in the same table.
__attribute__((target("avx512f,avx512dq"))) void RootRunsLanes(U64* out, const U64* from,
                                                               std::size_t count, Root step,
                                                               const Modulus& m) {
  const RootConstants c(m);
  const Lanes l = LanesOf(c);
  const Roots s{_mm512_set1_epi64(step.w), _mm512_set1_epi64(step.q)};
  const V v_hi = _mm512_set1_epi64(m.v_hi), v_lo = _mm512_set1_epi64(m.v_lo);
  const V one = _mm512_set1_epi64(1);
  const V low_half = _mm512_setr_epi64(0, 8, 1, 9, 2, 10, 3, 11);
  const V high_half = _mm512_setr_epi64(4, 12, 5, 13, 6, 14, 7, 15);
  std::size_t t = 0;
  for (; t + kLanes <= count; t += kLanes) {
    const V w = Reduce(MulBy<false>(RootsUp<false>(from, t).w, s, l), l.p);
    // MakeRoot: q = w v_hi + floor(w v_lo / 2^64), one more where the
    // remainder w 2^64 - q p reaches p.
    V q = Add(_mm512_mullo_epi64(w, v_hi), MulHigh(w, v_lo));
    const V rem = Sub(_mm512_setzero_si512(), _mm512_mullo_epi64(q, l.p));
    q = _mm512_mask_add_epi64(q, _mm512_cmpge_epu64_mask(rem, l.p), q, one);
    Store(out + 2 * t, Shuffle(w, q, low_half));
    Store(out + 2 * t + kLanes, Shuffle(w, q, high_half));
  }
  for (; t < count; ++t) {
    SetRoot(out, t, MakeRoot(ntt::Reduce(MulRoot(from[2 * t], step, m.p), m.p), m));
  }
}

// The columns of a vector level: whole vectors in every row.
[[maybe_unused]] bool LanesFit(std::size_t h, const Columns cols) {
  return h >= kLanes && h % cols.width == 0 && cols.begin % kLanes == 0 && cols.end % kLanes == 0 &&
         cols.begin <= cols.end && cols.end <= cols.width;
}

}  // namespace

void RootRuns(U64* out, const U64* from, std::size_t count, Root step, const Modulus& m) {
  // Each vector reads roots written before it, or none of out's.
  assert(from + 2 * std::min(count, kLanes) <= out || from >= out + 2 * count);
  RootRunsLanes(out, from, count, step, m);
}

void MulPointwise(U64* f, const U64* g, std::size_t n, const RootConstants c) {
  MulPointwiseLanes(f, g, n, c);
}

void Scale(U64* f, std::size_t n, Root s, const RootConstants c) { ScaleLanes(f, n, s, c); }

void MulPointwiseScaled(U64* f, const U64* g, std::size_t n, Root s, const RootConstants c) {
  MulPointwiseScaledLanes(f, g, n, s, c);
}

void ReduceToResidues(U64* f, std::size_t n, const RootConstants c) { ReduceLanes(f, n, c); }

void ForwardRadix3(U64* x, std::size_t m, const Radix3Roots& r, const RootConstants c,
                   const Columns cols) {
  assert(m >= 2 * kLanes && LanesFit(m, cols));
  ForwardRadix3Lanes(x, m, r, c, cols);
}

void InverseRadix3(U64* x, std::size_t m, const Radix3Roots& r, const RootConstants c,
                   const Columns cols) {
  assert(m >= 2 * kLanes && LanesFit(m, cols));
  InverseRadix3Lanes(x, m, r, c, cols);
}

// f(std::true_type) for a level on the top row of a table with a compact
// top row, f(std::false_type) for any other.
template <class F>
void ByRow(bool top, const F& f) {
  if (top) {
    f(std::true_type{});
  } else {
    f(std::false_type{});
  }
}

void ForwardLevel(U64* x, std::size_t n, std::size_t h, const U64* r, const RootConstants c,
                  const Columns cols, bool top) {
  assert(LanesFit(h, cols));
  ByRow(top, [&](auto k) { ForwardLevelLanes<k()>(x, n, h, r, c, cols); });
}

void ForwardLevelPair(U64* x, std::size_t n, std::size_t h, const U64* r, const RootConstants c,
                      const Columns cols, bool top) {
  assert(LanesFit(h, cols));
  ByRow(top, [&](auto k) { ForwardLevelPairLanes<k()>(x, n, h, r, c, cols); });
}

void InverseLevel(U64* x, std::size_t n, std::size_t h, const U64* r, const RootConstants c,
                  const Columns cols, bool top) {
  assert(LanesFit(h, cols));
  ByRow(top, [&](auto k) { InverseLevelLanes<k()>(x, n, h, r, c, cols); });
}

void InverseLevelPair(U64* x, std::size_t n, std::size_t h, const U64* r, const RootConstants c,
                      const Columns cols, bool top) {
  assert(LanesFit(h, cols));
  ByRow(top, [&](auto k) { InverseLevelPairLanes<k()>(x, n, h, r, c, cols); });
}

void ForwardTail(U64* x, std::size_t n, const U64* r, const RootConstants c, bool span8) {
  assert(n % (2 * kLanes) == 0);
  ForwardTailLanes(x, n, r, c, span8);
}

void InverseHead(U64* x, std::size_t n, const U64* r, const RootConstants c, bool single4) {
  assert(n % (2 * kLanes) == 0);
  InverseHeadLanes(x, n, r, c, single4);
}

}  // namespace corvelanth::internal::ntt::avx512

#endif
