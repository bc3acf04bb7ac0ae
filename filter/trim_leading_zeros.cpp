#include "filter/mod_filter.h"

namespace corvelanth::ModFilter {

std::string TrimLeadingZeros(std::string text) {
  std::size_t first = text.find_first_not_of('0');
  text.erase(0, first == std::string::npos ? text.size() : first);
  return text;
}

}  // namespace corvelanth::ModFilter
