// Karatsuba multiplication of decimal words, on words and, for operands of
// up to kColumnRows words, on column sums.
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <utility>

#include "kernels/mul.h"
#include "kernels/mul_avx512.h"
#include "kernels/scratch.h"
#include "kernels/thresholds.h"
#include "kernels/wide.h"
#include "kernels/words.h"

namespace corvelanth::internal {
namespace {

// Words of scratch KaratsubaStep needs for a longer operand of n words: none
// up to kColumnRows words (ColumnKaratsuba has its own on the stack).
std::size_t ScratchWords(std::size_t n) {
  if (n < kKaratsubaWords || n <= kColumnRows) return 0;
  std::size_t h = (n + 1) / 2;
  return std::max(6 * h + 1, 4 * h + ScratchWords(h)) + 2 * h;
}

// out[0..nx-1] = |x - y| for x of nx words and y of ny <= nx words; true
// when x < y.
bool AbsDifference(Word* out, const Word* x, std::size_t nx, const Word* y, std::size_t ny) {
  assert(nx >= ny);
  bool x_smaller = false;
  if (SignificantWords(x + ny, nx - ny) == 0) x_smaller = CompareWords(x, y, ny) < 0;
  if (x_smaller) {
    // y < x can only hold within the ny low words; the high words of out are 0.
    SubWords(out, y, ny, x, ny);
    std::fill(out + ny, out + nx, Word{0});
  } else {
    SubWords(out, x, nx, y, ny);
  }
  return x_smaller;
}

// t[0..n-1] = z0 + z2 - z1 (subtract) or z0 + z2 + z1, for z0 and z1 of n
// words and z2 of nz2 <= n; returns the word above (the sum is not
// negative). One pass, the carry running from -1 to 2.
Word MiddleTerm(Word* t, const Word* z0, const Word* z2, std::size_t nz2, const Word* z1,
                std::size_t n, bool subtract) {
  assert(nz2 <= n);
  constexpr std::int64_t kBase = static_cast<std::int64_t>(kWordBase);
  const std::int64_t sign = subtract ? -1 : 1;
  std::int64_t carry = 0;
  for (std::size_t i = 0; i < n; ++i) {
    std::int64_t v = static_cast<std::int64_t>(z0[i]) + sign * static_cast<std::int64_t>(z1[i]) +
                     carry + (i < nz2 ? static_cast<std::int64_t>(z2[i]) : 0);
    carry = static_cast<std::int64_t>(v >= kBase) + static_cast<std::int64_t>(v >= 2 * kBase) -
            static_cast<std::int64_t>(v < 0);
    t[i] = static_cast<Word>(v - carry * kBase);
  }
  assert(carry >= 0);
  return static_cast<Word>(carry);
}

void KaratsubaStep(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb,
                   Word* scratch);

// x[0..n-1] += y[0..n-1] (kSubtract false) or -= (true) modulo 2^128: four
// sums a step where the column sums take the vector form (BM_WordProduct<
// MulWords> 556 words, the scalar loops a tenth of the time).
template <bool kSubtract>
inline void CombineColumns(U128* x, const U128* y, std::size_t n) {
#if defined(CORVELANTH_KERNELS_IFMA)
  if (VectorColumnSums()) {
    if constexpr (kSubtract) {
      SubColumnsIfma(x, y, n);
    } else {
      AddColumnsIfma(x, y, n);
    }
    return;
  }
#endif
  for (std::size_t k = 0; k < n; ++k) {
    if constexpr (kSubtract) {
      x[k] -= y[k];
    } else {
      x[k] += y[k];
    }
  }
}

// Karatsuba on column sums: the products of kColumnRows words or fewer are
// formed as their column sums modulo 2^128 and split into words once, by
// CarryColumns. The middle product is (a0 + a1)(b0 + b1) - z0 - z2, whose
// words, sums of up to 2^level words, stay below 2^64 for level <=
// kColumnLevels; exact, since the columns of the product are below 2^128
// and all else is addition, subtraction and multiplication modulo 2^128.
constexpr unsigned kColumnLevels = 4;
static_assert((Word{1} << kColumnLevels) * (kWordBase - 1) <= ~Word{0});

// U128 and words of scratch ConvolveKaratsuba needs for a longer operand of
// at most n words: 2h - 1 of each per level (the middle product's columns,
// the two sums) or 2 nb - 1 for a piece, h = ceil(n / 2).
constexpr std::size_t kColumnScratch = 4 * kColumnRows;

// c[0..na+nb-2] = the column sums of a * b modulo 2^128 for na >= nb >= 1,
// words below 2^level 10^18. Three half products with a = a1 B^h + a0 and b
// = b1 B^h + b0 as in KaratsubaStep, an operand shorter than h in pieces,
// and column by column below kKaratsubaWords words or kColumnLevels levels.
// A square (a and b the same words) by squares.
void ConvolveKaratsuba(U128* c, const Word* a, std::size_t na, const Word* b, std::size_t nb,
                       unsigned level, U128* scratch, Word* sums) {
  assert(na >= nb && nb >= 1 && level <= kColumnLevels);
  if (nb < KaratsubaWords(a, na, b, nb) || level == kColumnLevels) {
    ConvolveWords(c, a, na, b, nb);
    return;
  }
  const std::size_t h = (na + 1) / 2;
  if (nb <= h) {
    ConvolveKaratsuba(c, a, nb, b, nb, level, scratch, sums);
    std::fill(c + 2 * nb - 1, c + na + nb - 1, U128{0});
    U128* piece = scratch;  // 2 nb - 1
    for (std::size_t i = nb; i < na; i += nb) {
      const std::size_t len = std::min(nb, na - i);
      ConvolveKaratsuba(piece, b, nb, a + i, len, level, scratch + 2 * nb, sums);
      CombineColumns<false>(c + i, piece, nb + len - 1);
    }
    return;
  }
  const std::size_t na1 = na - h, nb1 = nb - h;
  ConvolveKaratsuba(c, a, h, b, h, level, scratch, sums);
  c[2 * h - 1] = 0;
  ConvolveKaratsuba(c + 2 * h, a + h, na1, b + h, nb1, level, scratch, sums);
  // A square's middle product is the square of its sum.
  const bool square = a == b && na == nb;
  Word* sa = sums;
  Word* sb = square ? sa : sums + h;
  for (std::size_t i = 0; i < h; ++i) sa[i] = a[i] + (i < na1 ? a[h + i] : 0);
  if (!square) {
    for (std::size_t i = 0; i < h; ++i) sb[i] = b[i] + (i < nb1 ? b[h + i] : 0);
  }
  U128* z1 = scratch;  // 2h - 1
  ConvolveKaratsuba(z1, sa, h, sb, h, level + 1, scratch + 2 * h, sums + 2 * h);
  CombineColumns<true>(z1, c, 2 * h - 1);
  CombineColumns<true>(z1, c + 2 * h, na1 + nb1 - 1);
  CombineColumns<false>(c + h, z1, 2 * h - 1);
}

// r = a * b for kColumnRows >= na >= nb by ConvolveKaratsuba.
void ColumnKaratsuba(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  assert(na >= nb && na <= kColumnRows);
  U128 columns[2 * kColumnRows];
  U128 scratch[kColumnScratch];
  Word sums[kColumnScratch];
  ConvolveKaratsuba(columns, a, na, b, nb, 0, scratch, sums);
  CarryColumns(r, columns, na, nb);
}

// r = a * b for na > nb, with a cut into pieces of nb words: each piece times
// b is added into r at its place.
void ChunkedProduct(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb,
                    Word* scratch) {
  Word* piece = scratch;  // 2 nb words
  Word* rest = scratch + 2 * nb;
  KaratsubaStep(r, a, nb, b, nb, rest);
  std::fill(r + 2 * nb, r + na + nb, Word{0});
  for (std::size_t i = nb; i < na; i += nb) {
    std::size_t len = std::min(nb, na - i);
    KaratsubaStep(piece, b, nb, a + i, len, rest);
    Word carry = AddWords(r + i, r + i, na + nb - i, piece, nb + len);
    assert(carry == 0);
    (void)carry;
  }
}

// r[0..na+nb-1] = a * b for na >= nb.
//
// With a = a1 B^h + a0 and b = b1 B^h + b0 (h the upper half of na), the
// product is z2 B^2h + (z0 + z2 - (a0 - a1)(b0 - b1)) B^h + z0, z0 = a0 b0,
// z2 = a1 b1: three products of half the size. The differences keep the
// middle product within h words; their signs decide whether it is added or
// subtracted. An operand shorter than h goes by pieces instead. A square
// (a and b the same words) stays one: its three products are squares.
void KaratsubaStep(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb,
                   Word* scratch) {
  assert(na >= nb && nb >= 1);
  if (nb < KaratsubaWords(a, na, b, nb)) {
    MulSchoolbook(r, a, na, b, nb);
    return;
  }
  if (Toom3Preferred(a, na, b, nb)) {
    MulToom3(r, a, na, b, nb);
    return;
  }
  if (na <= kColumnRows) {
    ColumnKaratsuba(r, a, na, b, nb);
    return;
  }
  const std::size_t h = (na + 1) / 2;
  if (nb <= h) {
    ChunkedProduct(r, a, na, b, nb, scratch);
    return;
  }
  const Word* a0 = a;
  const Word* a1 = a + h;
  const Word* b0 = b;
  const Word* b1 = b + h;
  const std::size_t na1 = na - h;
  const std::size_t nb1 = nb - h;
  KaratsubaStep(r, a0, h, b0, h, scratch);
  KaratsubaStep(r + 2 * h, a1, na1, b1, nb1, scratch);

  Word* da = scratch;
  Word* db = scratch + h;
  Word* z1 = scratch + 2 * h;
  Word* middle = scratch + 4 * h;  // 2h + 1 words, used after z1's product
  // A square's middle product is the square of the difference.
  const bool square = a == b && na == nb;
  const bool a_negative = AbsDifference(da, a0, h, a1, na1);
  const bool b_negative = square ? a_negative : AbsDifference(db, b0, h, b1, nb1);
  KaratsubaStep(z1, da, h, square ? da : db, h, scratch + 4 * h);

  middle[2 * h] = MiddleTerm(middle, r, r + 2 * h, na1 + nb1, z1, 2 * h, a_negative == b_negative);
  // The middle term fits what is left of r above h; a top word beyond it is 0.
  std::size_t room = na + nb - h;
  std::size_t len = std::min(room, 2 * h + 1);
  assert(SignificantWords(middle + len, 2 * h + 1 - len) == 0);
  Word carry = AddWords(r + h, r + h, room, middle, len);
  assert(carry == 0);
  (void)carry;
}

}  // namespace

void MulKaratsuba(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  assert(na >= 1 && nb >= 1);
  if (na < nb) {
    std::swap(a, b);
    std::swap(na, nb);
  }
  WordBuffer<1024> scratch(ScratchWords(na) + 2 * nb + ScratchWords(nb) + 1);
  KaratsubaStep(r, a, na, b, nb, scratch.data());
}

}  // namespace corvelanth::internal
