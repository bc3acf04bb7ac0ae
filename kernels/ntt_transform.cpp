// The transforms: radix-2 levels one or two at a time, block by block once
// the blocks fit the first-level cache, and the radix-3 stage of the lengths
// 3 2^k.
//
// On several threads a transform takes two steps. The levels of spans of
// kNttCacheBlock or more (and the radix-3 stage) pair only values whose
// indices agree modulo kNttCacheBlock: the columns of the rows of
// kNttCacheBlock values are independent through all of them, and each thread
// takes a range of columns. The levels below work inside blocks of
// kNttCacheBlock values, and each thread takes a range of blocks.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cassert>
#include <cstddef>

#include "kernels/ntt.h"
#include "kernels/ntt_avx512.h"
#include "kernels/parallel.h"
#include "kernels/thresholds.h"

namespace corvelanth::internal::ntt {
namespace {

// x times root j of the row `row` of the table, x < 4p: the top row of a
// table with a compact top row (kTop: one word a root, in Montgomery form)
// or any other row (two words a root). Both products are in [0, 2p).
template <bool kTop>
inline U64 MulRow(U64 x, const U64* row, std::size_t j, const RootConstants c) {
  if constexpr (kTop) {
    return c.MulMont(x, row[j]);
  } else {
    return c.Mul(x, RootAt(row, j));
  }
}

// The butterflies whose root is 1 (j = 0 in each block) need no product:
// the difference, below 4p, is only reduced to [0, 2p).

// One level of the forward transform on x[0..n-1]: butterflies of span h,
// its row the compact top row for kTop.
template <bool kTop = false>
inline void ForwardLevel(U64* x, std::size_t n, std::size_t h, const U64* r, const RootConstants c,
                         const Columns cols) {
  const U64* rh = r + 2 * h;
  const U64 p2 = 2 * c.p;
  for (std::size_t s = 0; s < n; s += 2 * h) {
    U64* lo = x + s;
    U64* hi = x + s + h;
    for (std::size_t row = 0; row < h; row += cols.width) {
      std::size_t j = row + cols.begin;
      const std::size_t end = row + cols.end;
      if (j == 0 && j < end) {
        const U64 u0 = lo[0], v0 = hi[0];
        lo[0] = Reduce(u0 + v0, p2);
        hi[0] = Reduce(u0 + p2 - v0, p2);
        ++j;
      }
      for (; j < end; ++j) {
        const U64 u = lo[j];
        const U64 v = hi[j];
        lo[j] = Reduce(u + v, p2);
        hi[j] = MulRow<kTop>(u + p2 - v, rh, j, c);
      }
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
// values in [0, 4p) in and out, r the forward roots (the compact top row
// for kTop).
template <bool kTop = false>
inline void InverseLevel(U64* x, std::size_t n, std::size_t h, const U64* r, const RootConstants c,
                         const Columns cols) {
  const U64* rh = r + 2 * h;
  const U64 p2 = 2 * c.p;
  for (std::size_t s = 0; s < n; s += 2 * h) {
    U64* lo = x + s;
    U64* hi = x + s + h;
    for (std::size_t row = 0; row < h; row += cols.width) {
      std::size_t j = row + cols.begin;
      const std::size_t end = row + cols.end;
      if (j == 0 && j < end) {
        const U64 u0 = Reduce(lo[0], p2), v0 = Reduce(hi[0], p2);
        lo[0] = u0 + v0;
        hi[0] = u0 + p2 - v0;
        ++j;
      }
      for (; j < end; ++j) {
        const U64 u = Reduce(lo[j], p2);
        const U64 v = MulRow<kTop>(hi[j], rh, h - j, c);  // -hi omega^-j
        lo[j] = u + p2 - v;
        hi[j] = u + v;
      }
    }
  }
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
// j = 0 the roots are 1 and W^h = i (ForwardFour), root 3 of the table.
// The roots W^j from the compact top row for kTop.
template <bool kTop = false>
inline void ForwardLevelPair(U64* x, std::size_t n, std::size_t h, const U64* r,
                             const RootConstants c, const Columns cols) {
  const U64* r2h = r + 4 * h;
  const U64* rh = r + 2 * h;
  const Root i4 = RootAt(r, 3);
  const U64 p2 = 2 * c.p;
  for (std::size_t s = 0; s < n; s += 4 * h) {
    U64* x0s = x + s;
    U64* x1s = x0s + h;
    U64* x2s = x1s + h;
    U64* x3s = x2s + h;
    for (std::size_t row = 0; row < h; row += cols.width) {
      std::size_t j = row + cols.begin;
      const std::size_t end = row + cols.end;
      if (j == 0 && j < end) {
        ForwardFour(x0s[0], x1s[0], x2s[0], x3s[0], i4, c);
        ++j;
      }
      for (; j < end; ++j) {
        const U64 x0 = x0s[j], x1 = x1s[j], x2 = x2s[j], x3 = x3s[j];
        const U64 y0 = Reduce(x0 + x2, p2);
        const U64 y2 = MulRow<kTop>(x0 + p2 - x2, r2h, j, c);
        const U64 y1 = Reduce(x1 + x3, p2);
        const U64 y3 = MulRow<kTop>(x1 + p2 - x3, r2h, j + h, c);
        const Root w = RootAt(rh, j);
        x0s[j] = Reduce(y0 + y1, p2);
        x1s[j] = c.Mul(y0 + p2 - y1, w);
        x2s[j] = Reduce(y2 + y3, p2);
        x3s[j] = c.Mul(y2 + p2 - y3, w);
      }
    }
  }
}

// Two levels of the inverse transform at once, spans h and 2h, on blocks of
// 4h: the pairs (x0, x1) and (x2, x3) with the roots of span h, then (y0, y2)
// and (y1, y3) with those of span 2h, all inverse roots taken as the
// negated forward roots they are (see InverseLevel): with W the primitive
// 4h-th root, W^-j = -W^(2h - j), W^-(j + h) = -W^(h - j) and
// (W^2)^-j = -(W^2)^(h - j). Values in [0, 4p) in and out; at j = 0 they
// are reduced to [0, 2p) for InverseFour. The roots of span 2h from the
// compact top row for kTop.
template <bool kTop = false>
inline void InverseLevelPair(U64* x, std::size_t n, std::size_t h, const U64* r,
                             const RootConstants c, const Columns cols) {
  const U64* r2h = r + 4 * h;
  const U64* rh = r + 2 * h;
  const Root i4 = RootAt(r, 3);
  const U64 p2 = 2 * c.p;
  for (std::size_t s = 0; s < n; s += 4 * h) {
    U64* x0s = x + s;
    U64* x1s = x0s + h;
    U64* x2s = x1s + h;
    U64* x3s = x2s + h;
    for (std::size_t row = 0; row < h; row += cols.width) {
      std::size_t j = row + cols.begin;
      const std::size_t end = row + cols.end;
      if (j == 0 && j < end) {
        U64 b0 = Reduce(x0s[0], p2), b1 = Reduce(x1s[0], p2);
        U64 b2 = Reduce(x2s[0], p2), b3 = Reduce(x3s[0], p2);
        InverseFour(b0, b1, b2, b3, i4, c);
        x0s[0] = b0;
        x1s[0] = b1;
        x2s[0] = b2;
        x3s[0] = b3;
        ++j;
      }
      for (; j < end; ++j) {
        // Each v is the negative of the product with the inverse root.
        const Root w = RootAt(rh, h - j);
        const U64 x0 = Reduce(x0s[j], p2), x2 = Reduce(x2s[j], p2);
        const U64 v1 = c.Mul(x1s[j], w);
        const U64 v3 = c.Mul(x3s[j], w);
        const U64 y0 = Reduce(x0 + p2 - v1, p2);
        const U64 y1 = Reduce(x0 + v1, p2);
        const U64 v2 = MulRow<kTop>(x2 + p2 - v3, r2h, 2 * h - j, c);
        const U64 v3b = MulRow<kTop>(x2 + v3, r2h, h - j, c);
        x0s[j] = y0 + p2 - v2;
        x2s[j] = y0 + v2;
        x1s[j] = y1 + p2 - v3b;
        x3s[j] = y1 + v3b;
      }
    }
  }
}

// Levels whose blocks of kNttCacheBlock values fit in the first-level
// cache run block by block; the levels run two at a time where they can
// (ForwardLevelPair). Lengths below 4 take single levels (SmallForward).

void SmallForward(U64* x, std::size_t n, const U64* r, const RootConstants c) {
  for (std::size_t h = n / 2; h >= 1; h /= 2) ForwardLevel(x, n, h, r, c, Columns::Whole(h));
}

void SmallInverse(U64* x, std::size_t n, const U64* r, const RootConstants c) {
  for (std::size_t g = 1; g < n; g *= 2) InverseLevel(x, n, g, r, c, Columns::Whole(g));
}

// A transform of length n = 3m (m a power of two) begins with one radix-3
// stage: with W the primitive n-th root and w = W^m the cube root,
//   y0 = x0 + x1 + x2,
//   y1 = ((x0 - x2) + w (x1 - x2)) W^j,
//   y2 = ((x0 - x1) - w (x1 - x2)) W^2j
// for x_s = x[j + s m], since w^2 = -1 - w; then the three thirds are
// transformed by radix 2 with W^3 (their frequencies are 3k + t for third
// t). The inverse runs the other way with the inverse roots. The roots are
// those of BuildRadix3Roots.

// The forward stage: W^2j is a low power while 2j < m.
// On the columns `cols`: the j with j mod cols.width in their range.
void ForwardRadix3(U64* x, std::size_t m, const Radix3Roots& r, const RootConstants c,
                   const Columns cols) {
  const U64 p2 = 2 * c.p;
  U64* x1s = x + m;
  U64* x2s = x + 2 * m;
  for (std::size_t row = 0; row < m; row += cols.width) {
    const std::size_t begin = row + cols.begin;
    const std::size_t end = row + cols.end;
    for (std::size_t j = begin; j < end; ++j) {
      const U64 x0 = x[j], x1 = x1s[j], x2 = x2s[j];
      const U64 u = c.Mul(x1 + p2 - x2, r.cube);
      x[j] = Reduce(Reduce(x0 + x1, p2) + x2, p2);
      x1s[j] = c.Mul(Reduce(x0 + p2 - x2, p2) + u, RootAt(r.powers, j));
      x2s[j] = c.Mul(Reduce(x0 + p2 - x1, p2) + p2 - u, r.Power(2 * j));
    }
  }
}

// The inverse stage with the forward powers, the signs folded into the
// sums: W^-j = -W^(3m/2 - j) for j < m, so a = x1 W^(3m/2 - j) is -z1;
// W^-2j is -W^(3m/2 - 2j) while 2j <= 3m/2 (b = -z2), W^(3m - 2j) beyond
// (b = z2). Values in [0, 4p) in, [0, 2p) out.
void InverseRadix3(U64* x, std::size_t m, const Radix3Roots& r, const RootConstants c,
                   const Columns cols) {
  const U64 p2 = 2 * c.p;
  const std::size_t half_turn = 3 * m / 2;
  const std::size_t split = std::min(m, half_turn / 2 + 1);  // the first j with 2j > 3m/2
  U64* x1s = x + m;
  U64* x2s = x + 2 * m;
  for (std::size_t row = 0; row < m; row += cols.width) {
    const std::size_t begin = row + cols.begin;
    const std::size_t end = row + cols.end;
    for (std::size_t j = begin; j < std::min(end, split); ++j) {
      const U64 z0 = Reduce(x[j], p2);
      const U64 a = c.Mul(x1s[j], r.Power(half_turn - j));
      const U64 b = c.Mul(x2s[j], r.Power(half_turn - 2 * j));
      const U64 u = c.Mul(b + p2 - a, r.inverse_cube);  // (z1 - z2) / w
      x[j] = Reduce(Reduce(z0 + p2 - a, p2) + p2 - b, p2);
      x1s[j] = Reduce(Reduce(z0 + b, p2) + u, p2);
      x2s[j] = Reduce(Reduce(z0 + a, p2) + p2 - u, p2);
    }
    for (std::size_t j = std::max(begin, split); j < end; ++j) {
      const U64 z0 = Reduce(x[j], p2);
      const U64 a = c.Mul(x1s[j], r.Power(half_turn - j));
      const U64 b = c.Mul(x2s[j], r.Power(3 * m - 2 * j));
      const U64 u = c.Mul(a + b, r.inverse_cube);  // -(z1 - z2) / w
      x[j] = Reduce(Reduce(z0 + p2 - a, p2) + b, p2);
      x1s[j] = Reduce(Reduce(z0 + p2 - b, p2) + p2 - u, p2);
      x2s[j] = Reduce(Reduce(z0 + a, p2) + u, p2);
    }
  }
}

// The levels of a transform, each the scalar one above or, with `lanes`,
// the vector one (kernels/ntt_avx512.h) where it has one: spans of a vector
// or more. Both compute the same values, so the choice is per level; top
// says the level reads the compact top row.
struct Levels {
  bool lanes;

  // The radix-3 stage of a transform of length 3m.
  void ForwardThirds(U64* x, std::size_t m, const Radix3Roots& r3, const RootConstants c,
                     const Columns cols) const {
#if defined(CORVELANTH_NTT_AVX512)
    if (lanes && m >= 16) return avx512::ForwardRadix3(x, m, r3, c, cols);
#endif
    ForwardRadix3(x, m, r3, c, cols);
  }
  void InverseThirds(U64* x, std::size_t m, const Radix3Roots& r3, const RootConstants c,
                     const Columns cols) const {
#if defined(CORVELANTH_NTT_AVX512)
    if (lanes && m >= 16) return avx512::InverseRadix3(x, m, r3, c, cols);
#endif
    InverseRadix3(x, m, r3, c, cols);
  }

  // Whether blocks of `block` values take the vector levels of the spans
  // below a vector (ForwardTail, InverseHead).
  bool Tails(std::size_t block) const { return lanes && block >= 16; }
  void ForwardTail(U64* x, std::size_t block, const U64* r, const RootConstants c,
                   bool span8) const {
#if defined(CORVELANTH_NTT_AVX512)
    avx512::ForwardTail(x, block, r, c, span8);
#else
    (void)x, (void)block, (void)r, (void)c, (void)span8;
    assert(false);
#endif
  }
  void InverseHead(U64* x, std::size_t block, const U64* r, const RootConstants c,
                   bool single4) const {
#if defined(CORVELANTH_NTT_AVX512)
    avx512::InverseHead(x, block, r, c, single4);
#else
    (void)x, (void)block, (void)r, (void)c, (void)single4;
    assert(false);
#endif
  }

  void Forward(U64* x, std::size_t n, std::size_t h, const U64* r, const RootConstants c,
               const Columns cols, bool top) const {
#if defined(CORVELANTH_NTT_AVX512)
    if (lanes && h >= avx512::kLanes) return avx512::ForwardLevel(x, n, h, r, c, cols, top);
#endif
    if (top) return ForwardLevel<true>(x, n, h, r, c, cols);
    ForwardLevel(x, n, h, r, c, cols);
  }
  void ForwardPair(U64* x, std::size_t n, std::size_t h, const U64* r, const RootConstants c,
                   const Columns cols, bool top) const {
#if defined(CORVELANTH_NTT_AVX512)
    if (lanes && h >= avx512::kLanes) return avx512::ForwardLevelPair(x, n, h, r, c, cols, top);
#endif
    if (top) return ForwardLevelPair<true>(x, n, h, r, c, cols);
    ForwardLevelPair(x, n, h, r, c, cols);
  }
  void Inverse(U64* x, std::size_t n, std::size_t h, const U64* r, const RootConstants c,
               const Columns cols, bool top) const {
#if defined(CORVELANTH_NTT_AVX512)
    if (lanes && h >= avx512::kLanes) return avx512::InverseLevel(x, n, h, r, c, cols, top);
#endif
    if (top) return InverseLevel<true>(x, n, h, r, c, cols);
    InverseLevel(x, n, h, r, c, cols);
  }
  void InversePair(U64* x, std::size_t n, std::size_t h, const U64* r, const RootConstants c,
                   const Columns cols, bool top) const {
#if defined(CORVELANTH_NTT_AVX512)
    if (lanes && h >= avx512::kLanes) return avx512::InverseLevelPair(x, n, h, r, c, cols, top);
#endif
    if (top) return InverseLevelPair<true>(x, n, h, r, c, cols);
    InverseLevelPair(x, n, h, r, c, cols);
  }
};

// The levels of spans kNttCacheBlock and more of the forward transform of
// x[0..n-1] (n a power of two, CompactTopRow(n) when there are any: the
// first level or pair reads the top row), on the columns `cols` of width
// kNttCacheBlock.
void ForwardTop(U64* x, std::size_t n, const U64* r, const RootConstants c, const Columns cols,
                const Levels levels) {
  assert(n < 2 * kNttCacheBlock || CompactTopRow(n));
  for (std::size_t h = n / 2; h >= kNttCacheBlock; h /= 2) {
    const bool top = 2 * h == n;
    if (h / 2 >= kNttCacheBlock) {
      levels.ForwardPair(x, n, h / 2, r, c, cols, top);
      h /= 2;
    } else {
      levels.Forward(x, n, h, r, c, cols, top);
    }
  }
}

// The levels of spans below `block` (a power of two, at least 4), on the
// blocks [first, last) of x, each of `block` values.
void ForwardBlocks(U64* x, std::size_t block, const U64* r, const RootConstants c,
                   std::size_t first, std::size_t last, const Levels levels) {
  // The vector levels end with spans 8 (when left), 4, 2 and 1 together.
  const bool tail = levels.Tails(block);
  for (std::size_t k = first; k < last; ++k) {
    U64* xs = x + k * block;
    std::size_t g = block / 2;
    for (; g >= (tail ? 16 : 8); g /= 4) {
      levels.ForwardPair(xs, block, g / 2, r, c, Columns::Whole(g / 2), false);
    }
    if (tail) {
      levels.ForwardTail(xs, block, r, c, g == 8);
      continue;
    }
    if (g == 4) ForwardLevel(xs, block, 4, r, c, Columns::Whole(4));
    ForwardLastLevels(xs, block, RootAt(r, 3), c);
  }
}

// The inverse of ForwardBlocks: the first levels of the inverse transform
// on the blocks [first, last).
void InverseBlocks(U64* x, std::size_t block, const U64* r, const RootConstants c,
                   std::size_t first, std::size_t last, const Levels levels) {
  // The spans 4 to block / 2: one single level first when their number is
  // odd. The vector levels begin with spans 1, 2 and 4 (and 8) together.
  std::size_t levels_below = 0;
  for (std::size_t g = 4; g < block; g *= 2) ++levels_below;
  const bool single = levels_below % 2 == 1;
  const bool head = levels.Tails(block);
  for (std::size_t k = first; k < last; ++k) {
    U64* xs = x + k * block;
    std::size_t g = 4;
    if (head) {
      levels.InverseHead(xs, block, r, c, single);
      g = single ? 8 : 16;
    } else {
      InverseFirstLevels(xs, block, RootAt(r, 3), c);
      if (single) {
        InverseLevel(xs, block, g, r, c, Columns::Whole(g));
        g *= 2;
      }
    }
    for (; g < block; g *= 4) levels.InversePair(xs, block, g, r, c, Columns::Whole(g), false);
  }
}

// The inverse of ForwardTop: the levels of spans kNttCacheBlock and more,
// on the columns `cols`; the last level or pair reads the top row.
void InverseTop(U64* x, std::size_t n, const U64* r, const RootConstants c, const Columns cols,
                const Levels levels) {
  for (std::size_t h = kNttCacheBlock; h < n; h *= 2) {
    if (4 * h <= n) {
      levels.InversePair(x, n, h, r, c, cols, 4 * h == n);
      h *= 2;
    } else {
      levels.Inverse(x, n, h, r, c, cols, 2 * h == n);
    }
  }
}

// Columns of a thread begin on a line of the cache (eight values).
constexpr std::size_t kColumnAlign = 8;

// The levels of spans of a row or more make several passes over the whole
// transform; a thread's columns are taken a group at a time through all of
// them, the group's rows (n / width of them) about kColumnGroupValues values
// (512 KiB), so that the passes after the first find the group in the
// second-level cache. A power of two, kColumnAlign or more (or the width).
constexpr std::size_t kColumnGroupValues = std::size_t{1} << 16;

std::size_t ColumnGroup(std::size_t n, std::size_t width) {
  const std::size_t rows = n / width;
  return std::min(width, std::max(kColumnAlign, std::bit_floor(kColumnGroupValues / rows)));
}

// f(cols) for the columns [begin, end) of rows of `width`, a group of
// `group` columns at a time.
template <class F>
void ForColumnGroups(std::size_t begin, std::size_t end, std::size_t width, std::size_t group,
                     const F& f) {
  for (std::size_t b = begin; b < end; b += group) f(Columns{b, std::min(end, b + group), width});
}

// Whether VectorTransforms may take the vector levels (SetVectorTransforms).
std::atomic<bool> vector_levels_allowed{true};

}  // namespace

bool VectorTransforms() {
#if defined(CORVELANTH_NTT_AVX512)
  static const bool supported = avx512::Supported();
  return supported && vector_levels_allowed.load(std::memory_order_relaxed);
#else
  return false;
#endif
}

void SetVectorTransforms(bool allowed) {
  vector_levels_allowed.store(allowed, std::memory_order_relaxed);
}

void MulPointwise(U64* f, const U64* g, std::size_t n, const RootConstants c) {
#if defined(CORVELANTH_NTT_AVX512)
  if (VectorTransforms()) return avx512::MulPointwise(f, g, n, c);
#endif
  for (std::size_t i = 0; i < n; ++i) f[i] = c.MulMont(f[i], g[i]);
}

void Scale(U64* f, std::size_t n, const Root s, const RootConstants c) {
#if defined(CORVELANTH_NTT_AVX512)
  if (VectorTransforms()) return avx512::Scale(f, n, s, c);
#endif
  for (std::size_t i = 0; i < n; ++i) f[i] = c.Mul(f[i], s);
}

void MulPointwiseScaled(U64* f, const U64* g, std::size_t n, const Root s, const RootConstants c) {
#if defined(CORVELANTH_NTT_AVX512)
  if (VectorTransforms()) return avx512::MulPointwiseScaled(f, g, n, s, c);
#endif
  for (std::size_t i = 0; i < n; ++i) f[i] = c.Mul(c.MulMont(f[i], g[i]), s);
}

void ReduceToResidues(U64* f, std::size_t n, const RootConstants c) {
#if defined(CORVELANTH_NTT_AVX512)
  if (VectorTransforms()) return avx512::ReduceToResidues(f, n, c);
#endif
  const U64 p2 = 2 * c.p, p = c.p;
  for (std::size_t i = 0; i < n; ++i) f[i] = Reduce(Reduce(f[i], p2), p);
}

void Forward(U64* x, std::size_t n, std::size_t m, const U64* roots, const Radix3Roots& r3,
             const RootConstants c, unsigned threads) {
  const bool thirds = n != m;
  if (m < 4) {
    if (thirds) ForwardRadix3(x, m, r3, c, Columns::Whole(m));
    for (std::size_t t = 0; t < n / m; ++t) SmallForward(x + t * m, m, roots, c);
    return;
  }
  const std::size_t width = std::min(m, kNttCacheBlock);
  const Levels levels{VectorTransforms()};
  const std::size_t group = ColumnGroup(n, width);
  ForRanges(threads, width, kColumnAlign, [&](std::size_t begin, std::size_t end) {
    ForColumnGroups(begin, end, width, group, [&](const Columns cols) {
      if (thirds) levels.ForwardThirds(x, m, r3, c, cols);
      for (std::size_t t = 0; t < n / m; ++t) ForwardTop(x + t * m, m, roots, c, cols, levels);
    });
  });
  ForRanges(threads, n / width, 1, [&](std::size_t first, std::size_t last) {
    ForwardBlocks(x, width, roots, c, first, last, levels);
  });
}

void Inverse(U64* x, std::size_t n, std::size_t m, const U64* roots, const Radix3Roots& r3,
             const RootConstants c, unsigned threads) {
  const bool thirds = n != m;
  if (m < 4) {
    for (std::size_t t = 0; t < n / m; ++t) SmallInverse(x + t * m, m, roots, c);
    if (thirds) InverseRadix3(x, m, r3, c, Columns::Whole(m));
    return;
  }
  const std::size_t width = std::min(m, kNttCacheBlock);
  const Levels levels{VectorTransforms()};
  ForRanges(threads, n / width, 1, [&](std::size_t first, std::size_t last) {
    InverseBlocks(x, width, roots, c, first, last, levels);
  });
  const std::size_t group = ColumnGroup(n, width);
  ForRanges(threads, width, kColumnAlign, [&](std::size_t begin, std::size_t end) {
    ForColumnGroups(begin, end, width, group, [&](const Columns cols) {
      for (std::size_t t = 0; t < n / m; ++t) InverseTop(x + t * m, m, roots, c, cols, levels);
      if (thirds) levels.InverseThirds(x, m, r3, c, cols);
    });
  });
}

}  // namespace corvelanth::internal::ntt
