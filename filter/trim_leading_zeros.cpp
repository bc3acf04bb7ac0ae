/*
 * Cuts a text's zero prefix without copying characters.
 */
#include "filter/mod_filter.h"

namespace corvelanth::ModFilter {

std::string_view TrimLeadingZeros(std::string_view text) noexcept {
  std::size_t first = text.find_first_not_of('0');
  // For "000" or empty text, npos would make substr throw; size() yields an empty view.
  return text.substr(first == std::string_view::npos ? text.size() : first);
}

}  // namespace corvelanth::ModFilter
