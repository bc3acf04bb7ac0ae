// The split of words by a power of ten with AVX-512 F and DQ, eight words
// at a time: each word's top digits from a product in double precision,
// corrected by the exact remainder; the sums and differences of runs eight
// words a step, and the split and the sum in one pass.
#include "decimal/word_add_avx512.h"

#if defined(CORVELANTH_DECIMAL_AVX512)

#include <immintrin.h>

#include <cassert>

namespace corvelanth::internal {

bool HasAvx512() noexcept {
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq");
}

namespace {

// 1 / 10^(18 - k) rounded to double, by the compiler.
struct Inverses {
  double of[kShiftAvx512MaxDigits + 1] = {};
  constexpr Inverses() {
    for (std::size_t k = 1; k <= kShiftAvx512MaxDigits; ++k) {
      of[k] = 1.0 / static_cast<double>(kPow10[kWordDigits - k]);
    }
  }
};
constexpr Inverses kInverses;

// The splits from kExactSplitMaxDigits digits down need no correction (see
// ExactSplitLanes).
constexpr std::size_t kExactSplitMaxDigits = 9;

// 1 / 5^(18 - k) rounded to double and raised by one unit in the last place
// (at least the exact value, above it by less than 3 2^-53 of it).
struct InversesOfFive {
  double of[kExactSplitMaxDigits + 1] = {};
  constexpr InversesOfFive() {
    for (std::size_t k = 1; k <= kExactSplitMaxDigits; ++k) {
      double five = 1;
      for (std::size_t i = 0; i < kWordDigits - k; ++i) five *= 5;
      const double nearest = 1.0 / five;
      of[k] = nearest + nearest * 0x1p-52;
    }
  }
};
constexpr InversesOfFive kInversesOfFive;

// The split of eight words v < 10^18 by L = 10^(18 - k): *top = floor(v /
// L) and the remainder v - *top L, with the estimate from double precision
// corrected once either way (see ShiftWordsAvx512).
__attribute__((target("avx512f,avx512dq"))) inline __m512i SplitLanes(__m512i v, __m512i l,
                                                                      __m512d inverse,
                                                                      __m512i* top) {
  const __m512i one = _mm512_set1_epi64(1);
  __m512i q = _mm512_cvttpd_epu64(_mm512_mul_pd(_mm512_cvtepu64_pd(v), inverse));
  __m512i r = _mm512_sub_epi64(v, _mm512_mullo_epi64(q, l));
  const __mmask8 under = _mm512_cmplt_epi64_mask(r, _mm512_setzero_si512());
  q = _mm512_mask_sub_epi64(q, under, q, one);
  r = _mm512_mask_add_epi64(r, under, r, l);
  const __mmask8 over = _mm512_cmpge_epi64_mask(r, l);
  *top = _mm512_mask_add_epi64(q, over, q, one);
  return _mm512_mask_sub_epi64(r, over, r, l);
}

// The same split for k <= kExactSplitMaxDigits, exact from the estimate:
// with j = 18 - k, T = floor(n / 5^j) for n = floor(v / 2^j) < 2^(42 + k)
// <= 2^51, which a double holds exactly. n times the raised inverse is at
// least n / 5^j, so at least T after rounding (T is a double); n / 5^j is T
// or at most T + 1 - 5^-j, and the product passes it by less than (T + 1)
// 2^-51 with its rounding, below 5^-j as 10^k 5^(18 - k) = 2^k 5^18 < 2^51
// for k <= 9: the truncated product is T.
__attribute__((target("avx512f,avx512dq"))) inline __m512i ExactSplitLanes(__m512i v, __m512i l,
                                                                           __m512i j,
                                                                           __m512d inverse,
                                                                           __m512i* top) {
  const __m512d n = _mm512_cvtepu64_pd(_mm512_maskz_srlv_epi64(0xff, v, j));
  *top = _mm512_cvttpd_epu64(_mm512_mul_pd(n, inverse));
  return _mm512_sub_epi64(v, _mm512_mullo_epi64(*top, l));
}

template <bool Exact>
__attribute__((target("avx512f,avx512dq"))) inline __m512i SplitBy(__m512i v, __m512i l, __m512i j,
                                                                   __m512d inverse, __m512i* top) {
  if constexpr (Exact) {
    return ExactSplitLanes(v, l, j, inverse, top);
  } else {
    return SplitLanes(v, l, inverse, top);
  }
}

// The split by 10^(18 - k) of groups of eight words, by ExactSplitLanes
// (`Exact`) or SplitLanes: Words(v, &previous) gives the group's words
// brought up by 10^k, (v_t mod 10^(18 - k)) 10^k plus the top of the lane
// below, lane 0 taking the top in the last lane of `previous`, which
// becomes this group's tops.
template <bool Exact>
class GroupShift {
 public:
  __attribute__((target("avx512f,avx512dq"))) explicit GroupShift(std::size_t k)
      : l_(_mm512_set1_epi64(static_cast<long long>(kPow10[kWordDigits - k]))),
        h_(_mm512_set1_epi64(static_cast<long long>(kPow10[k]))),
        j_(_mm512_set1_epi64(static_cast<long long>(kWordDigits - k))),
        inverse_(_mm512_set1_pd(Exact ? kInversesOfFive.of[k] : kInverses.of[k])) {}

  __attribute__((target("avx512f,avx512dq"))) __m512i Words(__m512i v, __m512i* previous) const {
    __m512i q;
    const __m512i low = SplitBy<Exact>(v, l_, j_, inverse_, &q);
    const __m512i tops = _mm512_maskz_alignr_epi64(0xff, q, *previous, 7);
    *previous = q;
    return _mm512_add_epi64(_mm512_mullo_epi64(low, h_), tops);
  }

 private:
  __m512i l_;
  __m512i h_;
  __m512i j_;
  __m512d inverse_;
};

// ShiftWordsAvx512 with GroupShift<Exact>.
template <bool Exact>
__attribute__((target("avx512f,avx512dq"))) inline Word ShiftGroups(Word* out, const Word* y,
                                                                    std::size_t n, std::size_t k,
                                                                    Word carried) {
  const GroupShift<Exact> shift(k);
  __m512i previous = _mm512_set1_epi64(static_cast<long long>(carried));
  std::size_t t = 0;
  for (; t + 8 <= n; t += 8) {
    _mm512_storeu_si512(out + t, shift.Words(_mm512_loadu_si512(y + t), &previous));
  }
  std::size_t last = 7;  // the lane of `previous` that holds the top to return
  if (t < n) {
    const auto lanes = static_cast<__mmask8>((1u << (n - t)) - 1);
    _mm512_mask_storeu_epi64(out + t, lanes,
                             shift.Words(_mm512_maskz_loadu_epi64(lanes, y + t), &previous));
    last = n - t - 1;
  } else if (n == 0) {
    return carried;
  }
  alignas(64) Word tops[8];
  _mm512_store_si512(tops, previous);
  return tops[last];
}

}  // namespace

// For L = 10^(18 - k) and v < 10^18 the top T = floor(v / L) is below 10^k
// <= 10^15 < 2^50. v converted to double, times 1 / L rounded, is v / L
// within three roundings of 2^-53 each, an error below 10^15 2^-51 < 1/2:
// the truncated estimate q is T - 1, T or T + 1, and the remainder r = v -
// q L (exact in 64 bits, read as signed) says which. Then the word is r 10^k
// plus the previous word's top, which comes from the lane below (the last
// lane of the previous group for lane 0). The words past the last whole
// group of eight are one masked group (masked lanes are neither read nor
// written), and the top returned is read from the last lane used.
__attribute__((target("avx512f,avx512dq"))) Word ShiftWordsAvx512(Word* out, const Word* y,
                                                                  std::size_t n, std::size_t k,
                                                                  Word carried) {
  assert(k >= 1 && k <= kShiftAvx512MaxDigits);
  if (k <= kExactSplitMaxDigits) return ShiftGroups<true>(out, y, n, k, carried);
  return ShiftGroups<false>(out, y, n, k, carried);
}

// Eight words a step, the last step masked to the words left (masked lanes
// are neither read nor written). A lane's raw sum a + b is below 2 10^18 -
// 1 (raw difference a - b above -10^18), and the carries (borrows) are
// those of a binary sum over the lanes: a lane makes one where its raw sum
// passes 10^18 - 1 (difference below 0), bits g, and passes one on where it
// equals it (0), bits p; the carry into lane j is bit j of c = ((g | p) + g
// + carry) ^ p, and the carry out is the bit above the last lane. One short
// chain of scalar steps per eight words, and one pass.
namespace {

// Lanes `lanes` of x + y + the carries (x - y - the borrows when
// `Subtract`), the lanes outside `lanes` left out of the carries (whatever
// they hold, their words are not to be stored); *in is the carry into
// the lowest lane and becomes the carry out of lane m - 1. A sum's word
// passes 10^18 - 1 where the raw sum did (g) or equalled it and took a carry
// (p & c); a difference's word is brought up by 10^18 where it made a borrow
// (g) or was 0 and took one (p & c).
template <bool Subtract>
__attribute__((target("avx512f,avx512dq"))) inline __m512i LaneSum(__m512i x, __m512i y,
                                                                   __mmask8 lanes, unsigned m,
                                                                   unsigned* in) {
  const __m512i base = _mm512_set1_epi64(static_cast<long long>(kWordBase));
  const __m512i one = _mm512_set1_epi64(1);
  __m512i s;
  unsigned g;
  unsigned p;
  if constexpr (Subtract) {
    s = _mm512_sub_epi64(x, y);
    g = _mm512_mask_cmplt_epu64_mask(lanes, x, y);
    p = _mm512_mask_cmpeq_epu64_mask(lanes, x, y);
  } else {
    const __m512i top_word = _mm512_set1_epi64(static_cast<long long>(kWordBase - 1));
    s = _mm512_add_epi64(x, y);
    g = _mm512_mask_cmpgt_epu64_mask(lanes, s, top_word);
    p = _mm512_mask_cmpeq_epu64_mask(lanes, s, top_word);
  }
  // g and p are disjoint, so (g | p) + g is p + 2 g, below 2^(m + 1) - 1
  // with the carry in; the carry out of lane j is the carry into lane j + 1
  // (bit m of c for the last lane), so the lanes that pass 10^18 - 1 (fall
  // below 0) are c shifted down by one.
  const unsigned total = p + 2 * g + *in;
  const unsigned c = total ^ p;
  *in = total >> m;
  const auto fix = static_cast<__mmask8>(c >> 1);
  if constexpr (Subtract) {
    s = _mm512_mask_sub_epi64(s, static_cast<__mmask8>(c), s, one);
    return _mm512_mask_add_epi64(s, fix, s, base);
  } else {
    s = _mm512_mask_add_epi64(s, static_cast<__mmask8>(c), s, one);
    return _mm512_mask_sub_epi64(s, fix, s, base);
  }
}

// Lanes `lanes` of r = a + b (a - b when `Subtract`) with the carries, as
// LaneSum.
template <bool Subtract>
__attribute__((target("avx512f,avx512dq"))) inline void Lanes(Word* r, const Word* a, const Word* b,
                                                              __mmask8 lanes, unsigned m,
                                                              unsigned* in) {
  const __m512i x = _mm512_maskz_loadu_epi64(lanes, a);
  const __m512i y = _mm512_maskz_loadu_epi64(lanes, b);
  _mm512_mask_storeu_epi64(r, lanes, LaneSum<Subtract>(x, y, lanes, m, in));
}

template <bool Subtract>
__attribute__((target("avx512f,avx512dq"))) Word Run(Word* r, const Word* a, const Word* b,
                                                     std::size_t n) {
  unsigned in = 0;
  std::size_t t = 0;
  for (; t + 8 <= n; t += 8) Lanes<Subtract>(r + t, a + t, b + t, 0xff, 8, &in);
  if (t < n) {
    const auto m = static_cast<unsigned>(n - t);
    Lanes<Subtract>(r + t, a + t, b + t, static_cast<__mmask8>((1u << m) - 1), m, &in);
  }
  return in;
}

// AddShiftedWordsAvx512 (SubShiftedWordsAvx512 when `Subtract`, the
// shifted words first when `ShiftedFirst`) with GroupShift<Exact>: each
// group's shifted words added to x's (or subtracted) in the same step, as
// in Run.
template <bool Exact, bool Subtract, bool ShiftedFirst>
__attribute__((target("avx512f,avx512dq"))) inline Word ShiftAddGroups(Word* r, const Word* x,
                                                                       const Word* y, std::size_t n,
                                                                       std::size_t k,
                                                                       Word carried) {
  const GroupShift<Exact> shift(k);
  __m512i previous = _mm512_set1_epi64(static_cast<long long>(carried));
  unsigned in = 0;
  auto step = [&](__m512i xs, __m512i shifted, __mmask8 lanes, unsigned m)
      __attribute__((target("avx512f,avx512dq"))) {
    return ShiftedFirst ? LaneSum<Subtract>(shifted, xs, lanes, m, &in)
                        : LaneSum<Subtract>(xs, shifted, lanes, m, &in);
  };
  std::size_t t = 0;
  for (; t + 8 <= n; t += 8) {
    const __m512i shifted = shift.Words(_mm512_loadu_si512(y + t), &previous);
    _mm512_storeu_si512(r + t, step(_mm512_loadu_si512(x + t), shifted, 0xff, 8));
  }
  if (t < n) {
    const auto m = static_cast<unsigned>(n - t);
    const auto lanes = static_cast<__mmask8>((1u << m) - 1);
    const __m512i shifted = shift.Words(_mm512_maskz_loadu_epi64(lanes, y + t), &previous);
    _mm512_mask_storeu_epi64(r + t, lanes,
                             step(_mm512_maskz_loadu_epi64(lanes, x + t), shifted, lanes, m));
  }
  return in;
}

template <bool Subtract, bool ShiftedFirst>
__attribute__((target("avx512f,avx512dq"))) Word ShiftedOp(Word* r, const Word* x, const Word* y,
                                                           std::size_t n, std::size_t k,
                                                           Word carried) {
  assert(k >= 1 && k <= kShiftAvx512MaxDigits);
  if (k <= kExactSplitMaxDigits) {
    return ShiftAddGroups<true, Subtract, ShiftedFirst>(r, x, y, n, k, carried);
  }
  return ShiftAddGroups<false, Subtract, ShiftedFirst>(r, x, y, n, k, carried);
}

}  // namespace

// Run's sum with ShiftGroups's words for its second operand, the split
// and the sum in one pass: no run of shifted words is written out.
Word AddShiftedWordsAvx512(Word* r, const Word* x, const Word* y, std::size_t n, std::size_t k,
                           Word carried) {
  return ShiftedOp<false, false>(r, x, y, n, k, carried);
}

Word SubShiftedWordsAvx512(Word* r, const Word* x, const Word* y, std::size_t n, std::size_t k,
                           Word carried, bool shifted_first) {
  if (shifted_first) return ShiftedOp<true, true>(r, x, y, n, k, carried);
  return ShiftedOp<true, false>(r, x, y, n, k, carried);
}

Word AddWordsAvx512(Word* r, const Word* a, const Word* b, std::size_t n) {
  return Run<false>(r, a, b, n);
}

Word SubWordsAvx512(Word* r, const Word* a, const Word* b, std::size_t n) {
  return Run<true>(r, a, b, n);
}

}  // namespace corvelanth::internal

#endif
