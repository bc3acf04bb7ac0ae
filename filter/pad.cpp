// Widening of digit arrays for alignment.
#include <cassert>
#include <string>
#include <utility>

#include "filter/mod_filter.h"

namespace corvelanth::ModFilter {
namespace {

// A shared field widened: `zeros_before` zeros, its cells, `zeros_after`
// zeros, built in a new array that the field takes only once it is complete
// (a failure leaves the field as it was). The shared digits are read once,
// not copied first and then moved along.
void WidenShared(SharedDigits& digits, std::size_t zeros_before, std::size_t zeros_after) {
  assert(digits.IsShared());
  std::string cells;
  cells.reserve(zeros_before + digits.size() + zeros_after);
  cells.append(zeros_before, '0');
  cells.append(digits.Cells());
  cells.append(zeros_after, '0');
  digits = DigitArray::FromCells(std::move(cells));
}

}  // namespace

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

void WidenLeft(SharedDigits& digits, std::int32_t last_index) {
  assert(last_index > digits.LastIndex());
  if (!digits.IsShared()) return WidenLeft(digits.Mutable(), last_index);
  WidenShared(digits, static_cast<std::size_t>(last_index) + 1 - digits.size(), 0);
}

void WidenRight(SharedDigits& digits, std::int32_t last_index) {
  assert(last_index > digits.LastIndex());
  if (!digits.IsShared()) return WidenRight(digits.Mutable(), last_index);
  WidenShared(digits, 0, static_cast<std::size_t>(last_index) + 1 - digits.size());
}

}  // namespace corvelanth::ModFilter
