#include <cstring>

#include "filter/mod_filter.h"

namespace corvelanth::ModFilter {

// Stops at the first element that is not "0".
bool IsAllZero(const DigitArray& digits) noexcept {
  const std::string& cells = digits.Cells();
  return cells.find_first_not_of('0') == std::string::npos;
}

}  // namespace corvelanth::ModFilter
