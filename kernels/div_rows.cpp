// The quotient of a schoolbook division whose remainder is kept as signed
// 128-bit columns: each quotient word subtracts its row of products from the
// columns without splitting them into decimal words, and is estimated from
// the remainder's top columns in long double. The quotient's words come out
// signed and are carried once at the end.
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "kernels/div.h"
#include "kernels/wide.h"
#include "kernels/words.h"

namespace corvelanth::internal {

#if defined(__SIZEOF_INT128__) && !defined(CORVELANTH_PORTABLE_WIDE_MATH)

namespace {

__extension__ typedef __int128 I128;
__extension__ typedef unsigned __int128 UI128;

// Columns the rows keep on the stack: dividends of at most this many words.
constexpr std::size_t kRowsMaxColumns = 128;

constexpr long double kBaseLd = static_cast<long double>(kWordBase);

// x as a long double: both halves convert exactly (64-bit mantissa), and
// the one sum rounds, to within 2^-64 of |x|.
[[gnu::always_inline]] inline long double ToLongDouble(I128 x) {
  const auto hi = static_cast<std::int64_t>(static_cast<UI128>(x) >> 64);
  const auto lo = static_cast<std::uint64_t>(static_cast<UI128>(x));
  return static_cast<long double>(hi) * 0x1p64L + static_cast<long double>(lo);
}

// x b + y modulo 2^128: exact whenever the sum lies within +-2^127,
// whatever the product alone.
[[gnu::always_inline]] inline I128 FoldColumn(I128 x, I128 y) {
  return static_cast<I128>(static_cast<UI128>(x) * kWordBase + static_cast<UI128>(y));
}

// floor(est) for |est| < 2^62.
[[gnu::always_inline]] inline std::int64_t Floor(long double est) {
  auto q = static_cast<std::int64_t>(est);
  if (static_cast<long double>(q) > est) --q;
  return q;
}

// The estimate of R / (v b^j) for the remainder R = t b^(j+n) + sum c_i
// b^i: the top coefficient t and the columns c1 = c_(j+n-1), c2, c3 below
// it, over d = v / b^(n-2) to three words (its reciprocal).
[[gnu::always_inline]] inline long double EstimateRow(I128 t, I128 c1, I128 c2, I128 c3,
                                                      long double inverse) {
  const I128 u = FoldColumn(t, c1);  // below 2^121: exact
  const long double top = ToLongDouble(u) * kBaseLd + ToLongDouble(c2) + ToLongDouble(c3) / kBaseLd;
  return top * inverse;
}

// R = t b^(n-1) + sum_(i < n-1) c_i b^i compared with 0 and with v[0..n-1]:
// -1 when R < 0, 1 when R >= v, 0 otherwise, for |R| < 2 v. The columns
// carried into words (a floor division of each by b): the rare path.
int RemainderSide(const I128* c, I128 t, const Word* v, std::size_t n) {
  Word words[kRowsMaxColumns];
  const I128 base = kWordBase;
  I128 carry = 0;
  auto put = [&](I128 s, std::size_t i) {
    I128 hi = s / base, lo = s % base;
    if (lo < 0) {
      lo += base;
      --hi;
    }
    words[i] = static_cast<Word>(lo);
    carry = hi;
  };
  for (std::size_t i = 0; i + 1 < n; ++i) put(c[i] + carry, i);
  put(t + carry, n - 1);
  assert(carry >= -1 && carry <= 1);
  if (carry < 0) return -1;
  if (carry > 0) return 1;
  return CompareWords(words, v, n) >= 0 ? 1 : 0;
}

}  // namespace

// The remainder R_j before row j (from the top row j = nq - 1 down to 0) is
// t b^(j+n) + sum_(i < j+n) c_i b^i, b = 10^18, n = nb, with t = 0 and the
// columns the dividend's words before the first row. Row j takes q_j =
// floor(e_j) for the estimate e_j of x_j = R_j / (v b^j), subtracts q_j v_i
// from c_(j+i) for i < n (signed 64 x 64 -> 128 products), and folds the
// column c_(j+n-1), which no later row touches, into t = t b + c_(j+n-1).
//
// Bounds, for n <= kRowsMaxWords = 55 and a divisor's top word of at least
// kRowsMinTopWord = 2^20 (d = v / b^(n-2) >= 2^20 b): by induction |e_j -
// x_j| < 1/8, so R_j - q_j v b^j lies in [-v b^j / 8, 9 v b^j / 8), x_(j-1)
// in [-b/8, 9b/8) and |q_j| < 9b/8 + 1 (x_(nq-1) = a / (v b^(nq-1)) < b).
// Every column takes at most n products, so |c_i| < b + n (9b/8 + 1) b <
// 62 b^2 < 2^126; t b + c_(j+n-1) is R_j over b^(j+n-1) less the columns
// below, |.| < 9/8 b^2 + 2^67 < 2^121, and t is below 2^68 (so the folds,
// taken modulo 2^128, are exact). The estimate: u = t b + c1 exact, then
// u b + c2 + c3 / b in long double, each sum and product to within 2^-64 of
// its size: the sizes are T = x_j d (< 9/8 b d) and 2^128 at most, which
// over d >= 2^80 make e_j's error below 2^-64 (9b/8) + 2^-13 + the dropped
// columns (below 2^126 b^-3 over d) + d's own rounding: below 1/8.
// After row 0 the final remainder R lies in [-v/8, 9v/8), so the quotient
// sum q_j b^j is off by at most one: the estimate of R b / v, the same
// formula one row further down, settles which side R falls on unless it is
// within 1 of 0 or of b, and then the columns are carried into words.
bool DivideWordsRowsQuotient(Word* q, const Word* a, std::size_t na, const Word* v, std::size_t n) {
  assert(na >= n && n >= 1 && v[n - 1] != 0);
  if (n < 4 || n > kRowsMaxWords || na > kRowsMaxColumns || v[n - 1] < kRowsMinTopWord) {
    return false;
  }
  const std::size_t nq = na - n + 1;
  I128 c[kRowsMaxColumns];
  for (std::size_t i = 0; i < na; ++i) c[i] = static_cast<I128>(a[i]);
  std::int64_t digits[kRowsMaxColumns];
  const long double d = static_cast<long double>(v[n - 1]) * kBaseLd +
                        static_cast<long double>(v[n - 2]) +
                        static_cast<long double>(v[n - 3]) / kBaseLd;
  const long double inverse = 1.0L / d;
  I128 t = 0;
  for (std::size_t j = nq; j-- > 0;) {
    I128* row = c + j;
    const std::int64_t qj = Floor(EstimateRow(t, row[n - 1], row[n - 2], row[n - 3], inverse));
    assert(qj > -static_cast<std::int64_t>(kWordBase) &&
           qj < 2 * static_cast<std::int64_t>(kWordBase));
    digits[j] = qj;
    for (std::size_t i = 0; i < n; ++i) {
      row[i] -= static_cast<I128>(qj) * static_cast<std::int64_t>(v[i]);
    }
    t = FoldColumn(t, row[n - 1]);
  }
  // R = t b^(n-1) + sum_(i < n-1) c_i b^i; its estimate times b / v.
  const long double last = EstimateRow(t, c[n - 2], c[n - 3], c[n - 4], inverse);
  int side = 0;
  if (!(last >= 1.0L && last <= kBaseLd - 1.0L)) side = RemainderSide(c, t, v, n);
  digits[0] += side;
  // The signed words carried: each in [-b/8 - 3, 9b/8 + 3), one carry of
  // -1, 0 or 1 to the next.
  const auto base = static_cast<std::int64_t>(kWordBase);
  std::int64_t carry = 0;
  for (std::size_t j = 0; j < nq; ++j) {
    std::int64_t s = digits[j] + carry;
    carry = 0;
    if (s < 0) {
      s += base;
      carry = -1;
    } else if (s >= base) {
      s -= base;
      carry = 1;
    }
    assert(s >= 0 && s < base);
    q[j] = static_cast<Word>(s);
  }
  assert(carry == 0);
  return true;
}

#else

// Without a 128-bit integer type the rows are left to the block division.
bool DivideWordsRowsQuotient(Word*, const Word*, std::size_t, const Word*, std::size_t) {
  return false;
}

#endif

}  // namespace corvelanth::internal
