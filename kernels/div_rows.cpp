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

#if defined(__SIZEOF_INT128__) && !defined(CORVELANTH_PORTABLE_WIDE_MATH) && defined(__x86_64__)

namespace {

__extension__ typedef __int128 I128;
__extension__ typedef unsigned __int128 UI128;

// Columns the rows keep on the stack: dividends of at most this many words.
constexpr std::size_t kRowsMaxColumns = 128;

constexpr long double kBaseLd = static_cast<long double>(kWordBase);

// x as a long double for |x| < 2^126: both parts (x over 2^63, and its low
// 63 bits) convert exactly to the 64-bit significand, and the one sum
// rounds, to within 2^-64 of |x|.
[[gnu::always_inline]] inline long double ToLongDouble(I128 x) {
  const auto hi = static_cast<std::int64_t>(x >> 63);
  const auto lo =
      static_cast<std::int64_t>(static_cast<std::uint64_t>(x) & ~(std::uint64_t{1} << 63));
  return static_cast<long double>(hi) * 0x1p63L + static_cast<long double>(lo);
}

// x b + y modulo 2^128: exact whenever the sum lies within +-2^127,
// whatever the product alone.
[[gnu::always_inline]] inline I128 FoldColumn(I128 x, I128 y) {
  return static_cast<I128>(static_cast<UI128>(x) * kWordBase + static_cast<UI128>(y));
}

// Whether the x87 unit rounds to nearest at the 64-bit significand (its
// control word's precision bits 8-9 set, rounding bits 10-11 clear), as
// the estimates' bounds need: a host may have set double precision (the
// Windows x64 default) or another rounding, and then the rows defer.
inline bool ExtendedNearest() {
  std::uint16_t control;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  return (control & 0xf00) == 0x300;
}

// The integer nearest est, for |est| < 2^61: the x87 unit's store of an
// integer rounds by its control word, to nearest as ExtendedNearest has
// checked. One eight-byte integer store and its load on the estimates'
// chain, where a cast would switch the rounding mode and the sum with
// 3 2^62 would take an addition and a ten-byte store of the x87 format.
[[gnu::always_inline]] inline std::int64_t Nearest(long double est) {
  std::int64_t nearest;
  __asm__("fistpll %0" : "=m"(nearest) : "t"(est) : "st");
  return nearest;
}

// The estimate of R / (v b^j) for the remainder R = u b^(j+n-2) + sum c_i
// b^i, from u and the column c2 = c_(j+n-3) to its top 64 bits, over d =
// v / b^(n-2) to three words (its reciprocal). The columns below weigh
// less than 2^125 b^-1 in u b + c2 and c2's dropped low bits less than
// 2^64: over d >= 2^79 they add below 2^-14 to the estimate's error.
[[gnu::always_inline]] inline long double EstimateRow(I128 u, I128 c2, long double inverse) {
  const long double top = ToLongDouble(u) * kBaseLd +
                          static_cast<long double>(static_cast<std::int64_t>(c2 >> 64)) * 0x1p64L;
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
// columns the dividend's words before the first row. Row j takes q_j, the
// integer nearest the estimate e_j of x_j = R_j / (v b^j), subtracts q_j
// v_i from c_(j+i) for i < n (signed 64 x 64 -> 128 products), and folds
// the column c_(j+n-1), which no later row touches, into t = t b +
// c_(j+n-1).
//
// Bounds, for n <= kRowsMaxWords = 55 and a divisor's top word of at least
// kRowsMinTopWord = 2^20 (d = v / b^(n-2) >= 2^20 b): by induction |e_j -
// x_j| < 1/8, so R_j - q_j v b^j lies within +-5/8 v b^j, x_(j-1) within
// +-5b/8 and |q_j| < 5b/8 + 1 (x_(nq-1) = a / (v b^(nq-1)) < b / 2^20).
// Every column takes at most n products, so |c_i| < b + n (5b/8 + 1) b <
// 35 b^2 < 2^125; t b + c_(j+n-1) is R_j over b^(j+n-1) less the columns
// below, |.| < 5/8 b^2 + 2^66 < 2^121, and t is below 2^67 (so the folds,
// taken modulo 2^128, are exact). The estimate: u = t b + c1 exact, then
// u b + c2 in long double, c2 to its top 64 bits, each sum and product to
// within 2^-64 of its size: the sizes are T = x_j d (< 5/8 b d) and 2^126
// at most, which over d >= 2^79 make e_j's error below 2^-64 (5b/8) +
// 2^-14 + the dropped columns and c2's low bits (below 2^125 b^-1 + 2^64
// over d, 2^-14) + d's own rounding: below 1/8.
// After row 0 the final remainder R lies within +-5v/8, so the quotient
// sum q_j b^j is one too large or right: the estimate of R b / v, the same
// formula one row further down, tells which unless it is within 1 of 0,
// and then the columns are carried into words.
bool DivideWordsRowsQuotient(Word* q, const Word* a, std::size_t na, const Word* v, std::size_t n) {
  assert(na >= n && n >= 1 && v[n - 1] != 0);
  if (n < 4 || n > kRowsMaxWords || na > kRowsMaxColumns || v[n - 1] < kRowsMinTopWord ||
      !ExtendedNearest()) {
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
  // v's top two words as one value, for the fold of the next estimate.
  const UI128 top_two = static_cast<UI128>(v[n - 1]) * kWordBase + v[n - 2];
  I128 t = 0;
  std::int64_t qj = Nearest(EstimateRow(FoldColumn(t, c[na - 1]), c[na - 2], inverse));
  long double estimate = 0;
  for (std::size_t j = nq; j-- > 0;) {
    I128* row = c + j;
    digits[j] = qj;
    // The folds that do not wait for q_j: (t b + c_(j+n-1)) b + c_(j+n-2)
    // less q_j times v's top two words is the next estimate's u, exact
    // modulo 2^128 (below 2^121).
    const I128 folded = FoldColumn(t, row[n - 1]);
    const I128 both = FoldColumn(folded, row[n - 2]);
    const auto q128 = static_cast<I128>(qj);
    t = folded - q128 * static_cast<std::int64_t>(v[n - 1]);
    const auto u = static_cast<I128>(static_cast<UI128>(both) - static_cast<UI128>(q128) * top_two);
    row[n - 2] -= q128 * static_cast<std::int64_t>(v[n - 2]);
    const I128 c2 = row[n - 3] - q128 * static_cast<std::int64_t>(v[n - 3]);
    const I128 c3 = row[n - 4] - q128 * static_cast<std::int64_t>(v[n - 4]);
    row[n - 3] = c2;
    row[n - 4] = c3;
    // The next estimate beside the rest of the row (no dependence between
    // them). Column j+n-1 is in t and stays as it was.
    estimate = EstimateRow(u, c2, inverse);
    const std::int64_t next = Nearest(estimate);
    for (std::size_t i = 0; i + 4 < n; ++i) {
      row[i] -= q128 * static_cast<std::int64_t>(v[i]);
    }
    assert(next > -static_cast<std::int64_t>(kWordBase) &&
           next < static_cast<std::int64_t>(kWordBase));
    qj = next;
  }
  // R = t b^(n-1) + sum_(i < n-1) c_i b^i, in (-5v/8, 5v/8), and the last
  // estimate is that of R b / v: R is negative for one of -1 or less,
  // positive for 1 or more, and otherwise found by carrying the columns.
  int side = 0;
  if (estimate <= -1.0L) {
    side = -1;
  } else if (estimate < 1.0L) {
    side = RemainderSide(c, t, v, n);
  }
  assert(side <= 0);
  digits[0] += side;
  // The signed words carried: each in (-5b/8 - 2, 5b/8 + 2), one carry of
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

// Without a 128-bit integer type or the x87 long double the rows are left
// to the block division.
bool DivideWordsRowsQuotient(Word*, const Word*, std::size_t, const Word*, std::size_t) {
  return false;
}

#endif

}  // namespace corvelanth::internal
