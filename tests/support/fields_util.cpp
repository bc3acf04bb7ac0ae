/*
 * Turns a list of optional one-character texts into the cells of a DigitArray, with marker
 * characters for unset and empty elements.
 */
#include "support/fields_util.h"

#include <stdexcept>

namespace corvelanth::testing {

DigitArray Arr(std::initializer_list<std::optional<std::string>> elements) {
  std::string cells;
  for (const auto& e : elements) {
    // Tested first, because e->empty() needs a value.
    if (!e) {
      cells.push_back(DigitArray::kUnset);
    } else if (e->empty()) {
      cells.push_back(DigitArray::kEmpty);
    } else if (e->size() == 1) {
      cells.push_back((*e)[0]);
    } else {
      throw std::invalid_argument("an element holds at most one character: " + *e);
    }
  }
  return DigitArray::FromCells(std::move(cells));
}

}  // namespace corvelanth::testing
