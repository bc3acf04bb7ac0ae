// Long multiplication by partial products on reversed digit texts.
#include "multiply/product.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "base/digit_array.h"
#include "component/fields.h"
#include "corvelanth/math_operator.h"
#include "kernels/mul.h"

namespace corvelanth::internal {
namespace {

// Unsigned throughout: the divisions by 10 of the carry chain then compile to
// a multiply and a shift.
unsigned Digit(char c) { return static_cast<unsigned char>(c) - unsigned{'0'}; }
char DigitChar(unsigned d) { return static_cast<char>('0' + d); }

}  // namespace

// AddPartialProduct: for k = 0 .. |row| - 1, s = row[k] + total[k] (0 past
// the end of total) + carry; digit s or s - 10 with carry 0 or 1; "1" for a
// final carry. Works in place: a leading run of "0" in row with no carry
// leaves the digits of total as they are, so it is stepped over.
void AddPartialProduct(std::string& total, std::string_view row) {
  const std::size_t old_length = total.size();
  const std::size_t common = std::min(old_length, row.size());
  std::size_t k = 0;
  while (k < common && row[k] == '0') ++k;
  total.resize(row.size());  // drops what lies beyond the row
  unsigned carry = 0;
  for (; k < common; ++k) {
    assert(DigitArray::IsDigitCell(row[k]) && DigitArray::IsDigitCell(total[k]));
    unsigned s = Digit(row[k]) + Digit(total[k]) + carry;
    carry = s > 9 ? 1 : 0;
    total[k] = DigitChar(s - 10 * carry);
  }
  for (; k < row.size(); ++k) {
    assert(DigitArray::IsDigitCell(row[k]));
    unsigned s = Digit(row[k]) + carry;
    carry = s > 9 ? 1 : 0;
    total[k] = DigitChar(s - 10 * carry);
  }
  if (carry != 0) total.push_back('1');
}

namespace {

// LongMultiplication: for r = n - 1 down to 0, the partial product of second[r]
// is n - 1 - r zeros (the shift) followed by the digits of second[r] times
// first[m - 1], ..., first[0], each digit product plus carry (at most 89)
// giving its units digit and passing its tens digit on, and the final carry
// digit if it is not 0. The row buffer keeps its shift zeros from step to
// step: each step only zeroes the one place where the previous row began.
// The total, reversed, is the run.
std::string LongMultiplication(std::string_view first, std::string_view second) {
  assert(!first.empty() && !second.empty());
  const std::size_t m = first.size();
  const std::size_t n = second.size();
  std::string total;
  total.reserve(m + n);
  std::string row(m + n, '0');
  for (std::size_t r = n; r-- > 0;) {
    const std::size_t shift = n - 1 - r;
    if (shift > 0) row[shift - 1] = '0';
    const unsigned multiplier = Digit(second[r]);
    char* out = row.data() + shift;
    unsigned carry = 0;
    for (std::size_t i = m; i-- > 0;) {
      unsigned p = Digit(first[i]) * multiplier + carry;
      carry = p / 10;
      *out++ = DigitChar(p - 10 * carry);
    }
    if (carry != 0) *out++ = DigitChar(carry);
    AddPartialProduct(total,
                      std::string_view(row.data(), static_cast<std::size_t>(out - row.data())));
  }
  assert(total.size() == m + n - 1 || total.size() == m + n);
  std::reverse(total.begin(), total.end());
  return total;
}

constexpr std::uint32_t kWordBase = 1'000'000'000;
constexpr std::size_t kWordDigits = 9;
constexpr std::size_t kShortWords = (kShortProductDigits + kWordDigits - 1) / kWordDigits;
static_assert(kShortWords * std::uint64_t{999'999'999} * 999'999'999 + (std::uint64_t{1} << 36) <
                  (std::uint64_t{1} << 63),
              "a column of the short product must stay below 2^64");

// The words of nine digits of `run` (at most kShortProductDigits digits),
// least significant first, into `words`; returns their number. A word is
// read from its first digit when its length is odd, then two digits a step.
std::size_t ShortWords(std::string_view run, std::uint32_t* words) {
  std::size_t count = 0;
  for (std::size_t end = run.size(); end > 0;) {
    std::size_t begin = end > kWordDigits ? end - kWordDigits : 0;
    std::size_t i = begin;
    std::uint32_t w = (end - begin) % 2 != 0 ? Digit(run[i++]) : 0;
    for (; i < end; i += 2) w = w * 100 + Digit(run[i]) * 10 + Digit(run[i + 1]);
    words[count++] = w;
    end = begin;
  }
  return count;
}

// The texts "00" to "99", two characters each.
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (unsigned v = 0; v < 100; ++v) {
    pairs[2 * v] = static_cast<char>('0' + v / 10);
    pairs[2 * v + 1] = static_cast<char>('0' + v % 10);
  }
  return pairs;
}();

// Writes the nine digits of `word` (below 10^9) in the nine characters
// before `end`: four pairs from the right, then the first digit.
void WriteWord(std::uint32_t word, char* end) {
  assert(word < kWordBase);
  for (int pair = 0; pair < 4; ++pair) {
    end -= 2;
    std::memcpy(end, kDigitPairs.data() + 2 * (word % 100), 2);
    word /= 100;
  }
  end[-1] = DigitChar(word);
}

}  // namespace

// ShortProductDigits: words w[j] of nine digits, least significant first;
// column k of the product sums a[i] b[k - i] and the carry, keeps the sum
// modulo 10^9 and carries the rest.
std::string_view ShortProductDigits(std::string_view first, std::string_view second,
                                    ShortProductBuffer& buffer) noexcept {
  assert(!first.empty() && first.size() <= kShortProductDigits);
  assert(!second.empty() && second.size() <= kShortProductDigits);
  assert(DigitArray::AllDigitCells(first) && DigitArray::AllDigitCells(second));
  std::uint32_t a[kShortWords], b[kShortWords];
  const std::size_t ka = ShortWords(first, a);
  const std::size_t kb = ShortWords(second, b);

  // The words of the product, least significant first, each written as its
  // nine digits from the end of the buffer, as many as cover the m + n
  // digits of the product.
  const std::size_t length = first.size() + second.size();
  const std::size_t words = (length + kWordDigits - 1) / kWordDigits;
  char* const end = buffer.digits + sizeof buffer.digits;
  char* out = end;
  std::uint64_t carry = 0;
  for (std::size_t k = 0; k < words; ++k) {
    std::uint64_t column = carry;
    const std::size_t low = k + 1 > kb ? k + 1 - kb : 0;
    const std::size_t high = std::min(k, ka - 1);
    for (std::size_t i = low; i <= high; ++i) column += std::uint64_t{a[i]} * b[k - i];
    WriteWord(static_cast<std::uint32_t>(column % kWordBase), out);
    out -= kWordDigits;
    carry = column / kWordBase;
  }
  assert(carry == 0 && out <= end - length && out >= buffer.digits);
  const char* run = end - length;
  const std::size_t skip = run[0] == '0' ? 1 : 0;
  return std::string_view(run + skip, length - skip);
}

std::string_view ProductDigitsView(std::string_view first, std::string_view second,
                                   ShortProductBuffer& buffer, std::string& storage) {
  assert(!first.empty() && !second.empty());
  RequireDigitCells(first);
  RequireDigitCells(second);
  if (first.size() <= kShortProductDigits && second.size() <= kShortProductDigits) {
    return ShortProductDigits(first, second, buffer);
  }
  storage = ProductRun(first.data(), first.size(), second.data(), second.size());
  return storage;
}

std::string ProductDigits(std::string_view first, std::string_view second) {
  ShortProductBuffer buffer;
  std::string storage;
  std::string_view run = ProductDigitsView(first, second, buffer, storage);
  if (run.data() == storage.data()) return storage;
  return std::string(run);
}

std::string SchoolbookProductDigits(std::string_view first, std::string_view second) {
  assert(!first.empty() && !second.empty());
  RequireDigitCells(first);
  RequireDigitCells(second);
  return LongMultiplication(first, second);
}

}  // namespace corvelanth::internal
