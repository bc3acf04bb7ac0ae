// The column sums of word products by AVX-512 IFMA: each word split into a
// low half of 52 bits and a high half of at most 12, the products of halves
// summed on eight lanes (eight columns) by 52-bit multiply-adds, the lanes
// folded into 128 bits at the end of each block of columns.
#include "kernels/mul_avx512.h"

#include <atomic>

#if defined(CORVELANTH_KERNELS_IFMA)
#include <immintrin.h>

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "kernels/column_split.h"

// The attribute of every routine below that runs the vector instructions.
#define CORVELANTH_IFMA_TARGET __attribute__((target("avx512f,avx512dq,avx512ifma")))
#endif

namespace corvelanth::internal {
namespace {

#if defined(CORVELANTH_KERNELS_IFMA)
bool ProcessorRunsIfma() noexcept {
  // The processor's features may be asked before libgcc's constructor has
  // read them (products during static initialisation): read them here.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
         __builtin_cpu_supports("avx512ifma");
}
#else
constexpr bool ProcessorRunsIfma() noexcept { return false; }
#endif

// The processor's check, made once.
bool ProcessorRunsIfmaOnce() noexcept {
  static const bool runs = ProcessorRunsIfma();
  return runs;
}

}  // namespace

constinit std::atomic<signed char> vector_column_sums{kVectorUnknown};

bool ResolveVectorColumnSums() noexcept {
  signed char state = kVectorUnknown;
  const signed char found = ProcessorRunsIfmaOnce() ? kVectorOn : kVectorOff;
  // A switch set meanwhile by SetVectorColumnSums stands.
  if (vector_column_sums.compare_exchange_strong(state, found, std::memory_order_relaxed))
    return found == kVectorOn;
  return state == kVectorOn;
}

bool SetVectorColumnSums(bool on) noexcept {
  const signed char state = on && ProcessorRunsIfmaOnce() ? kVectorOn : kVectorOff;
  const signed char was = vector_column_sums.exchange(state, std::memory_order_relaxed);
  return was == kVectorUnknown ? ProcessorRunsIfmaOnce() : was == kVectorOn;
}

#if defined(CORVELANTH_KERNELS_IFMA)
namespace {

constexpr std::size_t kLanes = 8;
constexpr Word kLowMask = (Word{1} << 52) - 1;

// Zero words on each side of an operand's halves, so that the lanes of a
// block reaching past its ends load zeros.
constexpr std::size_t kPad = kLanes;

// A lane sums per row at most three addends below 2^52 into its 2^52
// accumulator's share (the fold below adds the three), and a square's
// doubles them: 2 x 3 x kIfmaMaxWords addends below 2^52 stay below 2^64.
static_assert(2 * 3 * kIfmaMaxWords < (std::size_t{1} << 12),
              "the lanes' sums must stay below 2^64");

// The halves of words below 2^64: x = high 2^52 + low, high below 2^12,
// with kPad zeros below and above when `padded` (low and high point at the
// first word). The halves of the operand whose words are only broadcast,
// one at a time, need no zeros around them.
struct Halves {
  alignas(64) Word low_storage[kIfmaMaxWords + 2 * kPad];
  alignas(64) Word high_storage[kIfmaMaxWords + 2 * kPad];
  Word* low() { return low_storage + kPad; }
  Word* high() { return high_storage + kPad; }

  void Set(const Word* x, std::size_t n, bool padded) {
    assert(n <= kIfmaMaxWords);
    if (padded) {
      std::fill(low_storage, low_storage + kPad, Word{0});
      std::fill(high_storage, high_storage + kPad, Word{0});
    }
    for (std::size_t i = 0; i < n; ++i) {
      low()[i] = x[i] & kLowMask;
      high()[i] = x[i] >> 52;
    }
    if (padded) {
      std::fill(low() + n, low() + n + kPad, Word{0});
      std::fill(high() + n, high() + n + kPad, Word{0});
    }
  }
};

// The seven sums of one block of eight columns, by the weight of their
// products of halves: x y = xh yh 2^104 + (xh yl + xl yh) 2^52 + xl yl, each
// product of halves as its low and high 52 bits. Seven accumulators rather
// than three keep each multiply-add's chain one long per row.
struct BlockSums {
  __m512i ll_lo, ll_hi, hl_lo, lh_lo, hl_hi, lh_hi, hh_lo;
};

// Adds the products of the word with halves (xl, xh), broadcast, and the
// eight words with halves (yl, yh) lane by lane.
CORVELANTH_IFMA_TARGET inline void AddRow(BlockSums& s, __m512i xl, __m512i xh, __m512i yl,
                                          __m512i yh) {
  s.ll_lo = _mm512_madd52lo_epu64(s.ll_lo, xl, yl);
  s.ll_hi = _mm512_madd52hi_epu64(s.ll_hi, xl, yl);
  s.hl_lo = _mm512_madd52lo_epu64(s.hl_lo, xh, yl);
  s.lh_lo = _mm512_madd52lo_epu64(s.lh_lo, xl, yh);
  s.hl_hi = _mm512_madd52hi_epu64(s.hl_hi, xh, yl);
  s.lh_hi = _mm512_madd52hi_epu64(s.lh_hi, xl, yh);
  s.hh_lo = _mm512_madd52lo_epu64(s.hh_lo, xh, yh);
}

CORVELANTH_IFMA_TARGET inline BlockSums ZeroSums() {
  const __m512i z = _mm512_setzero_si512();
  return {z, z, z, z, z, z, z};
}

CORVELANTH_IFMA_TARGET inline BlockSums Plus(const BlockSums& x, const BlockSums& y) {
  return {_mm512_add_epi64(x.ll_lo, y.ll_lo), _mm512_add_epi64(x.ll_hi, y.ll_hi),
          _mm512_add_epi64(x.hl_lo, y.hl_lo), _mm512_add_epi64(x.lh_lo, y.lh_lo),
          _mm512_add_epi64(x.hl_hi, y.hl_hi), _mm512_add_epi64(x.lh_hi, y.lh_hi),
          _mm512_add_epi64(x.hh_lo, y.hh_lo)};
}

// x >> n and x << n on every lane (masked forms: GCC 12 warns of the plain
// ones' undefined source).
CORVELANTH_IFMA_TARGET inline __m512i ShiftRight(__m512i x, unsigned n) {
  return _mm512_maskz_srli_epi64(0xff, x, n);
}
CORVELANTH_IFMA_TARGET inline __m512i ShiftLeft(__m512i x, unsigned n) {
  return _mm512_maskz_slli_epi64(0xff, x, n);
}
CORVELANTH_IFMA_TARGET inline __m512i Broadcast(Word x) {
  return _mm512_set1_epi64(static_cast<long long>(x));
}

// c[k..k+m-1] = the block's eight lanes folded into 128 bits modulo 2^128
// (the first m, 1 <= m <= 8), doubled when `twice`: low + mid 2^52 + top
// 2^104 with low, mid and top the lanes' sums by weight (each below 2^64).
CORVELANTH_IFMA_TARGET inline void StoreBlock(U128* c, const BlockSums& s, std::size_t m,
                                              bool twice) {
  assert(m >= 1 && m <= kLanes);
  __m512i low = s.ll_lo;
  __m512i mid = _mm512_add_epi64(_mm512_add_epi64(s.ll_hi, s.hl_lo), s.lh_lo);
  __m512i top = _mm512_add_epi64(_mm512_add_epi64(s.hl_hi, s.lh_hi), s.hh_lo);
  if (twice) {
    low = _mm512_add_epi64(low, low);
    mid = _mm512_add_epi64(mid, mid);
    top = _mm512_add_epi64(top, top);
  }
  const __m512i lo = _mm512_add_epi64(low, ShiftLeft(mid, 52));
  const __mmask8 carry = _mm512_cmplt_epu64_mask(lo, low);
  __m512i hi = _mm512_add_epi64(ShiftRight(mid, 12), ShiftLeft(top, 40));
  hi = _mm512_mask_add_epi64(hi, carry, hi, Broadcast(1));
  // U128 is (low word, high word) in memory, as the interleaving below.
  const __m512i first =
      _mm512_permutex2var_epi64(lo, _mm512_set_epi64(11, 3, 10, 2, 9, 1, 8, 0), hi);
  const __m512i second =
      _mm512_permutex2var_epi64(lo, _mm512_set_epi64(15, 7, 14, 6, 13, 5, 12, 4), hi);
  auto* out = reinterpret_cast<long long*>(c);
  if (m == kLanes) {
    _mm512_storeu_si512(out, first);
    _mm512_storeu_si512(out + 8, second);
    return;
  }
  const unsigned n1 = static_cast<unsigned>(std::min<std::size_t>(m, 4));
  const unsigned n2 = static_cast<unsigned>(m - n1);
  _mm512_mask_storeu_epi64(out, static_cast<__mmask8>((1u << (2 * n1)) - 1), first);
  if (n2 > 0)
    _mm512_mask_storeu_epi64(out + 8, static_cast<__mmask8>((1u << (2 * n2)) - 1), second);
}

// Adds row i of a block (the word with halves bl[i], bh[i] against the
// eight words at al + k - i, ah + k - i, loaded as they fall).
CORVELANTH_IFMA_TARGET inline void AddRowAt(BlockSums& s, const Word* al, const Word* ah,
                                            const Word* bl, const Word* bh, std::size_t k,
                                            std::size_t i) {
  AddRow(s, Broadcast(bl[i]), Broadcast(bh[i]), _mm512_loadu_si512(al + k - i),
         _mm512_loadu_si512(ah + k - i));
}

// Row i0 + kR of a run of eight, whose words of a are lanes 8 - kR to 15 -
// kR of the two aligned vectors below and at al + k - i0 (low, high: the
// words from k - i0 - 8 and from k - i0), moved into place by valignq
// instead of a load across two cache lines.
template <int kR>
CORVELANTH_IFMA_TARGET inline void AddAlignedRow(BlockSums& s, __m512i low_below, __m512i low_at,
                                                 __m512i high_below, __m512i high_at,
                                                 const Word* bl, const Word* bh, std::size_t i0) {
  __m512i yl = low_at, yh = high_at;
  if constexpr (kR != 0) {
    yl = _mm512_maskz_alignr_epi64(0xff, low_at, low_below, 8 - kR);
    yh = _mm512_maskz_alignr_epi64(0xff, high_at, high_below, 8 - kR);
  }
  AddRow(s, Broadcast(bl[i0 + kR]), Broadcast(bh[i0 + kR]), yl, yh);
}

// The sums of columns k..k+7 of a * b (k a multiple of eight, al and ah
// aligned to 64 bytes): rows i of b from `first` to `last`, each its word
// broadcast against a[k-i..k-i+7] (zeros past a's ends), on two sets of
// sums (even and odd rows) so that the chains overlap. The rows from a
// multiple of eight take their words of a from two aligned loads per eight
// rows: the unaligned loads, two for each row across two cache lines, cost
// a fifth of the time (BM_ColumnSums/320/1 22.7 against 18.3 us).
CORVELANTH_IFMA_TARGET __attribute__((always_inline)) inline BlockSums SumBlock(
    const Word* al, const Word* ah, const Word* bl, const Word* bh, std::size_t k,
    std::size_t first, std::size_t last) {
  assert(k % kLanes == 0);
  BlockSums even = ZeroSums(), odd = ZeroSums();
  const std::size_t end = last + 1;
  std::size_t i = first;
  const std::size_t aligned = std::min(end, (first + kLanes - 1) / kLanes * kLanes);
  for (; i + 1 < aligned; i += 2) {
    AddRowAt(even, al, ah, bl, bh, k, i);
    AddRowAt(odd, al, ah, bl, bh, k, i + 1);
  }
  if (i < aligned) AddRowAt(even, al, ah, bl, bh, k, i++);
  for (; i + kLanes <= end; i += kLanes) {
    const Word* pl = al + k - i;
    const Word* ph = ah + k - i;
    const __m512i low_at = _mm512_load_si512(pl), low_below = _mm512_load_si512(pl - kLanes);
    const __m512i high_at = _mm512_load_si512(ph), high_below = _mm512_load_si512(ph - kLanes);
    AddAlignedRow<0>(even, low_below, low_at, high_below, high_at, bl, bh, i);
    AddAlignedRow<1>(odd, low_below, low_at, high_below, high_at, bl, bh, i);
    AddAlignedRow<2>(even, low_below, low_at, high_below, high_at, bl, bh, i);
    AddAlignedRow<3>(odd, low_below, low_at, high_below, high_at, bl, bh, i);
    AddAlignedRow<4>(even, low_below, low_at, high_below, high_at, bl, bh, i);
    AddAlignedRow<5>(odd, low_below, low_at, high_below, high_at, bl, bh, i);
    AddAlignedRow<6>(even, low_below, low_at, high_below, high_at, bl, bh, i);
    AddAlignedRow<7>(odd, low_below, low_at, high_below, high_at, bl, bh, i);
  }
  for (; i + 1 < end; i += 2) {
    AddRowAt(even, al, ah, bl, bh, k, i);
    AddRowAt(odd, al, ah, bl, bh, k, i + 1);
  }
  if (i < end) AddRowAt(even, al, ah, bl, bh, k, i);
  return Plus(even, odd);
}

}  // namespace

// Blocks of eight columns, each over the rows of b that reach it: column k
// + j takes a[k + j - i] b[i] for the rows i with 0 <= k + j - i < na, the
// lanes past a's ends loading the zeros around its halves. One block's
// rows run from max(0, k - (na - 1)) to min(nb - 1, k + 7).
CORVELANTH_IFMA_TARGET void ConvolveIfma(U128* c, const Word* a, std::size_t na, const Word* b,
                                         std::size_t nb) {
  assert(na >= nb && nb >= 1 && na <= kIfmaMaxWords);
  Halves x, y;
  x.Set(a, na, true);
  y.Set(b, nb, false);  // broadcast a word at a time
  const Word* al = x.low();
  const Word* ah = x.high();
  const std::size_t count = na + nb - 1;
  for (std::size_t k = 0; k < count; k += kLanes) {
    const std::size_t first = k + 1 > na ? k + 1 - na : 0;
    const std::size_t last = std::min(nb - 1, k + kLanes - 1);
    const BlockSums s = SumBlock(al, ah, y.low(), y.high(), k, first, last);
    StoreBlock(c + k, s, std::min(kLanes, count - k), false);
  }
}

// The products a[i] a[k + j - i] with i < k + j - i of each block, doubled,
// and the squares a[m]^2 added at the even columns after. The rows of a
// block run from max(0, k - (n - 1)) to (k + 6) / 2; from row (k + 1) / 2
// on, lane j takes row i only when j > 2i - k, its other lanes masked off.
CORVELANTH_IFMA_TARGET void ConvolveSquareIfma(U128* c, const Word* a, std::size_t n) {
  assert(n >= 1 && n <= kIfmaMaxWords);
  Halves x;
  x.Set(a, n, true);
  const Word* al = x.low();
  const Word* ah = x.high();
  const std::size_t count = 2 * n - 1;
  for (std::size_t k = 0; k < count; k += kLanes) {
    const std::size_t first = k + 1 > n ? k + 1 - n : 0;
    const std::size_t full_end = std::min((k + 1) / 2, n);  // rows below take all lanes
    const std::size_t last = std::min(n - 1, (k + 6) / 2);
    BlockSums s = full_end > first ? SumBlock(al, ah, al, ah, k, first, full_end - 1) : ZeroSums();
    for (std::size_t i = std::max(first, full_end); i <= last; ++i) {
      const unsigned from = static_cast<unsigned>(2 * i - k + 1);  // 0 to 7
      const __mmask8 lanes = static_cast<__mmask8>(0xffu << from);
      AddRow(s, Broadcast(al[i]), Broadcast(ah[i]), _mm512_maskz_loadu_epi64(lanes, al + k - i),
             _mm512_maskz_loadu_epi64(lanes, ah + k - i));
    }
    StoreBlock(c + k, s, std::min(kLanes, count - k), true);
  }
  for (std::size_t m = 0; m < n; ++m) c[2 * m] += MulWide(a[m], a[m]);
}

namespace {

// floor(x m / 2^64) on every lane, from four products of 32-bit halves.
CORVELANTH_IFMA_TARGET inline __m512i MulHighLanes(__m512i x, Word m) {
  const __m512i m0 = Broadcast(m & 0xffffffffu), m1 = Broadcast(m >> 32);
  const __m512i x1 = ShiftRight(x, 32);
  const __m512i p00 = _mm512_maskz_mul_epu32(0xff, x, m0),
                p01 = _mm512_maskz_mul_epu32(0xff, x, m1);
  const __m512i p10 = _mm512_maskz_mul_epu32(0xff, x1, m0),
                p11 = _mm512_maskz_mul_epu32(0xff, x1, m1);
  const __m512i low32 = Broadcast(0xffffffffu);
  const __m512i middle =
      _mm512_add_epi64(_mm512_add_epi64(ShiftRight(p00, 32), _mm512_and_si512(p01, low32)),
                       _mm512_and_si512(p10, low32));
  return _mm512_add_epi64(_mm512_add_epi64(p11, ShiftRight(p01, 32)),
                          _mm512_add_epi64(ShiftRight(p10, 32), ShiftRight(middle, 32)));
}

// x - j 10^18 on every lane for the largest j <= kMost with j 10^18 <= x
// (x below (kMost + 1) 10^18), j added to *count: the kMost tests on x
// side by side, their corrections one after another.
template <int kMost>
CORVELANTH_IFMA_TARGET inline __m512i Reduce(__m512i x, __m512i* count) {
  const __m512i one = Broadcast(1);
  const __m512i base = Broadcast(kWordBase);
  __mmask8 over[kMost];
  for (int j = 0; j < kMost; ++j) {
    over[j] = _mm512_cmpge_epu64_mask(x, Broadcast(static_cast<Word>(j + 1) * kWordBase));
  }
  for (int j = 0; j < kMost; ++j) {
    *count = _mm512_mask_add_epi64(*count, over[j], *count, one);
    x = _mm512_mask_sub_epi64(x, over[j], x, base);
  }
  return x;
}

// SplitColumn<false> (kernels/column_split.h) on eight sums s = hi 2^64 +
// lo below 2^128: s = (*high 10^18 + *mid) 10^18 + low, returned.
CORVELANTH_IFMA_TARGET inline __m512i SplitLanes(__m512i lo, __m512i hi, __m512i* mid,
                                                 __m512i* high) {
  const __m512i base = Broadcast(kWordBase);
  const __m512i xl = _mm512_or_si512(ShiftLeft(hi, 4), ShiftRight(lo, 60));
  const __m512i xh = ShiftRight(hi, 60);
  __m512i q = _mm512_add_epi64(xl, MulHighLanes(xl, kSixtyReciprocal));
  q = _mm512_add_epi64(q, _mm512_mullo_epi64(xh, Broadcast(kSixtyReciprocal)));
  q = _mm512_add_epi64(q, ShiftRight(_mm512_mullo_epi64(xh, Broadcast(kSixtyNext >> 4)), 60));
  __m512i r = _mm512_sub_epi64(lo, _mm512_mullo_epi64(q, base));
  // r below 5 10^18: up to four corrections, their tests side by side.
  r = Reduce<4>(r, &q);
  *high = ShiftRight(_mm512_mullo_epi64(ShiftRight(hi, 24), Broadcast(kHighReciprocal)), 55);
  *mid = _mm512_sub_epi64(q, _mm512_mullo_epi64(*high, base));
  return r;
}

}  // namespace

// Eight columns a step: each column's three words (SplitLanes), the word
// sums t_k = low_k + mid_(k-1) + high_(k-2) below 3 10^18 + 2^10 brought
// below 10^18 with their quotients d_k (0 to 3) added into the next lane,
// u_k = t_k mod 10^18 + d_(k-1) below 10^18 + 3, and the carries of one
// from u_k >= 10^18 run through the lanes at once: with g the lanes at or
// past 10^18 and p those at 10^18 - 1, the carry into lane j is bit j of
// ((g | p) + g + carry) ^ p, and bit 8 the carry into the next step. The
// words past the last column are the words above it (count + 1 in all).
CORVELANTH_IFMA_TARGET void CarryColumnsIfma(Word* r, const U128* c, std::size_t count) {
  assert(count >= 1);
  const __m512i base = Broadcast(kWordBase);
  const __m512i even = _mm512_set_epi64(14, 12, 10, 8, 6, 4, 2, 0);
  const __m512i odd = _mm512_set_epi64(15, 13, 11, 9, 7, 5, 3, 1);
  __m512i mid_before = _mm512_setzero_si512(), high_before = _mm512_setzero_si512();
  __m512i d_before = _mm512_setzero_si512();
  unsigned carry = 0;
  const auto* in = reinterpret_cast<const long long*>(c);
  for (std::size_t k = 0; k <= count; k += kLanes) {
    __m512i v0, v1;
    if (k + kLanes <= count) {
      v0 = _mm512_loadu_si512(in + 2 * k);
      v1 = _mm512_loadu_si512(in + 2 * k + 8);
    } else {
      const std::size_t m = count - std::min(count, k);  // columns left, 0 to 7
      const std::size_t m0 = std::min<std::size_t>(m, 4), m1 = m - m0;
      v0 = _mm512_maskz_loadu_epi64(static_cast<__mmask8>((1u << (2 * m0)) - 1), in + 2 * k);
      v1 = _mm512_maskz_loadu_epi64(static_cast<__mmask8>((1u << (2 * m1)) - 1), in + 2 * k + 8);
    }
    const __m512i lo = _mm512_permutex2var_epi64(v0, even, v1);
    const __m512i hi = _mm512_permutex2var_epi64(v0, odd, v1);
    __m512i mid, high;
    const __m512i low = SplitLanes(lo, hi, &mid, &high);
    __m512i t = _mm512_add_epi64(low, _mm512_maskz_alignr_epi64(0xff, mid, mid_before, 7));
    t = _mm512_add_epi64(t, _mm512_maskz_alignr_epi64(0xff, high, high_before, 6));
    __m512i d = _mm512_setzero_si512();
    t = Reduce<3>(t, &d);
    const __m512i one = Broadcast(1);
    __m512i u = _mm512_add_epi64(t, _mm512_maskz_alignr_epi64(0xff, d, d_before, 7));
    const unsigned g = _mm512_cmpge_epu64_mask(u, base);
    const unsigned p = _mm512_cmpeq_epu64_mask(u, Broadcast(kWordBase - 1));
    const unsigned sum = (g | p) + g + carry;
    const unsigned into = (sum ^ p) & 0xffu;        // the carry into each lane
    const unsigned out = ((sum ^ p) >> 1) & 0xffu;  // the carry out of each lane
    u = _mm512_mask_add_epi64(u, static_cast<__mmask8>(into), u, one);
    u = _mm512_mask_sub_epi64(u, static_cast<__mmask8>(out), u, base);
    carry = sum >> 8;
    const std::size_t words = std::min(kLanes, count + 1 - k);
    _mm512_mask_storeu_epi64(r + k, static_cast<__mmask8>((1u << words) - 1), u);
    mid_before = mid;
    high_before = high;
    d_before = d;
  }
  assert(carry == 0);
}

namespace {

// x + y or x - y on four sums of 128 bits (each a low lane and the high
// lane above it), n of them (1 to 4).
template <bool kSubtract>
CORVELANTH_IFMA_TARGET inline void ColumnStep(U128* x, const U128* y, std::size_t n) {
  const auto lanes = static_cast<__mmask8>((1u << (2 * n)) - 1);
  auto* px = reinterpret_cast<long long*>(x);
  const auto* py = reinterpret_cast<const long long*>(y);
  const __m512i v = _mm512_maskz_loadu_epi64(lanes, px);
  const __m512i w = _mm512_maskz_loadu_epi64(lanes, py);
  const __m512i one = Broadcast(1);
  __m512i r;
  __mmask8 carry;
  if constexpr (kSubtract) {
    r = _mm512_sub_epi64(v, w);
    carry = _mm512_mask_cmplt_epu64_mask(0x55, v, w);
  } else {
    r = _mm512_add_epi64(v, w);
    carry = _mm512_mask_cmplt_epu64_mask(0x55, r, v);
  }
  const auto high = static_cast<__mmask8>(carry << 1);
  r = kSubtract ? _mm512_mask_sub_epi64(r, high, r, one) : _mm512_mask_add_epi64(r, high, r, one);
  _mm512_mask_storeu_epi64(px, lanes, r);
}

}  // namespace

CORVELANTH_IFMA_TARGET void AddColumnsIfma(U128* x, const U128* y, std::size_t n) {
  for (std::size_t k = 0; k < n; k += 4)
    ColumnStep<false>(x + k, y + k, std::min<std::size_t>(4, n - k));
}

CORVELANTH_IFMA_TARGET void SubColumnsIfma(U128* x, const U128* y, std::size_t n) {
  for (std::size_t k = 0; k < n; k += 4)
    ColumnStep<true>(x + k, y + k, std::min<std::size_t>(4, n - k));
}

#undef CORVELANTH_IFMA_TARGET

#endif

}  // namespace corvelanth::internal
