// The transforms' levels with AVX-512 F and DQ: eight residues a step, the
// same butterflies as the scalar levels (kernels/ntt_transform.cpp). The
// 64 x 64 high products are put together from four 32 x 32 products
// (vpmuludq), the low ones are vpmullq; a level's first butterfly of each
// row (j = 0, root 1) is the scalar one, taken in a lane mask or redone on
// its four values.
#include "kernels/ntt_avx512.h"

#if defined(CORVELANTH_NTT_AVX512)

#include <immintrin.h>

#include <cassert>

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
        U64 b0 = x0s[j], b1 = x1s[j], b2 = x2s[j], b3 = x3s[j];
        const V x0 = Load(x0s + j), x1 = Load(x1s + j), x2 = Load(x2s + j), x3 = Load(x3s + j);
        const V y0 = Reduce(Add(x0, x2), l.p2);
        const V y2 = MulBy<kTop>(Sub(Add(x0, l.p2), x2), RootsUp<kTop>(r2h, j), l);
        const V y1 = Reduce(Add(x1, x3), l.p2);
        const V y3 = MulBy<kTop>(Sub(Add(x1, l.p2), x3), RootsUp<kTop>(r2h, j + h), l);
        const Roots w = RootsUp<false>(rh, j);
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
        U64 b0 = ntt::Reduce(x0s[j], p2), b1 = ntt::Reduce(x1s[j], p2);
        U64 b2 = ntt::Reduce(x2s[j], p2), b3 = ntt::Reduce(x3s[j], p2);
        // Each v is the negative of the product with the inverse root.
        const Roots w = RootsDown<false>(rh, h - j, first);
        const V x0 = Reduce(Load(x0s + j), l.p2), x2 = Reduce(Load(x2s + j), l.p2);
        const V v1 = MulBy<false>(Load(x1s + j), w, l);
        const V v3 = MulBy<false>(Load(x3s + j), w, l);
        const V y0 = Reduce(Sub(Add(x0, l.p2), v1), l.p2);
        const V y1 = Reduce(Add(x0, v1), l.p2);
        const V v2 = MulBy<kTop>(Sub(Add(x2, l.p2), v3), RootsDown<kTop>(r2h, 2 * h - j, first), l);
        const V v3b = MulBy<kTop>(Add(x2, v3), RootsDown<kTop>(r2h, h - j, false), l);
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

// The columns of a vector level: whole vectors in every row.
[[maybe_unused]] bool LanesFit(std::size_t h, const Columns cols) {
  return h >= kLanes && h % cols.width == 0 && cols.begin % kLanes == 0 && cols.end % kLanes == 0 &&
         cols.begin <= cols.end && cols.end <= cols.width;
}

}  // namespace

void ForwardLevel(U64* x, std::size_t n, std::size_t h, const U64* r, const RootConstants c,
                  const Columns cols, bool top) {
  assert(LanesFit(h, cols));
  if (top) {
    ForwardLevelLanes<true>(x, n, h, r, c, cols);
  } else {
    ForwardLevelLanes<false>(x, n, h, r, c, cols);
  }
}

void ForwardLevelPair(U64* x, std::size_t n, std::size_t h, const U64* r, const RootConstants c,
                      const Columns cols, bool top) {
  assert(LanesFit(h, cols));
  if (top) {
    ForwardLevelPairLanes<true>(x, n, h, r, c, cols);
  } else {
    ForwardLevelPairLanes<false>(x, n, h, r, c, cols);
  }
}

void InverseLevel(U64* x, std::size_t n, std::size_t h, const U64* r, const RootConstants c,
                  const Columns cols, bool top) {
  assert(LanesFit(h, cols));
  if (top) {
    InverseLevelLanes<true>(x, n, h, r, c, cols);
  } else {
    InverseLevelLanes<false>(x, n, h, r, c, cols);
  }
}

void InverseLevelPair(U64* x, std::size_t n, std::size_t h, const U64* r, const RootConstants c,
                      const Columns cols, bool top) {
  assert(LanesFit(h, cols));
  if (top) {
    InverseLevelPairLanes<true>(x, n, h, r, c, cols);
  } else {
    InverseLevelPairLanes<false>(x, n, h, r, c, cols);
  }
}

}  // namespace corvelanth::internal::ntt::avx512

#endif
