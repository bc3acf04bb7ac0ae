// Result: the result fields joined into text.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "base/clock.h"
#include "base/operations.h"
#include "filter/mod_filter.h"

namespace corvelanth::internal {
namespace {

// The number of text cells from `p` on, up to `end` or the first cell that
// is not a text cell. Eight cells a word: a byte is kUnset (0) or kEmpty (1)
// when it is zero with its lowest bit set aside, and the lowest flag of the
// zero-byte test marks the first such byte exactly (on a little-endian
// machine the first in memory). The last cells, and every cell elsewhere,
// one by one.
std::size_t TextRunLength(const char* p, const char* end) {
  static_assert(DigitArray::kUnset == 0 && DigitArray::kEmpty == 1);
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  const char* q = p;
  if constexpr (std::endian::native == std::endian::little) {
    while (end - q >= 8) {
      std::uint64_t word;
      std::memcpy(&word, q, sizeof word);
      std::uint64_t marks = word & ~kOnes;  // a zero byte for each non-text cell
      std::uint64_t flags = (marks - kOnes) & ~marks & kHigh;
      if (flags != 0) return static_cast<std::size_t>(q - p) + std::countr_zero(flags) / 8;
      q += 8;
    }
  }
  while (q < end && DigitArray::IsTextCell(*q)) ++q;
  return static_cast<std::size_t>(q - p);
}

// Copies the text of every set element (the empty text adds nothing) to
// `out`, a run of text cells at a time; returns the end of the copy.
char* CopySetElements(const DigitArray& digits, char* out) {
  const char* p = digits.data();
  const char* end = p + digits.size();
  for (;;) {
    while (p < end && !DigitArray::IsTextCell(*p)) ++p;
    if (p == end) break;
    std::size_t run = TextRunLength(p, end);
    std::memcpy(out, p, run);
    out += run;
    p += run;
  }
  return out;
}

}  // namespace

// Joins ResultInt, then "." and ResultFrac when the fraction has more than
// one element or a first element greater than "0"; a text of exactly "0"
// loses the sign (ResultSign is cleared), any other loses its leading zeros.
// Fails with 9 when ResultFrac has no element 0.
std::string Result(Fields& f) {
  f.StartTime = ClockReading();
  // The answer is built in one buffer, sized once for every cell: the sign
  // first, then the joined text, whose leading zeros are then cut out in
  // place.
  std::string answer(f.ResultSign.size() + f.ResultInt.size() + f.ResultFrac.size() + 1, '\0');
  char* const begin = answer.data();
  char* const body = std::copy(f.ResultSign.begin(), f.ResultSign.end(), begin);
  char* out = CopySetElements(f.ResultInt, body);
  if (f.ResultFrac.empty()) throw Error(9);
  bool first_above_zero = static_cast<unsigned char>(f.ResultFrac[0]) > '0';
  bool fraction_shown =
      f.ResultFrac.size() > 1 || (DigitArray::IsTextCell(f.ResultFrac[0]) && first_above_zero);
  if (fraction_shown) {
    *out++ = '.';
    out = CopySetElements(f.ResultFrac, out);
  }
  std::string_view text(body, static_cast<std::size_t>(out - body));
  if (text == "0") {
    f.ResultSign.clear();
    answer.assign(1, '0');
  } else {
    std::size_t zeros = text.size() - ModFilter::TrimLeadingZeros(text).size();
    std::memmove(body, body + zeros, text.size() - zeros);
    answer.resize(static_cast<std::size_t>(out - begin) - zeros);
  }
  f.EndTime = ClockReading();
  return answer;
}

}  // namespace corvelanth::internal
