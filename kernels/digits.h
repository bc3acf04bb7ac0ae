// Digit text to decimal words and back, and words of eighteen digits to words
// of sixteen and back.
//
// A digit run is ASCII '0' to '9', most significant first; the words are
// those of kernels/words.h, least significant first. Reading takes eight
// digits at a time, writing four at a time from one table (kDigitFours).
#ifndef CORVELANTH_KERNELS_DIGITS_H_
#define CORVELANTH_KERNELS_DIGITS_H_

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "kernels/digit_bytes.h"
#include "kernels/words.h"

namespace corvelanth::internal {

// 10^k for k = 0 to 18.
inline constexpr Word kPow10[19] = {1,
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
                                    100'000'000'000'000'000,
                                    1'000'000'000'000'000'000};

// The four digits of each of 0 to 9999, leading zeros included. Writing four
// digits by one copy from it takes half the products of splitting down to
// single digits (a quotient of 10,000 digits: 4.6 us written digit by digit,
// 2.3 to 3.1 us this way).
struct DigitFours {
  char text[4 * 10000];
  constexpr DigitFours() : text() {
    for (int i = 0; i < 10000; ++i) {
      text[4 * i] = static_cast<char>('0' + i / 1000);
      text[4 * i + 1] = static_cast<char>('0' + i / 100 % 10);
      text[4 * i + 2] = static_cast<char>('0' + i / 10 % 10);
      text[4 * i + 3] = static_cast<char>('0' + i % 10);
    }
  }
};
inline constexpr DigitFours kDigitFours;

// The number of words a run of `digits` decimal digits needs.
constexpr std::size_t WordsForDigits(std::size_t digits) {
  return (digits + kWordDigits - 1) / kWordDigits;
}

// The number of words of sixteen digits a run of `digits` digits needs.
constexpr std::size_t Words16ForDigits(std::size_t digits) {
  return (digits + kWord16Digits - 1) / kWord16Digits;
}

// The value of the eight digits d[0..7]. On little-endian machines the eight
// bytes are read as one integer and combined pairwise: digits to pairs, pairs
// to fours, fours to eight.
inline Word ParseEightDigits(const char* d) {
  if constexpr (std::endian::native == std::endian::little) {
    std::uint64_t v = LoadEightBytes(d) - 0x3030303030303030u;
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

// The value of the digit run d[0..count-1], count <= 18: eight digits at a
// time, then one at a time.
inline Word ParseDigits(const char* d, std::size_t count) {
  assert(count <= kWordDigits);
  for (std::size_t i = 0; i < count; ++i) assert(d[i] >= '0' && d[i] <= '9');
  Word v = 0;
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) v = v * 100000000 + ParseEightDigits(d + i);
  for (; i < count; ++i) v = v * 10 + static_cast<Word>(d[i] - '0');
  return v;
}

// Writes the eight digits of v < 10^8 to out[0..7], leading zeros included:
// two copies from kDigitFours.
inline void WriteEightDigits(char* out, std::uint32_t v) {
  assert(v < 100000000);
  const std::uint32_t high = v / 10000;
  std::memcpy(out, kDigitFours.text + 4 * high, 4);
  std::memcpy(out + 4, kDigitFours.text + 4 * (v - high * 10000), 4);
}

// The length of the run of digits '0' to '9' that starts d[0..length-1]:
// the position of the first other byte, or length when there is none.
// Eight bytes at a time, and by ranges on the process-wide count of threads
// for long texts (the first other byte of the first range that has one).
std::size_t DigitRunLength(const char* d, std::size_t length);

// Reads the digit run d[0..length-1], length >= 1, followed by `zeros` zero
// digits as a number: writes WordsForDigits(length + zeros) words to out.
// Leading zeros of the run give high zero words.
void WordsFromDigits(const char* d, std::size_t length, std::size_t zeros, Word* out);

// Reads the digit run `high` followed by the run `low` (together at least
// one digit), then `zeros` zero digits, as one number without joining the
// runs: writes WordsForDigits(high.size() + low.size() + zeros) words to
// out. The words below the seam are read from `low` (and the zeros) in
// place, the word across it from a copy of at most eighteen digits, the
// words above it from `high` in place. Either run may be empty.
void WordsFromRuns(std::string_view high, std::string_view low, std::size_t zeros, Word* out);

// Writes the value of w[0..n-1] as exactly `length` digits to out, most
// significant first, left-padded with '0'. Requires the value to have at
// most `length` digits.
void DigitsFromWords(const Word* w, std::size_t n, char* out, std::size_t length);

// Writes the digits low .. low + count - 1 of w[0..n-1] (digit 0 the units)
// to out[0..count-1], most significant first; digits above the number are
// '0'.
void DigitRangeFromWords(const Word* w, std::size_t n, std::size_t low, std::size_t count,
                         char* out);

// The number of decimal digits of w[0..n-1] (0 for zero).
std::size_t DigitCount(const Word* w, std::size_t n);

// WordsFromDigits and WordsFromRuns (without zeros), DigitsFromWords and
// DigitCount for words
// of sixteen digits.
void WordsFromDigits16(const char* d, std::size_t length, Word* out);
void WordsFromRuns16(std::string_view high, std::string_view low, Word* out);
void DigitsFromWords16(const Word* w, std::size_t n, char* out, std::size_t length);
std::size_t DigitCount16(const Word* w, std::size_t n);

// Writes w[0..n-1] (words of eighteen digits) as Words16ForDigits(18 n)
// words of sixteen digits to out. out overlaps w nowhere.
void Words16FromWords(const Word* w, std::size_t n, Word* out);

// Writes w[0..n-1] (words of sixteen digits) as n_out words of eighteen
// digits to out, which must hold the value; the words above it are zero.
// out overlaps w nowhere.
void WordsFromWords16(const Word* w, std::size_t n, Word* out, std::size_t n_out);

}  // namespace corvelanth::internal

#endif  // CORVELANTH_KERNELS_DIGITS_H_
