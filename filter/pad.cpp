// Widening of digit arrays for alignment.
#include <cassert>

#include "filter/mod_filter.h"

namespace corvelanth::ModFilter {

// WidenLeft: the (last_index - digits.LastIndex()) zeros inserted before the
// first element; the string's insertion leaves it unchanged when it fails.
void WidenLeft(DigitArray& digits, std::int32_t last_index) {
  assert(last_index > digits.LastIndex());
  std::size_t width = static_cast<std::size_t>(last_index) + 1;
  digits.Cells().insert(0, width - digits.size(), '0');
}

// WidenRight: zeros appended up to last_index.
void WidenRight(DigitArray& digits, std::int32_t last_index) {
  assert(last_index > digits.LastIndex());
  std::size_t width = static_cast<std::size_t>(last_index) + 1;
  digits.Cells().append(width - digits.size(), '0');
}

}  // namespace corvelanth::ModFilter
