#include "filter/mod_filter.h"

namespace corvelanth::ModFilter {

// Stops at the first element that is not "0". A plain loop: the string's own
// search is a call into the library, costly for the short arrays of most
// operands.
bool IsAllZero(const DigitArray& digits) noexcept {
  for (char c : digits.Cells()) {
    if (c != '0') return false;
  }
  return true;
}

}  // namespace corvelanth::ModFilter
