// The product of two runs of digit cells: short factors by words of nine
// digits, longer ones by ProductRun.
#include "multiply/product.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "base/digit_array.h"
#include "base/fields.h"
#include "kernels/digits.h"
#include "kernels/mul.h"

namespace corvelanth::internal {
namespace {

constexpr std::uint32_t kNineBase = 1'000'000'000;
constexpr std::size_t kNineDigits = 9;
constexpr std::size_t kShortWords = (kShortProductDigits + kNineDigits - 1) / kNineDigits;
static_assert(kShortWords * std::uint64_t{999'999'999} * 999'999'999 + (std::uint64_t{1} << 36) <
                  (std::uint64_t{1} << 63),
              "a column of the short product must stay below 2^64");

// The words of nine digits of `run` (at most kShortProductDigits digits),
// least significant first, into `words`; returns their number.
std::size_t ShortWords(std::string_view run, std::uint32_t* words) {
  std::size_t count = 0;
  for (std::size_t end = run.size(); end > 0;) {
    const std::size_t begin = end > kNineDigits ? end - kNineDigits : 0;
    words[count++] = static_cast<std::uint32_t>(ParseDigits(run.data() + begin, end - begin));
    end = begin;
  }
  return count;
}

// Writes the nine digits of `word` (below 10^9) in the nine characters
// before `end`: the first digit, then eight.
void WriteNineDigits(std::uint32_t word, char* end) {
  assert(word < kNineBase);
  const std::uint32_t first = word / 100'000'000;
  end[-9] = static_cast<char>('0' + first);
  WriteEightDigits(end - 8, word - first * 100'000'000);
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
  const std::size_t words = (length + kNineDigits - 1) / kNineDigits;
  char* const end = buffer.digits + sizeof buffer.digits;
  char* out = end;
  std::uint64_t carry = 0;
  for (std::size_t k = 0; k < words; ++k) {
    std::uint64_t column = carry;
    const std::size_t low = k + 1 > kb ? k + 1 - kb : 0;
    const std::size_t high = std::min(k, ka - 1);
    for (std::size_t i = low; i <= high; ++i) column += std::uint64_t{a[i]} * b[k - i];
    WriteNineDigits(static_cast<std::uint32_t>(column % kNineBase), out);
    out -= kNineDigits;
    carry = column / kNineBase;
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

}  // namespace corvelanth::internal
