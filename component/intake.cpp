// Operand intake: FirstNum and SecondNum.
#include <string_view>

#include "component/clock.h"
#include "component/operations.h"
#include "filter/mod_filter.h"

namespace corvelanth::internal {
namespace {

std::string_view TrimSpaces(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// Reads `text` into one operand's sign and digit arrays.
//
// The sign comes from the first character after trimming spaces (U+0020
// only); the text splits at "."; the integer digits come from the first part,
// the fraction digits from the second when there is exactly one ".". An empty
// trimmed text fails with 9. The digit arrays are replaced together, only
// after both filters returned: on any failure they keep what they held, the
// sign keeps what step 4 wrote and EndTime is not stamped.
void ReadOperand(Fields& f, std::string_view text, SignText& sign, DigitArray& int_part,
                 DigitArray& frac_part) noexcept {
  Guarded(f, [&] {
    f.StartTime = ClockReading();
    std::string_view trimmed = TrimSpaces(text);
    char first = trimmed.empty() ? '\0' : trimmed.front();
    sign = (first == '-' || first == '+') ? std::string_view(&first, 1) : std::string_view("+");
    if (trimmed.empty()) throw Error(9);
    std::size_t point = trimmed.find('.');
    DigitArray new_int = ModFilter::FilterIntegerPart(trimmed.substr(0, point));
    DigitArray new_frac;
    bool one_point =
        point != std::string_view::npos && trimmed.find('.', point + 1) == std::string_view::npos;
    if (one_point) {
      new_frac = ModFilter::FilterFractionPart(trimmed.substr(point + 1));
    } else {
      new_frac = DigitArray::FromDigits("0");
    }
    int_part = std::move(new_int);
    frac_part = std::move(new_frac);
    f.EndTime = ClockReading();
    return true;
  });
}

}  // namespace

void FirstNum(Fields& f, std::string_view text) noexcept {
  ReadOperand(f, text, f.FirstSign, f.FirstInt, f.FirstFrac);
}

void SecondNum(Fields& f, std::string_view text) noexcept {
  ReadOperand(f, text, f.SecondSign, f.SecondInt, f.SecondFrac);
}

}  // namespace corvelanth::internal
