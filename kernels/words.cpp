// Decimal words: conversion from and to digit runs, addition, subtraction,
// operations with one word, the schoolbook product and the size dispatch of
// MulWords.
#include "kernels/words.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <utility>

namespace corvelanth::internal {
namespace {

constexpr Word kPow10[19] = {1,
                             10,
                             100,
                             1000,
                             10000,
                             100000,
                             1000000,
                             10000000,
                             100000000,
                             1000000000,
                             10000000000,
                             100000000000,
                             1000000000000,
                             10000000000000,
                             100000000000000,
                             1000000000000000,
                             10000000000000000,
                             100000000000000000,
                             1000000000000000000};

// The two digits of 0..99, for writing words two digits at a time.
struct DigitPairs {
  char text[200];
  constexpr DigitPairs() : text() {
    for (int i = 0; i < 100; ++i) {
      text[2 * i] = static_cast<char>('0' + i / 10);
      text[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
  }
};
constexpr DigitPairs kDigitPairs;

// The value of the eight digits d[0..7]. On little-endian machines the eight
// bytes are read as one integer and combined pairwise: digits to pairs, pairs
// to fours, fours to eight.
inline Word ParseEightDigits(const char* d) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t v;
    std::memcpy(&v, d, 8);
    v -= 0x3030303030303030u;
    v = (v * 10 + (v >> 8)) & 0x00ff00ff00ff00ffu;
    v = (v * 100 + (v >> 16)) & 0x0000ffff0000ffffu;
    v = (v * 10000 + (v >> 32)) & 0xffffffffu;
    return v;
  } else {
    Word v = 0;
    for (int i = 0; i < 8; ++i) v = v * 10 + static_cast<Word>(d[i] - '0');
    return v;
  }
}

// The value of the digit run d[0..count-1], count <= 18.
inline Word ParseDigits(const char* d, std::size_t count) {
  assert(count <= kWordDigits);
  for (std::size_t i = 0; i < count; ++i) assert(d[i] >= '0' && d[i] <= '9');
  Word v = 0;
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) v = v * 100000000 + ParseEightDigits(d + i);
  for (; i < count; ++i) v = v * 10 + static_cast<Word>(d[i] - '0');
  return v;
}

// Writes the eight digits of v < 10^8, leading zeros included. On
// little-endian machines all eight are made at once in one integer: v is
// split into two halves of four digits in two 32-bit lanes, each lane into
// two pairs in 16-bit lanes, each pair into two digits in bytes, with
// products by 10486 / 2^20 and 103 / 2^10 standing for the divisions by 100
// and 10 (exact for values below 10^4 and 10^2).
inline void WriteEightDigits(char* out, std::uint32_t v) {
  assert(v < 100000000);
  if constexpr (std::endian::native == std::endian::little) {
    const std::uint64_t high = v / 10000;
    const std::uint64_t fours =
        high | (std::uint64_t{v - static_cast<std::uint32_t>(high) * 10000} << 32);
    const std::uint64_t hundreds = ((fours * 10486) >> 20) & 0x0000007f0000007fu;
    const std::uint64_t pairs = hundreds | ((fours - hundreds * 100) << 16);
    const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000f000f000f000fu;
    const std::uint64_t digits = tens | ((pairs - tens * 10) << 8);
    const std::uint64_t text = digits + 0x3030303030303030u;
    std::memcpy(out, &text, 8);
  } else {
    for (std::uint32_t pair = 0; pair < 4; ++pair) {
      std::memcpy(out + 6 - 2 * pair, kDigitPairs.text + 2 * (v % 100), 2);
      v /= 100;
    }
  }
}

// Writes the eighteen digits of a word, leading zeros included.
inline void WriteWordDigits(char* out, Word v) {
  assert(v < kWordBase);
  const Word upper = v / 100000000;  // the first ten digits
  const std::uint32_t last = static_cast<std::uint32_t>(v - upper * 100000000);
  const std::uint32_t first = static_cast<std::uint32_t>(upper / 100000000);
  std::memcpy(out, kDigitPairs.text + 2 * first, 2);
  WriteEightDigits(out + 2, static_cast<std::uint32_t>(upper - Word{first} * 100000000));
  WriteEightDigits(out + 10, last);
}

// Writes the last `count` digits of v (count < 18), leading zeros included.
inline void WriteLastDigits(char* out, Word v, std::size_t count) {
  assert(count < kWordDigits && v < kPow10[count]);
  for (std::size_t i = count; i-- > 0;) {
    out[i] = static_cast<char>('0' + v % 10);
    v /= 10;
  }
}

static_assert(kColumnRows * 1e36 < 340.28e36, "column sums must stay below 2^128");
// 2^64 = 18 10^18 + kTwo64Low.
constexpr Word kTwo64High = 18;
constexpr Word kTwo64Low = 446744073709551616u;
static_assert(kTwo64High * kWordBase + (kTwo64Low - 1) == ~Word{0});

static_assert(static_cast<double>(kShortColumn) * 1e36 < 1e18 * 18446744073709551616.0 * 0.999);

// s = (high 10^18 + mid) 10^18 + *low: returns mid and sets *high (below
// 2^10). Short (s < 10^18 2^64, the quotient below 2^64) is the sum of a
// column of at most kShortColumn products; otherwise s < 256 10^36, its
// quotient top 2^64 + q_low with top <= 18. The choice is the column's
// length, not its value, so that it follows a pattern the branch predictor
// learns.
// 2^60 / 10^18 = 1 + (kSixtyReciprocal + f) / 2^64 for some 0 <= f < 1.
constexpr Word SixtyReciprocal() {
  Word rem = 0;
  return kWordBaseDivisor.DivRem(MakeU128((Word{1} << 60) - kWordBase, 0), &rem);
}
constexpr Word kSixtyReciprocal = SixtyReciprocal();

// s = q 10^18 + *low for s < 10^18 2^64: returns q. With x = floor(s / 2^60),
// the estimate x + floor(x kSixtyReciprocal / 2^64) is at most
// floor(s / 10^18) and at least three less (two for the two truncations, one
// for s's low 60 bits), so the remainder left, below 4 10^18, fits a word and
// counts the missing units. One product fewer than WideDivisor and no
// shifting of both halves.
inline Word DivideColumn(U128 s, Word* low) {
  assert(Hi(s) < kWordBase);
  const Word x = (Hi(s) << 4) | (Lo(s) >> 60);
  Word q = x + MulHigh(x, kSixtyReciprocal);
  Word r = Lo(s) - q * kWordBase;
  const Word c = static_cast<Word>(r >= kWordBase) + static_cast<Word>(r >= 2 * kWordBase) +
                 static_cast<Word>(r >= 3 * kWordBase);
  *low = r - c * kWordBase;
  return q + c;
}

template <bool kShort>
inline Word SplitColumn(U128 s, Word* low, Word* high) {
  if constexpr (kShort) {
    const Word q = DivideColumn(s, low);
    *high = q / kWordBase;
    return q - *high * kWordBase;
  } else {
    const Word top = Hi(s) / kWordBase;
    const Word q_low = DivideColumn(MakeU128(Hi(s) - top * kWordBase, Lo(s)), low);
    const Word q_low_high = q_low / kWordBase;
    const Word rest = (q_low - q_low_high * kWordBase) + top * kTwo64Low;
    const Word rest_high = rest / kWordBase;
    *high = q_low_high + top * kTwo64High + rest_high;
    return rest - rest_high * kWordBase;
  }
}

// The words of successive column sums, from the lowest column: each sum is
// split into three words (SplitColumn; `short_column` when it has fewer than
// kShortColumn products), its low word stays in its column, the next goes to
// the column above and the rest to the one above that, and the small carry
// (0 to 2) of the word sums runs from column to column.
class ColumnCarry {
 public:
  // The word of the next column, given its sum.
  [[gnu::always_inline]] Word Next(U128 s, bool short_column) {
    Word low, high;
    const Word mid =
        short_column ? SplitColumn<true>(s, &low, &high) : SplitColumn<false>(s, &low, &high);
    const Word v = low + next_ + carry_;
    carry_ = static_cast<Word>(v >= kWordBase) + static_cast<Word>(v >= 2 * kWordBase);
    next_ = mid + pending_;
    pending_ = high;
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

// r[0..na+nb-1] = a[0..na-1] * b[0..nb-1] for na >= nb, 1 <= nb <=
// kColumnRows, column by column (product scanning).
//
// Column k, the sum of a[i] b[k - i], is added up in 128 bits and split into
// three words independently of the other columns: its low word stays at k,
// the next word goes to k + 1 and the rest (below 2^10) to k + 2. Only the
// small carry (0 to 2) of the word sums, each below 2 10^18 + 2^10 + 2, runs
// from column to column, so the splits of successive columns overlap.
void MulColumns(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  assert(na >= nb && nb >= 1 && nb <= kColumnRows);
  const std::size_t last = na + nb - 2;  // the last column with products
  ColumnCarry carry;
  for (std::size_t k = 0; k <= last; ++k) {
    const std::size_t first = k < nb ? 0 : k - (nb - 1);
    const std::size_t end = std::min(k, na - 1);
    r[k] = carry.Next(ColumnSum(a, b, k, first, end), end - first < kShortColumn);
  }
  r[last + 1] = carry.Top();
}

// The split and carry of MulColumns for column sums computed beforehand.
inline void CarryColumnsInto(Word* r, const U128* c, std::size_t na, std::size_t nb) {
  const std::size_t last = na + nb - 2;
  ColumnCarry carry;
  for (std::size_t k = 0; k <= last; ++k) {
    const std::size_t first = k < nb ? 0 : k - (nb - 1);
    const std::size_t end = std::min(k, na - 1);
    r[k] = carry.Next(c[k], end - first < kShortColumn);
  }
  r[last + 1] = carry.Top();
}

}  // namespace

std::size_t SignificantWords(const Word* w, std::size_t n) {
  while (n > 0 && w[n - 1] == 0) --n;
  return n;
}

// Reads the run from its least significant end: the zeros fill whole words
// first, then the first partly filled word takes the run's last digits
// scaled by the leftover power of ten, then eighteen digits a word.
void WordsFromDigits(const char* d, std::size_t length, std::size_t zeros, Word* out) {
  assert(length >= 1);
  std::size_t k = 0;
  for (; k < zeros / kWordDigits; ++k) out[k] = 0;
  std::size_t shift = zeros % kWordDigits;
  std::size_t end = length;
  std::size_t take = std::min(kWordDigits - shift, end);
  out[k++] = ParseDigits(d + end - take, take) * kPow10[shift];
  end -= take;
  while (end > 0) {
    take = std::min(kWordDigits, end);
    out[k++] = ParseDigits(d + end - take, take);
    end -= take;
  }
  assert(k == WordsForDigits(length + zeros));
}

void DigitsFromWords(const Word* w, std::size_t n, char* out, std::size_t length) {
  std::size_t pos = length;
  std::size_t i = 0;
  for (; i < n && pos >= kWordDigits; ++i) {
    pos -= kWordDigits;
    WriteWordDigits(out + pos, w[i]);
  }
  if (i < n && pos > 0) {
    WriteLastDigits(out, w[i], pos);
    pos = 0;
    ++i;
  }
  assert(SignificantWords(w + i, n - i) == 0);
  std::memset(out, '0', pos);
}

// Whole words of sixteen digits from the least significant end, eight
// digits at a time, then the leading partial word.
void WordsFromDigits16(const char* d, std::size_t length, Word* out) {
  assert(length >= 1);
  std::size_t k = 0;
  std::size_t end = length;
  for (; end >= kWord16Digits; end -= kWord16Digits) {
    const char* w = d + end - kWord16Digits;
    for (std::size_t i = 0; i < kWord16Digits; ++i) assert(w[i] >= '0' && w[i] <= '9');
    out[k++] = ParseEightDigits(w) * 100000000 + ParseEightDigits(w + 8);
  }
  if (end > 0) out[k++] = ParseDigits(d, end);
  assert(k == Words16ForDigits(length));
}

void DigitsFromWords16(const Word* w, std::size_t n, char* out, std::size_t length) {
  std::size_t pos = length;
  std::size_t i = 0;
  for (; i < n && pos >= kWord16Digits; ++i) {
    pos -= kWord16Digits;
    assert(w[i] < kWord16Base);
    const Word upper = w[i] / 100000000;
    WriteEightDigits(out + pos, static_cast<std::uint32_t>(upper));
    WriteEightDigits(out + pos + 8, static_cast<std::uint32_t>(w[i] - upper * 100000000));
  }
  if (i < n && pos > 0) {
    WriteLastDigits(out, w[i], pos);
    pos = 0;
    ++i;
  }
  assert(SignificantWords(w + i, n - i) == 0);
  std::memset(out, '0', pos);
}

std::size_t DigitCount16(const Word* w, std::size_t n) {
  n = SignificantWords(w, n);
  if (n == 0) return 0;
  std::size_t top = 1;
  while (top < kWord16Digits && w[n - 1] >= kPow10[top]) ++top;
  return (n - 1) * kWord16Digits + top;
}

std::size_t DigitCount(const Word* w, std::size_t n) {
  n = SignificantWords(w, n);
  if (n == 0) return 0;
  std::size_t top = 1;
  while (top < kWordDigits && w[n - 1] >= kPow10[top]) ++top;
  return (n - 1) * kWordDigits + top;
}

int CompareWords(const Word* a, const Word* b, std::size_t n) {
  for (std::size_t i = n; i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

Word AddWords(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  assert(na >= nb);
  Word carry = 0;
  std::size_t i = 0;
  for (; i < nb; ++i) {
    Word s = a[i] + b[i] + carry;
    carry = s >= kWordBase;
    r[i] = carry ? s - kWordBase : s;
  }
  for (; i < na && carry != 0; ++i) {
    Word s = a[i] + 1;
    carry = s == kWordBase;
    r[i] = carry ? 0 : s;
  }
  if (r != a) std::copy(a + i, a + na, r + i);
  return carry;
}

Word SubWords(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  assert(na >= nb);
  Word borrow = 0;
  std::size_t i = 0;
  for (; i < nb; ++i) {
    Word s = a[i] - b[i] - borrow;
    borrow = s >= kWordBase;  // wrapped below zero
    r[i] = borrow ? s + kWordBase : s;
  }
  for (; i < na && borrow != 0; ++i) {
    borrow = a[i] == 0;
    r[i] = borrow ? kWordBase - 1 : a[i] - 1;
  }
  if (r != a) std::copy(a + i, a + na, r + i);
  return borrow;
}

Word AddWordInPlace(Word* r, std::size_t n, Word c) {
  assert(c < kWordBase);
  for (std::size_t i = 0; i < n && c != 0; ++i) {
    Word s = r[i] + c;
    c = s >= kWordBase;
    r[i] = c ? s - kWordBase : s;
  }
  return c;
}

Word SubWordInPlace(Word* r, std::size_t n, Word c) {
  assert(c < kWordBase);
  for (std::size_t i = 0; i < n && c != 0; ++i) {
    Word s = r[i] - c;
    c = s >= kWordBase;
    r[i] = c ? s + kWordBase : s;
  }
  return c;
}

// Each product a[i] m = high_i 10^18 + low_i (both below 10^18) is split on
// its own, so the splits do not wait on each other; only the carry (0 or 1)
// of the word sums low_i + high_(i-1) + carry, below 2 10^18, runs from word
// to word. c enters as high_(-1).
Word MulWordAdd(Word* r, const Word* a, std::size_t n, Word m, Word c) {
  assert(m < kWordBase && c < kWordBase);
  Word high = c;
  Word carry = 0;
  for (std::size_t i = 0; i < n; ++i) {
    Word low;
    const Word next = SplitWord(MulWide(a[i], m), &low);
    const Word v = low + high + carry;
    carry = static_cast<Word>(v >= kWordBase);
    r[i] = v - carry * kWordBase;
    high = next;
  }
  // a m + c < 10^(18 n) 10^18, so the word above is below 10^18.
  return high + carry;
}

Word DivWord(Word* q, const Word* a, std::size_t n, Word d) {
  assert(d > 0 && d < kWordBase);
  const WideDivisor divisor(d);
  Word rem = 0;
  for (std::size_t i = n; i-- > 0;) {
    q[i] = divisor.DivRem(MulWide(rem, kWordBase) + a[i], &rem);
  }
  return rem;
}

// Long multiplication by columns (MulColumns), for a shorter operand of more
// than kColumnRows words in strips of kColumnRows of its words, each strip's
// product added into r at its place.
void MulSchoolbook(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  assert(na >= 1 && nb >= 1);
  if (na < nb) {
    std::swap(a, b);
    std::swap(na, nb);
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

// Column by column, each by ColumnSum.
void ConvolveWords(U128* c, const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  assert(na >= nb && nb >= 1);
  for (std::size_t k = 0; k <= na + nb - 2; ++k) {
    const std::size_t first = k < nb ? 0 : k - (nb - 1);
    c[k] = ColumnSum(a, b, k, first, std::min(k, na - 1));
  }
}

void CarryColumns(Word* r, const U128* c, std::size_t na, std::size_t nb) {
  assert(na >= nb && nb >= 1 && nb <= kColumnRows);
  CarryColumnsInto(r, c, na, nb);
}

namespace {

// Estimated times, in nanoseconds on the machine they were measured on (only
// their ratio matters): the schoolbook product costs about 2/3 ns a word
// product and 8 ns a column; a Karatsuba step 10 ns a word besides its three
// half products, or for a short operand ceil(na / nb) balanced products; the
// transform 3.5 ns per prime per n log2 n of its length n (MulNtt three
// primes, MulNtt16 two). The Karatsuba estimate comes out about a fifth too
// high for balanced products, which the comparisons allow for.
std::uint64_t KaratsubaCost(std::size_t na, std::size_t nb) {
  if (nb < kKaratsubaWords) return std::uint64_t{na} * nb * 2 / 3 + 8 * std::uint64_t{na + nb};
  const std::size_t h = (na + 1) / 2;
  if (nb <= h) return ((na + nb - 1) / nb) * KaratsubaCost(nb, nb) + 4 * std::uint64_t{na};
  return 3 * KaratsubaCost(h, nb - h < h ? h : nb - h) + 10 * std::uint64_t{na};
}

std::uint64_t TransformCost(std::size_t n, unsigned primes) {
  std::uint64_t log2 = 0;
  while ((std::uint64_t{1} << log2) < n) ++log2;
  return std::uint64_t{n} * log2 * 7 / 2 * primes;
}

std::uint64_t NttCost(std::size_t na, std::size_t nb, unsigned primes) {
  return TransformCost(NttLength(na + nb - 1), primes);
}

// MulNtt16's time: its transforms and the products of the coefficients that
// wrap around, about 1 ns each.
std::uint64_t Ntt16Cost(std::size_t na, std::size_t nb) {
  const std::size_t n = Ntt16Length(na, nb);
  const std::uint64_t wrapped = na + nb - 1 > n ? na + nb - 1 - n : 0;
  return TransformCost(n, 2) + wrapped * (wrapped + 1) / 2;
}

}  // namespace

bool NttPreferred(std::size_t na, std::size_t nb) {
  assert(na >= nb);
  return nb >= kNttMinWords && 6 * NttCost(na, nb, 3) < 5 * KaratsubaCost(na, nb);
}

std::size_t Ntt16Length(std::size_t na, std::size_t nb) {
  assert(na >= 1 && nb >= 1);
  const std::size_t count = na + nb - 1;
  const std::size_t full = NttLength(count);
  // The length before full: 3 2^(k-2) before 2^k, 2^(k+1) before 3 2^k.
  const std::size_t shorter = full % 3 == 0 ? full / 3 * 2 : full / 4 * 3;
  if (full < 8 || shorter < std::max(na, nb)) return full;
  const std::uint64_t wrapped = count - shorter;
  return TransformCost(shorter, 2) + wrapped * (wrapped + 1) / 2 < TransformCost(full, 2) ? shorter
                                                                                          : full;
}

bool Ntt16Preferred(std::size_t la, std::size_t lb) {
  assert(la >= lb && lb >= 1);
  const std::size_t wa = WordsForDigits(la), wb = WordsForDigits(lb);
  const std::size_t a16 = Words16ForDigits(la), b16 = Words16ForDigits(lb);
  if (wb < kNttMinWords || b16 > kNtt16MaxWords) return false;
  const std::uint64_t mul_words =
      NttPreferred(wa, wb) ? NttCost(wa, wb, 3) : KaratsubaCost(wa, wb) * 5 / 6;
  return Ntt16Cost(a16, b16) < mul_words;
}

void MulWords(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  assert(na >= 1 && nb >= 1);
  if (na < nb) {
    std::swap(a, b);
    std::swap(na, nb);
  }
  if (nb < kKaratsubaWords) {
    MulSchoolbook(r, a, na, b, nb);
  } else if (NttPreferred(na, nb)) {
    MulNtt(r, a, na, b, nb);
  } else {
    MulKaratsuba(r, a, na, b, nb);
  }
}

}  // namespace corvelanth::internal
