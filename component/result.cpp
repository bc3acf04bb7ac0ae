// Result: the result fields joined into text.
#include <algorithm>
#include <cstring>

#include "base/clock.h"
#include "base/digit_array.h"
#include "base/operations.h"
#include "filter/mod_filter.h"

namespace corvelanth::internal {

// Joins ResultInt, then "." and ResultFrac when the fraction has more than
// one element or a first element greater than "0"; a text of exactly "0"
// loses the sign (ResultSign is cleared), any other loses its leading zeros.
// Fails with 9 when ResultFrac has no element 0.
std::string Result(Fields& f) {
  f.StartTime = ClockReading();
  // The answer is built in one buffer, sized once for every cell: the sign
  // first, then the joined text, whose leading zeros are then cut out in
  // place.
  std::string answer(f.ResultSign.size() + f.ResultInt.size() + f.ResultFrac.size() + 1, '\0');
  char* const begin = answer.data();
  char* const body = std::copy(f.ResultSign.begin(), f.ResultSign.end(), begin);
  char* out = CopySetElements(f.ResultInt, body);
  if (f.ResultFrac.empty()) throw Error(9);
  bool first_above_zero = static_cast<unsigned char>(f.ResultFrac[0]) > '0';
  bool fraction_shown =
      f.ResultFrac.size() > 1 || (DigitArray::IsTextCell(f.ResultFrac[0]) && first_above_zero);
  if (fraction_shown) {
    *out++ = '.';
    out = CopySetElements(f.ResultFrac, out);
  }
  std::string_view text(body, static_cast<std::size_t>(out - body));
  if (text == "0") {
    f.ResultSign.clear();
    answer.assign(1, '0');
  } else {
    std::size_t zeros = text.size() - ModFilter::TrimLeadingZeros(text).size();
    std::memmove(body, body + zeros, text.size() - zeros);
    answer.resize(static_cast<std::size_t>(out - begin) - zeros);
  }
  f.EndTime = ClockReading();
  return answer;
}

}  // namespace corvelanth::internal
