#include "base/digit_array.h"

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

}  // namespace corvelanth::internal
