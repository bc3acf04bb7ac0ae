// The fast product of two digit runs.
#include "kernels/mul.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "kernels/words.h"

namespace corvelanth::internal {
namespace {

// The number of digits of d[0..length-1] after its leading zeros.
std::size_t SignificantDigits(const char* d, std::size_t length) {
  std::size_t i = 0;
  while (i < length && d[i] == '0') ++i;
  return length - i;
}

// 10^d for d = 0 to 17.
constexpr Word kPowersOfTen[18] = {1,
                                   10,
                                   100,
                                   1'000,
                                   10'000,
                                   100'000,
                                   1'000'000,
                                   10'000'000,
                                   100'000'000,
                                   1'000'000'000,
                                   10'000'000'000,
                                   100'000'000'000,
                                   1'000'000'000'000,
                                   10'000'000'000'000,
                                   100'000'000'000'000,
                                   1'000'000'000'000'000,
                                   10'000'000'000'000'000,
                                   100'000'000'000'000'000};

// Eight words of eighteen digits make nine of sixteen, and the digits held
// between them, 2k after the k-th word of eighteen, sit at fixed places. A
// word w of eighteen digits coming in with `kHeld` digits held (acc <
// 10^kHeld, kHeld < 16) gives the word of sixteen made of its low 16 -
// kHeld digits above the held ones, below (10^(16 - kHeld) - 1) 10^kHeld +
// 10^kHeld = 10^16, and leaves its top kHeld + 2 digits held. The divisors
// are constants, so each division is a product by a reciprocal.
template <std::size_t kHeld>
inline Word Word16Step(Word w, Word& acc) {
  static_assert(kHeld < kWord16Digits);
  constexpr Word kLow = kPowersOfTen[kWord16Digits - kHeld];
  const Word top = w / kLow;
  const Word word16 = (w - top * kLow) * kPowersOfTen[kHeld] + acc;
  acc = top;
  return word16;
}

// Nine words of sixteen digits make eight of eighteen: the first is held
// whole (sixteen digits), and the k-th after it, 1 <= k <= 8, coming in
// with 18 - 2k digits held (acc below 10^(18 - 2k)), gives the word of
// eighteen made of its low 2k digits above the held ones, below 10^18 as
// above, and leaves its top 16 - 2k digits held.
template <std::size_t kHeld>
inline Word Word18Step(Word w, Word& acc) {
  static_assert(kHeld >= 2 && kHeld < kWordDigits);
  constexpr Word kLow = kPowersOfTen[kWordDigits - kHeld];
  const Word top = w / kLow;
  const Word word18 = (w - top * kLow) * kPowersOfTen[kHeld] + acc;
  acc = top;
  return word18;
}

// A whole group: o[0..7] from in[0..7] by Word16Step with 0, 2, ..., 14
// digits held; returns the sixteen digits held at the end (the group's
// ninth word).
template <std::size_t... K>
inline Word Words16OfGroup(const Word* in, Word* o, std::index_sequence<K...>) {
  Word acc = 0;
  ((o[K] = Word16Step<2 * K>(in[K], acc)), ...);
  return acc;
}

// A whole group the other way: o[0..7] from in[0..8] by Word18Step with 16,
// 14, ..., 2 digits held after in[0]; returns what is held at the end (0).
template <std::size_t... K>
inline Word WordsOfGroup16(const Word* in, Word* o, std::index_sequence<K...>) {
  Word acc = in[0];
  ((o[K] = Word18Step<kWord16Digits - 2 * K>(in[K + 1], acc)), ...);
  return acc;
}

}  // namespace

// Whole groups of eight words of eighteen digits go to nine of sixteen by
// Word16Step, each group starting and ending with nothing held. The rest
// is carried from the low end in an accumulator of `held` digits: each word
// in adds eighteen above them, each word out takes the low sixteen. Before
// a word comes in fewer than sixteen are held, so the accumulator stays
// below 10^34 and its quotient by 10^16 below 10^18.
void Words16FromWords(const Word* w, std::size_t n, Word* out) {
  const std::size_t n_out = Words16ForDigits(kWordDigits * n);
  std::size_t i = 0;
  std::size_t j = 0;
  for (; i + 8 <= n; i += 8, j += 9) {
    const Word* in = w + i;
    Word* o = out + j;
    for (std::size_t k = 0; k < 8; ++k) assert(in[k] < kWordBase);
    o[8] = Words16OfGroup(in, o, std::make_index_sequence<8>{});  // sixteen digits
  }
  Word acc = 0;  // below 10^held
  std::size_t held = 0;
  for (; i < n; ++i) {
    assert(w[i] < kWordBase && held < kWord16Digits);
    const U128 sum = MulWide(w[i], kPowersOfTen[held]) + acc;
    Word low;
    acc = kWord16BaseDivisor.DivRem(sum, &low);
    out[j++] = low;
    held += kWordDigits - kWord16Digits;
    if (held >= kWord16Digits) {
      out[j++] = acc % kWord16Base;
      acc /= kWord16Base;
      held -= kWord16Digits;
    }
  }
  if (j < n_out) out[j++] = acc;
  assert(j == n_out);
}

// The other way: whole groups of nine words of sixteen digits by
// Word18Step while their eight words of eighteen fit in out, then fewer
// than eighteen digits held before a word of sixteen comes in, the
// accumulator below 10^34.
void WordsFromWords16(const Word* w, std::size_t n, Word* out, std::size_t n_out) {
  std::size_t i = 0;
  std::size_t j = 0;
  for (; i + 9 <= n && j + 8 <= n_out; i += 9, j += 8) {
    const Word* in = w + i;
    Word* o = out + j;
    for (std::size_t k = 0; k < 9; ++k) assert(in[k] < kWord16Base);
    const Word acc = WordsOfGroup16(in, o, std::make_index_sequence<8>{});
    assert(acc == 0);
    (void)acc;
  }
  Word acc = 0;
  std::size_t held = 0;
  for (; i < n; ++i) {
    assert(w[i] < kWord16Base && held < kWordDigits);
    const U128 sum = MulWide(w[i], kPowersOfTen[held]) + acc;
    held += kWord16Digits;
    if (held >= kWordDigits) {
      Word low;
      acc = kWordBaseDivisor.DivRem(sum, &low);
      held -= kWordDigits;
      if (j < n_out) {
        out[j++] = low;
      } else {
        assert(low == 0);
      }
    } else {
      acc = Lo(sum);
    }
  }
  if (j < n_out) {
    out[j++] = acc;
  } else {
    assert(acc == 0);
  }
  std::fill(out + j, out + n_out, Word{0});
}

void MulWordsFast(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  assert(na >= 1 && nb >= 1);
  if (!Ntt16Preferred(kWordDigits * std::max(na, nb), kWordDigits * std::min(na, nb))) {
    MulWords(r, a, na, b, nb);
    return;
  }
  const std::size_t wa = Words16ForDigits(kWordDigits * na);
  const std::size_t wb = Words16ForDigits(kWordDigits * nb);
  WordBuffer<1> words(wa + wb + wa + wb);
  Word* x = words.data();
  Word* y = x + wa;
  Word* product = y + wb;
  Words16FromWords(a, na, x);
  Words16FromWords(b, nb, y);
  MulNtt16(product, x, wa, y, wb);
  WordsFromWords16(product, wa + wb, r, na + nb);
}

std::string ProductRun(const char* a, std::size_t m, const char* b, std::size_t n) {
  assert(m >= 1 && n >= 1);
  const std::size_t padded = m + n - 1;
  const std::size_t la = SignificantDigits(a, m);
  const std::size_t lb = SignificantDigits(b, n);
  if (la == 0 || lb == 0) return std::string(padded, '0');
  if (Ntt16Preferred(std::max(la, lb), std::min(la, lb))) {
    const std::size_t wa = Words16ForDigits(la);
    const std::size_t wb = Words16ForDigits(lb);
    WordBuffer<1> words(wa + wb + wa + wb);
    Word* x = words.data();
    Word* y = x + wa;
    Word* product = y + wb;
    WordsFromDigits16(a + (m - la), la, x);
    WordsFromDigits16(b + (n - lb), lb, y);
    MulNtt16(product, x, wa, y, wb);
    const std::size_t length = std::max(padded, DigitCount16(product, wa + wb));
    std::string run(length, '0');
    DigitsFromWords16(product, wa + wb, run.data(), length);
    return run;
  }
  const std::size_t wa = WordsForDigits(la);
  const std::size_t wb = WordsForDigits(lb);
  WordBuffer<64> words(wa + wb + wa + wb);
  Word* x = words.data();
  Word* y = x + wa;
  Word* product = y + wb;
  WordsFromDigits(a + (m - la), la, 0, x);
  WordsFromDigits(b + (n - lb), lb, 0, y);
  MulWords(product, x, wa, y, wb);
  const std::size_t length = std::max(padded, DigitCount(product, wa + wb));
  std::string run(length, '0');
  DigitsFromWords(product, wa + wb, run.data(), length);
  return run;
}

}  // namespace corvelanth::internal
