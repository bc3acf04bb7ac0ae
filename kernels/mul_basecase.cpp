// The schoolbook product of decimal words, by columns (their sums formed by
// rows or column by column), and the column sums and carrying that
// Karatsuba on column sums shares.
#include <algorithm>
#include <cassert>
#include <utility>

#include "kernels/column_split.h"
#include "kernels/mul.h"
#include "kernels/mul_avx512.h"
#include "kernels/scratch.h"
#include "kernels/thresholds.h"
#include "kernels/wide.h"
#include "kernels/words.h"

namespace corvelanth::internal {
namespace {

// A column of kColumnRows products below 10^36 stays below 2^128.
static_assert(kColumnRows * 1e36 < 340.28e36, "column sums must stay below 2^128");

// The split and carry of columns c[first..end-1], two at a time, so that
// the chains of products of their splits run side by side.
template <bool kShort>
inline void CarryColumnRun(Word* r, const U128* c, std::size_t first, std::size_t end,
                           ColumnCarry& carry) {
  std::size_t k = first;
  for (; k + 2 <= end; k += 2) {
    const ColumnWords w0 = SplitColumn<kShort>(c[k]);
    const ColumnWords w1 = SplitColumn<kShort>(c[k + 1]);
    r[k] = carry.Next(w0);
    r[k + 1] = carry.Next(w1);
  }
  if (k < end) r[k] = carry.Next(SplitColumn<kShort>(c[k]));
}

// The split and carry of MulColumns for column sums computed beforehand.
// Column k of na x nb words (na >= nb) has min(k + 1, nb, na + nb - 1 - k)
// products: the first and last kShortColumn columns are short, and with
// more than kShortColumn words of b all those between them long, so that
// the three runs need no test of a column's length. `vector`: the value of
// VectorColumnSums, read once by the caller for the sums and the carry.
inline void CarryColumnsInto(Word* r, const U128* c, std::size_t na, std::size_t nb,
                             [[maybe_unused]] bool vector) {
  assert(na >= nb && nb >= 1);
  const std::size_t count = na + nb - 1;
#if defined(CORVELANTH_KERNELS_IFMA)
  if (vector) {
    CarryColumnsIfma(r, c, count);
    return;
  }
#endif
  ColumnCarry carry;
  std::size_t k = 0;
  if (nb > kShortColumn) {
    CarryColumnRun<true>(r, c, 0, kShortColumn, carry);
    CarryColumnRun<false>(r, c, kShortColumn, count - kShortColumn, carry);
    k = count - kShortColumn;
  }
  CarryColumnRun<true>(r, c, k, count, carry);
  r[count] = carry.Top();
}

// The sum of a[i] b[k - i] for first <= i <= end, modulo 2^128. Two sums, of
// the even and of the odd products, so that each addition waits for the one
// before it only every other product.
inline U128 ColumnSum(const Word* a, const Word* b, std::size_t k, std::size_t first,
                      std::size_t end) {
  U128 s = 0, odd = 0;
  std::size_t i = first;
  for (; i < end; i += 2) {
    s += MulWide(a[i], b[k - i]);
    odd += MulWide(a[i + 1], b[k - i - 1]);
  }
  if (i == end) s += MulWide(a[i], b[k - i]);
  return s + odd;
}

// c[0..na+nb-2] = the column sums of a * b modulo 2^128 for any words, na
// >= nb >= 1, by rows of b (operand scanning) four at a time: each column
// c[i + j] takes the four products b[i + r] a[j - r], r = 0 to 3, in one
// read and write, then two rows left together (BM_WordProduct<MulWords>
// 56 words, pieces of 14, 0.93 of the time of taking them one at a time),
// then one. Every row runs the whole length of a, so that the loops'
// lengths, unlike those of the columns, are the same from row to row and
// their ends predicted; the four words of b stay in registers.
void ConvolveRows(U128* c, const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  assert(na >= nb && nb >= 1);
  std::fill(c, c + na + nb - 1, U128{0});
  std::size_t i = 0;
  // A block of four rows has nb >= 4, so na >= 4: the first three and the
  // last three columns of the block lack some of the four products.
  for (; i + 4 <= nb; i += 4) {
    const Word b0 = b[i], b1 = b[i + 1], b2 = b[i + 2], b3 = b[i + 3];
    U128* row = c + i;
    row[0] += MulWide(b0, a[0]);
    row[1] += MulWide(b0, a[1]) + MulWide(b1, a[0]);
    row[2] += MulWide(b0, a[2]) + MulWide(b1, a[1]) + MulWide(b2, a[0]);
    for (std::size_t j = 3; j < na; ++j) {
      const U128 low = MulWide(b0, a[j]) + MulWide(b1, a[j - 1]);
      const U128 high = MulWide(b2, a[j - 2]) + MulWide(b3, a[j - 3]);
      row[j] += low + high;
    }
    row[na] += MulWide(b1, a[na - 1]) + MulWide(b2, a[na - 2]) + MulWide(b3, a[na - 3]);
    row[na + 1] += MulWide(b2, a[na - 1]) + MulWide(b3, a[na - 2]);
    row[na + 2] += MulWide(b3, a[na - 1]);
  }
  // Two rows left (or three) take one read and write of each column for
  // both.
  if (i + 2 <= nb) {
    const Word b0 = b[i], b1 = b[i + 1];
    U128* row = c + i;
    row[0] += MulWide(b0, a[0]);
    for (std::size_t j = 1; j < na; ++j) row[j] += MulWide(b0, a[j]) + MulWide(b1, a[j - 1]);
    row[na] += MulWide(b1, a[na - 1]);
    i += 2;
  }
  for (; i < nb; ++i) {
    const Word bi = b[i];
    U128* row = c + i;
    for (std::size_t j = 0; j < na; ++j) row[j] += MulWide(bi, a[j]);
  }
}

// The column sum of a * a for column k of an n-word square, the products of
// a[first..end] by a[k - first..k - end]: each product a[i] a[k - i] with
// i < k - i twice, by one product doubled, and the middle one a[k/2]^2 once.
// The sum is that of ColumnSum with b = a, so its splits are the same.
inline U128 SquareColumnSum(const Word* a, std::size_t k, std::size_t first) {
  U128 s = k == 0 ? U128{0} : ColumnSum(a, a, k, first, (k - 1) / 2);
  s += s;
  if (k % 2 == 0) s += MulWide(a[k / 2], a[k / 2]);
  return s;
}

// Squares of fewer words than this sum each column in turn (SquareColumnSum):
// 1 and 2 words take 2.3 and 1.2 times as long by rows, 3 words as long.
constexpr std::size_t kSquareRowsMinWords = 4;
static_assert(kSquareRowsMinWords <= kShortColumn, "the short squares' columns are short");

// c[0..2n-2] = the column sums of a * a modulo 2^128 for any words a[0..n-1],
// n >= 1: the products a[i] a[j], i < j, by rows two at a time (rows i and
// i + 1 into the columns from 2i + 3 on in one read and write each, the
// three products at their ends on their own), doubled, and the squares
// a[i]^2 added at 2i.
void ConvolveSquareRows(U128* c, const Word* a, std::size_t n) {
  assert(n >= 1);
  std::fill(c, c + 2 * n - 1, U128{0});
  for (std::size_t i = 0; i + 1 < n; i += 2) {
    const Word x0 = a[i], x1 = a[i + 1];
    c[2 * i + 1] += MulWide(x0, x1);
    if (i + 2 >= n) break;
    c[2 * i + 2] += MulWide(x0, a[i + 2]);
    for (std::size_t j = i + 3; j < n; ++j) c[i + j] += MulWide(x0, a[j]) + MulWide(x1, a[j - 1]);
    c[i + n] += MulWide(x1, a[n - 1]);
  }
  for (std::size_t k = 0; k < n; ++k) {
    c[2 * k] += c[2 * k] + MulWide(a[k], a[k]);
    if (k + 1 < n) c[2 * k + 1] += c[2 * k + 1];
  }
}

#if defined(CORVELANTH_KERNELS_IFMA)
static_assert(kIfmaMaxWords >= kColumnRows, "the vector column sums take every strip");
#endif

// c = the column sums of a * b (na >= nb >= 1) as ConvolveRows, by the
// vector form where it runs (`vector`, up to kIfmaMaxWords words), else by
// rows.
inline void ConvolveProduct(U128* c, const Word* a, std::size_t na, const Word* b, std::size_t nb,
                            [[maybe_unused]] bool vector) {
#if defined(CORVELANTH_KERNELS_IFMA)
  if (na <= kIfmaMaxWords && vector) {
    ConvolveIfma(c, a, na, b, nb);
    return;
  }
#endif
  ConvolveRows(c, a, na, b, nb);
}

// c = the column sums of a * a (n >= 1) as ConvolveSquareRows, by the
// vector form where it runs (`vector`).
inline void ConvolveSquare(U128* c, const Word* a, std::size_t n, [[maybe_unused]] bool vector) {
#if defined(CORVELANTH_KERNELS_IFMA)
  if (n <= kIfmaMaxWords && vector) {
    ConvolveSquareIfma(c, a, n);
    return;
  }
#endif
  ConvolveSquareRows(c, a, n);
}

// r[0..na+nb-1] = a[0..na-1] * b[0..nb-1] for kColumnRows >= na >= nb >= 1
// by ConvolveProduct and CarryColumnsInto; SquareRows r[0..2n-1] =
// a[0..n-1]^2 for 1 <= n <= kColumnRows by ConvolveSquare. Apart from their callers,
// so that the column sums' 10 KiB of stack do not weigh on the short
// products, which go by columns (1 x 1 words 1.3 times as long with them in
// the caller's frame).
[[gnu::noinline]] void MulRows(Word* r, const Word* a, std::size_t na, const Word* b,
                               std::size_t nb) {
  U128 columns[2 * kColumnRows];
  const bool vector = VectorColumnSums();
  ConvolveProduct(columns, a, na, b, nb, vector);
  CarryColumnsInto(r, columns, na, nb, vector);
}
[[gnu::noinline]] void SquareRows(Word* r, const Word* a, std::size_t n) {
  U128 columns[2 * kColumnRows];
  const bool vector = VectorColumnSums();
  ConvolveSquare(columns, a, n, vector);
  CarryColumnsInto(r, columns, n, n, vector);
}

// r[0..na+nb-1] = a[0..na-1] * b[0..nb-1] for na >= nb, 1 <= nb <=
// kColumnRows, by columns.
//
// Column k, the sum of a[i] b[k - i], is added up in 128 bits and split into
// three words independently of the other columns: its low word stays at k,
// the next word goes to k + 1 and the rest (below 2^10) to k + 2. Only the
// small carry (0 to 3) of the word sums, each below 3 10^18 + 2^10, runs
// from column to column, so the splits of successive columns overlap. Up
// to kColumnRows words of a the sums are formed first, by rows
// (ConvolveRows, a tenth faster: BM_WordProduct<MulSchoolbook> 0.89 of the
// time at 16 words, 0.91 at 56, 0.90 at 128), and split after; beyond, each
// column is summed (product scanning) and split in turn, as for fewer than
// four words of b, where the rows would take one at a time (1 x 1 words
// 2.3 times as long by rows, 2 x 2 1.4 times).
void MulColumns(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  assert(na >= nb && nb >= 1 && nb <= kColumnRows);
  if (na <= kColumnRows && nb >= 4) {
    MulRows(r, a, na, b, nb);
    return;
  }
  const std::size_t last = na + nb - 2;  // the last column with products
  ColumnCarry carry;
  for (std::size_t k = 0; k <= last; ++k) {
    const std::size_t first = k < nb ? 0 : k - (nb - 1);
    const std::size_t end = std::min(k, na - 1);
    r[k] = carry.Next(SplitColumn(ColumnSum(a, b, k, first, end), end - first < kShortColumn));
  }
  r[last + 1] = carry.Top();
}

// r[0..2n-1] = a[0..n-1]^2 for 1 <= n <= kColumnRows, as MulColumns(r, a,
// n, a, n) but with half its products (ConvolveSquareRows). By rows, two at
// a time, 0.80 of the time of summing each column in turn at 16 words, 0.83
// at 56, 0.90 at 128 (BM_WordSquare<MulSchoolbook>).
void SquareColumns(Word* r, const Word* a, std::size_t n) {
  assert(n >= 1 && n <= kColumnRows);
  if (n >= kSquareRowsMinWords) {
    SquareRows(r, a, n);
    return;
  }
  const std::size_t last = 2 * n - 2;
  ColumnCarry carry;
  for (std::size_t k = 0; k <= last; ++k) {
    r[k] = carry.Next(SplitColumn<true>(SquareColumnSum(a, k, k < n ? 0 : k - (n - 1))));
  }
  r[last + 1] = carry.Top();
}

}  // namespace

// Long multiplication by columns (MulColumns; SquareColumns when a and b
// are the same words), for a shorter operand of more than kColumnRows words
// in strips of kColumnRows of its words, each strip's product added into r
// at its place.
void MulSchoolbook(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  assert(na >= 1 && nb >= 1);
  if (na < nb) {
    std::swap(a, b);
    std::swap(na, nb);
  }
  if (a == b && na == nb && nb <= kColumnRows) {
    SquareColumns(r, a, na);
    return;
  }
  if (nb <= kColumnRows) {
    MulColumns(r, a, na, b, nb);
    return;
  }
  MulColumns(r, a, na, b, kColumnRows);
  std::fill(r + na + kColumnRows, r + na + nb, Word{0});
  WordBuffer<1> strip(na + kColumnRows);
  for (std::size_t j = kColumnRows; j < nb; j += kColumnRows) {
    const std::size_t len = std::min(kColumnRows, nb - j);
    MulColumns(strip.data(), a, na, b + j, len);
    const Word carry = AddWords(r + j, r + j, na + nb - j, strip.data(), na + len);
    assert(carry == 0);
    (void)carry;
  }
}

// By ConvolveSquare for a square (SquareColumnSum for a short one), else by
// ConvolveProduct: the vector column sums where they run, else by rows.
void ConvolveWords(U128* c, const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  assert(na >= nb && nb >= 1);
  if (a == b && na == nb) {
    if (na >= kSquareRowsMinWords) {
      ConvolveSquare(c, a, na, VectorColumnSums());
    } else {
      for (std::size_t k = 0; k <= 2 * na - 2; ++k)
        c[k] = SquareColumnSum(a, k, k < na ? 0 : k - (na - 1));
    }
    return;
  }
  ConvolveProduct(c, a, na, b, nb, VectorColumnSums());
}

void CarryColumns(Word* r, const U128* c, std::size_t na, std::size_t nb) {
  assert(na >= nb && nb >= 1 && nb <= kColumnRows);
  CarryColumnsInto(r, c, na, nb, VectorColumnSums());
}

}  // namespace corvelanth::internal
