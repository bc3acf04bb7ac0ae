// The split of a column sum of word products (below 2^128) into the three
// words it puts into its own column and the two above, without dividing:
// the products' long multiplication (kernels/mul_basecase.cpp) and the
// block division's subtraction of its products (kernels/div_block.cpp)
// share it.
#ifndef CORVELANTH_KERNELS_COLUMN_SPLIT_H_
#define CORVELANTH_KERNELS_COLUMN_SPLIT_H_

#include <cassert>

#include "kernels/thresholds.h"
#include "kernels/wide.h"
#include "kernels/words.h"

namespace corvelanth::internal {

static_assert(static_cast<double>(kShortColumn) * 1e36 < 1e18 * 18446744073709551616.0 * 0.999);

// 2^60 / 10^18 = 1 + (kSixtyReciprocal + (kSixtyNext + g) / 2^64) / 2^64
// for some 0 <= g < 1: the reciprocal to two words.
struct SixtyReciprocalWords {
  Word first;
  Word next;
};
constexpr SixtyReciprocalWords SixtyReciprocal() {
  Word rem = 0;
  const Word first = kWordBaseDivisor.DivRem(MakeU128((Word{1} << 60) - kWordBase, 0), &rem);
  const Word next = kWordBaseDivisor.DivRem(MakeU128(rem, 0), &rem);
  return {first, next};
}
inline constexpr Word kSixtyReciprocal = SixtyReciprocal().first;
inline constexpr Word kSixtyNext = SixtyReciprocal().next;

// kHighReciprocal = floor(2^143 / 10^36) = floor(2^107 / 5^36), so that
// floor((Hi(s) >> 24) kHighReciprocal / 2^55) is floor(s / 10^36) or one
// less for any s below 2^128: the truncations lose less than 2^88 / 10^36 +
// 2^64 / 2^79 < 10^-4 of a unit. One multiplication of words, the product
// below 2^40 2^24.
inline constexpr Word kHighReciprocal = 11150372;

// x m modulo 2^128 for a word m.
constexpr U128 MulByWord(U128 x, Word m) { return MulWide(Lo(x), m) + MakeU128(Hi(x) * m, 0); }
inline constexpr U128 kFivePow36 = MulWide(3814697265625u, 3814697265625u);  // 5^18 squared
static_assert(!(MulByWord(kFivePow36, kHighReciprocal) > MakeU128(Word{1} << 43, 0)) &&
              MakeU128(Word{1} << 43, 0) < MulByWord(kFivePow36, kHighReciprocal + 1));

// The three words of a column sum: s = (high 10^18 + mid) 10^18 + low.
struct ColumnWords {
  Word low;   // below 10^18
  Word mid;   // below 2 10^18
  Word high;  // below kColumnRows
};

// The words of a column sum s below 2^128 (kColumnRows products), with
// high at most one short and mid making up for it. Short (kShort) is the
// sum of a column of at most kShortColumn products, below 10^18 2^64, whose
// quotient by 10^18 fits a word. The choice is the column's place, not its
// value, so that it follows a pattern the branch predictor learns.
//
// The quotient q = floor(s / 10^18), below 2^68, is estimated from x =
// floor(s / 2^60) = xh 2^64 + xl as x + xh kSixtyReciprocal + floor(xl
// kSixtyReciprocal / 2^64) + floor(xh kSixtyNext / 2^64) (the last as a
// product of words, xh below 16; xh is 0 when short): at most q, and less
// than 5 short (4 when short: one for each truncation, 1.16 for s's low 60
// bits), so that the remainder s - q 10^18, below 5 10^18, fits a word.
// Only q modulo 2^64 is needed: the remainder, the low word, and mid = q -
// high 10^18, below 2 10^18, fit words. high is estimated from Hi(s) alone
// (kHighReciprocal), beside the quotient rather than after it. One 64 x 64
// -> 128 product and six of words (four when short) where dividing by
// 10^36 and then by 10^18 took five products, each split on its own.
template <bool kShort>
[[gnu::always_inline]] inline ColumnWords SplitColumn(U128 s) {
  const Word sh = Hi(s), sl = Lo(s);
  assert(!kShort || sh < kWordBase);
  const Word xl = (sh << 4) | (sl >> 60);
  Word q = xl + MulHigh(xl, kSixtyReciprocal);
  if constexpr (!kShort) {
    const Word xh = sh >> 60;
    q += xh * kSixtyReciprocal + ((xh * (kSixtyNext >> 4)) >> 60);
  }
  const Word r = sl - q * kWordBase;
  Word c = static_cast<Word>(r >= kWordBase) + static_cast<Word>(r >= 2 * kWordBase) +
           static_cast<Word>(r >= 3 * kWordBase);
  if constexpr (!kShort) c += static_cast<Word>(r >= 4 * kWordBase);
  q += c;
  const Word high = ((sh >> 24) * kHighReciprocal) >> 55;
  return {r - c * kWordBase, q - high * kWordBase, high};
}
[[gnu::always_inline]] inline ColumnWords SplitColumn(U128 s, bool short_column) {
  return short_column ? SplitColumn<true>(s) : SplitColumn<false>(s);
}

// The words of successive column sums, from the lowest column: each sum is
// split into three words (SplitColumn), its low word stays in its column,
// the next goes to the column above and the rest to the one above that,
// and the small carry (0 to 3) of the word sums, each below 3 10^18 + 2^10
// (a low word, a mid word below 2 10^18, a high word below kColumnRows and
// the carry; the block division's columns keep to that too), runs from
// column to column.
class ColumnCarry {
 public:
  // The word of the next column, given its three words.
  [[gnu::always_inline]] Word Next(const ColumnWords& w) {
    const Word v = w.low + next_ + carry_;
    carry_ = static_cast<Word>(v >= kWordBase) + static_cast<Word>(v >= 2 * kWordBase) +
             static_cast<Word>(v >= 3 * kWordBase);
    next_ = w.mid + pending_;
    pending_ = w.high;
    return v - carry_ * kWordBase;
  }
  // The word above the last column; nothing may reach beyond it.
  Word Top() const {
    assert(pending_ == 0 && next_ + carry_ < kWordBase);
    return next_ + carry_;
  }

 private:
  Word next_ = 0;     // the words of earlier columns that go to the next column
  Word pending_ = 0;  // the rest of the last column, for the one after next
  Word carry_ = 0;
};

}  // namespace corvelanth::internal

#endif  // CORVELANTH_KERNELS_COLUMN_SPLIT_H_
