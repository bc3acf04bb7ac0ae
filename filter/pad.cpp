// Widening of digit arrays for alignment.
#include <cassert>

#include "filter/mod_filter.h"

namespace corvelanth::ModFilter {

// PadLeft: "0" in the first (last_index - digits.LastIndex()) positions, then
// the digits in order.
DigitArray PadLeft(const DigitArray& digits, std::int32_t last_index) {
  assert(last_index > digits.LastIndex());
  std::size_t width = static_cast<std::size_t>(last_index) + 1;
  std::size_t shift = width - digits.size();
  std::string cells;
  cells.reserve(width);
  cells.append(shift, '0');
  cells.append(digits.Cells());
  return DigitArray::FromCells(std::move(cells));
}

// PadRight: the digits in order, then "0" up to last_index.
DigitArray PadRight(const DigitArray& digits, std::int32_t last_index) {
  assert(last_index > digits.LastIndex());
  std::size_t width = static_cast<std::size_t>(last_index) + 1;
  std::string cells;
  cells.reserve(width);
  cells.append(digits.Cells());
  cells.append(width - digits.size(), '0');
  return DigitArray::FromCells(std::move(cells));
}

}  // namespace corvelanth::ModFilter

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
