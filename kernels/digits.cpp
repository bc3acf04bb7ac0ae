// Digit text to decimal words and back, and words of eighteen digits to
// words of sixteen and back.
#include "kernels/digits.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string_view>
#include <utility>

#include "kernels/parallel.h"
#include "kernels/thresholds.h"

namespace corvelanth::internal {
namespace {

// The threads for a conversion of `words` words: the process-wide count,
// read once, from kDigitsThreadsMinWords words on; the caller alone below.
unsigned ThreadsForWords(std::size_t words) { return ThreadsFrom(words, kDigitsThreadsMinWords); }

// Writes the kDigits digits of a word v (kDigits 16 or 18, v below
// 10^kDigits) to out, leading zeros included: the two above sixteen, then
// two runs of eight.
template <std::size_t kDigits>
inline void WriteWordDigits(char* out, Word v) {
  static_assert(kDigits == kWord16Digits || kDigits == kWordDigits);
  assert(v < kPow10[kDigits]);
  if constexpr (kDigits == kWordDigits) {
    const Word top = v / kWord16Base;
    v -= top * kWord16Base;
    std::memcpy(out, kDigitFours.text + 4 * top + 2, 2);
    out += 2;
  }
  const auto high = static_cast<std::uint32_t>(v / 100'000'000);
  WriteEightDigits(out, high);
  WriteEightDigits(out + 8, static_cast<std::uint32_t>(v - Word{high} * 100'000'000));
}

// DigitRunLength on one thread: eight bytes a step while they are all
// digits, then byte by byte to the first other one.
std::size_t DigitRun(const char* d, std::size_t length) {
  std::size_t i = 0;
  while (i + 8 <= length && NotDigitFlags(LoadEightBytes(d + i)) == 0) i += 8;
  while (i < length && d[i] >= '0' && d[i] <= '9') ++i;
  return i;
}

// The digits low .. low + count - 1 of w[0..n-1], words of kDigits digits,
// into out[0..count-1] as DigitRangeFromWords says. Whole words are written
// in place, the partly covered words at the two ends through a buffer.
template <std::size_t kDigits>
void WriteDigitRange(const Word* w, std::size_t n, std::size_t low, std::size_t count, char* out) {
  const std::size_t end = low + count;
  char* p = out + count;  // the digits below p are still to be written
  std::size_t pos = low;
  while (pos < end) {
    const std::size_t i = pos / kDigits;
    const std::size_t offset = pos % kDigits;
    if (i >= n) {
      std::memset(out, '0', static_cast<std::size_t>(p - out));
      return;
    }
    const std::size_t whole = std::min((end - pos) / kDigits, n - i);
    if (offset == 0 && whole > 0) {
      // Each word's digits have their own place below p: ranges of words
      // are written independently.
      char* const top = p;
      ForRanges(ThreadsForWords(whole), whole, 1, [&](std::size_t begin, std::size_t stop) {
        for (std::size_t k = begin; k < stop; ++k) {
          WriteWordDigits<kDigits>(top - (k + 1) * kDigits, w[i + k]);
        }
      });
      p -= whole * kDigits;
      pos += whole * kDigits;
      continue;
    }
    char digits[kDigits];
    WriteWordDigits<kDigits>(digits, w[i]);
    const std::size_t take = std::min(kDigits - offset, end - pos);
    p -= take;
    std::memcpy(p, digits + (kDigits - offset - take), take);
    pos += take;
  }
  assert(p == out);
}

// Reads d[0..length-1] followed by `zeros` zero digits into words of kDigits
// digits, from the least significant end: the zeros fill whole words first,
// then the first partly filled word takes the run's last digits scaled by
// the leftover power of ten, then kDigits digits a word.
template <std::size_t kDigits>
std::size_t ReadWords(const char* d, std::size_t length, std::size_t zeros, Word* out) {
  assert(length >= 1);
  std::size_t k = 0;
  for (; k < zeros / kDigits; ++k) out[k] = 0;
  const std::size_t shift = zeros % kDigits;
  std::size_t end = length;
  std::size_t take = std::min(kDigits - shift, end);
  out[k++] = ParseDigits(d + end - take, take) * kPow10[shift];
  end -= take;
  // Word k + j takes the digits below end - j kDigits, a run of its own:
  // ranges of words are read independently.
  const std::size_t rest = (end + kDigits - 1) / kDigits;
  ForRanges(ThreadsForWords(rest), rest, 1, [&](std::size_t begin, std::size_t stop) {
    for (std::size_t j = begin; j < stop; ++j) {
      const std::size_t high = end - j * kDigits;
      const std::size_t count = std::min(kDigits, high);
      out[k + j] = ParseDigits(d + high - count, count);
    }
  });
  return k + rest;
}

// ReadWords over the runs `high` then `low` then `zeros` zero digits, as
// WordsFromRuns says: `split` is the count of the seam word's digits that
// come from below the high run (the low run's first, then zeros).
template <std::size_t kDigits>
void ReadRuns(std::string_view high, std::string_view low, std::size_t zeros, Word* out) {
  assert(!high.empty() || !low.empty());
  if (high.empty() || low.empty()) {
    const std::string_view run = high.empty() ? low : high;
    ReadWords<kDigits>(run.data(), run.size(), zeros, out);
    return;
  }
  const std::size_t below = low.size() + zeros;
  const std::size_t whole = below / kDigits;  // the words below the seam
  const std::size_t split = below % kDigits;
  if (split == 0) {
    ReadWords<kDigits>(low.data(), low.size(), zeros, out);
    ReadWords<kDigits>(high.data(), high.size(), 0, out + whole);
    return;
  }
  const std::size_t from_low = std::min(split, low.size());
  if (low.size() > split) {
    ReadWords<kDigits>(low.data() + split, low.size() - split, zeros, out);
  } else {
    std::fill(out, out + whole, Word{0});  // only zeros below the seam
  }
  const std::size_t from_high = std::min(high.size(), kDigits - split);
  char seam[kDigits];
  std::memcpy(seam, high.data() + (high.size() - from_high), from_high);
  std::memcpy(seam + from_high, low.data(), from_low);
  std::memset(seam + from_high + from_low, '0', split - from_low);
  ReadWords<kDigits>(seam, from_high + split, 0, out + whole);
  if (high.size() > from_high) {
    ReadWords<kDigits>(high.data(), high.size() - from_high, 0, out + whole + 1);
  }
}

// The number of digits of w[0..n-1] in words of kDigits digits.
template <std::size_t kDigits>
std::size_t CountDigits(const Word* w, std::size_t n) {
  n = SignificantWords(w, n);
  if (n == 0) return 0;
  std::size_t top = 1;
  while (top < kDigits && w[n - 1] >= kPow10[top]) ++top;
  return (n - 1) * kDigits + top;
}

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
  constexpr Word kLow = kPow10[kWord16Digits - kHeld];
  const Word top = w / kLow;
  const Word word16 = (w - top * kLow) * kPow10[kHeld] + acc;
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
  constexpr Word kLow = kPow10[kWordDigits - kHeld];
  const Word top = w / kLow;
  const Word word18 = (w - top * kLow) * kPow10[kHeld] + acc;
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

// Each range finds its own first non-digit; the first range that has one
// holds the text's first.
std::size_t DigitRunLength(const char* d, std::size_t length) {
  const unsigned threads = ThreadsForWords(length / kWordDigits);
  if (threads <= 1) return DigitRun(d, length);
  const Ranges ranges(threads, length, 64);
  std::size_t found[kMaxThreads];
  RunTasks(threads, ranges.parts, [&](std::size_t k) {
    const std::size_t begin = ranges.Begin(k);
    found[k] = begin + DigitRun(d + begin, ranges.End(k) - begin);
  });
  for (std::size_t k = 0; k < ranges.parts; ++k) {
    if (found[k] < ranges.End(k)) return found[k];
  }
  return length;
}

void WordsFromDigits(const char* d, std::size_t length, std::size_t zeros, Word* out) {
  const std::size_t k = ReadWords<kWordDigits>(d, length, zeros, out);
  assert(k == WordsForDigits(length + zeros));
  (void)k;
}

void WordsFromDigits16(const char* d, std::size_t length, Word* out) {
  const std::size_t k = ReadWords<kWord16Digits>(d, length, 0, out);
  assert(k == Words16ForDigits(length));
  (void)k;
}

void WordsFromRuns(std::string_view high, std::string_view low, std::size_t zeros, Word* out) {
  ReadRuns<kWordDigits>(high, low, zeros, out);
}

void WordsFromRuns16(std::string_view high, std::string_view low, Word* out) {
  ReadRuns<kWord16Digits>(high, low, 0, out);
}

void DigitsFromWords(const Word* w, std::size_t n, char* out, std::size_t length) {
  assert(CountDigits<kWordDigits>(w, n) <= length);
  WriteDigitRange<kWordDigits>(w, n, 0, length, out);
}

void DigitsFromWords16(const Word* w, std::size_t n, char* out, std::size_t length) {
  assert(CountDigits<kWord16Digits>(w, n) <= length);
  WriteDigitRange<kWord16Digits>(w, n, 0, length, out);
}

void DigitRangeFromWords(const Word* w, std::size_t n, std::size_t low, std::size_t count,
                         char* out) {
  WriteDigitRange<kWordDigits>(w, n, low, count, out);
}

std::size_t DigitCount(const Word* w, std::size_t n) { return CountDigits<kWordDigits>(w, n); }

std::size_t DigitCount16(const Word* w, std::size_t n) { return CountDigits<kWord16Digits>(w, n); }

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
    const U128 sum = MulWide(w[i], kPow10[held]) + acc;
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
    const U128 sum = MulWide(w[i], kPow10[held]) + acc;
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

}  // namespace corvelanth::internal
