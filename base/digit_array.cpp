#include "base/digit_array.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace corvelanth::internal {

std::string DigitArray::Describe() const {
  std::string out = "[";
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    if (i > 0) out += ',';
    if (cells_[i] == kUnset) {
      out += "unset";
    } else {
      out += '"';
      out += Text(i);
      out += '"';
    }
  }
  out += ']';
  return out;
}

// The number of text cells from `p` on, up to `end` or the first cell that
// is not a text cell. Eight cells a word: a byte is kUnset (0) or kEmpty (1)
// when it is zero with its lowest bit set aside, and the lowest flag of the
// zero-byte test marks the first such byte exactly (on a little-endian
// machine the first in memory). The last cells, and every cell elsewhere,
// one by one.
namespace {

std::size_t TextRunLength(const char* p, const char* end) {
  static_assert(DigitArray::kUnset == 0 && DigitArray::kEmpty == 1);
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  const char* q = p;
  if constexpr (std::endian::native == std::endian::little) {
    while (end - q >= 8) {
      std::uint64_t marks = LoadEightBytes(q) & ~kOnes;  // a zero byte for each non-text cell
      std::uint64_t flags = (marks - kOnes) & ~marks & kHigh;
      if (flags != 0) return static_cast<std::size_t>(q - p) + std::countr_zero(flags) / 8;
      q += 8;
    }
  }
  while (q < end && DigitArray::IsTextCell(*q)) ++q;
  return static_cast<std::size_t>(q - p);
}

}  // namespace

// CopySetElements (base/digit_array.h): a run of text cells at a time.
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

}  // namespace corvelanth::internal
