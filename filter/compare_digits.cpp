#include <cstring>

#include "filter/mod_filter.h"

namespace corvelanth::ModFilter {

// Length first; equal lengths compare element by element from index 0, by
// character code. The cells of two arrays of one length compare as bytes in
// the same order, so one memcmp does the walk.
std::uint8_t CompareDigits(const DigitArray& first, const DigitArray& second) noexcept {
  if (first.size() > second.size()) return 0;
  if (first.size() < second.size()) return 1;
  int order = std::memcmp(first.data(), second.data(), first.size());
  if (order > 0) return 0;
  if (order < 0) return 1;
  return 2;
}

}  // namespace corvelanth::ModFilter
