// Operand intake: FirstNum and SecondNum.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

#include "base/clock.h"
#include "base/operations.h"
#include "filter/mod_filter.h"

namespace corvelanth::internal {
namespace {

std::string_view TrimSpaces(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// Whether `text` lies (partly) in the storage `digits` reads.
bool Overlaps(std::string_view text, const SharedDigits& digits) noexcept {
  auto begin = reinterpret_cast<std::uintptr_t>(digits.data());
  auto end = begin + digits.Capacity();
  auto text_begin = reinterpret_cast<std::uintptr_t>(text.data());
  return text_begin < end && begin < text_begin + text.size();
}

// Reads `text` into one operand's sign and digit arrays.
//
// The sign comes from the first character after trimming spaces (U+0020
// only); the text splits at "."; the integer digits come from the first part,
// the fraction digits from the second when there is exactly one ".". An empty
// trimmed text fails with 9. The digit arrays are replaced together, only
// after room for both was made: on any failure they keep what they held, the
// sign keeps what was assigned from the first character and EndTime is not
// stamped. The filters write
// into the arrays' own storage (unless the text lies in it, or an array
// shares its storage with a flattened operand, which keeps it); a leading
// sign character is left out of the integer part's text, which the filter
// would drop as a non-digit anyway.
void ReadOperand(Fields& f, std::string_view text, SignText& sign, SharedDigits& int_part,
                 SharedDigits& frac_part) noexcept {
  Guarded(f, [&] {
    f.StartTime = ClockReading();
    std::string_view trimmed = TrimSpaces(text);
    char first = trimmed.empty() ? '\0' : trimmed.front();
    bool sign_first = first == '-' || first == '+';
    AssignText(sign, sign_first ? std::string_view(&first, 1) : std::string_view("+"));
    if (trimmed.empty()) throw Error(9);
    std::size_t point = trimmed.find('.');
    std::string_view int_text = trimmed.substr(0, point).substr(sign_first ? 1 : 0);
    std::string_view frac_text = "0";
    if (point != std::string_view::npos) {
      std::string_view rest = trimmed.substr(point + 1);
      if (rest.find('.') == std::string_view::npos) frac_text = rest;
    }
    if (Overlaps(text, int_part) || Overlaps(text, frac_part) || int_part.IsShared() ||
        frac_part.IsShared()) {
      // The text is read from the arrays themselves, or their storage is
      // not theirs alone: new arrays are built.
      DigitArray new_int = ModFilter::FilterIntegerPart(int_text);
      DigitArray new_frac = ModFilter::FilterFractionPart(frac_text);
      int_part = std::move(new_int);
      frac_part = std::move(new_frac);
    } else {
      std::size_t int_room = std::max<std::size_t>(int_text.size(), 1);
      std::size_t frac_room = std::max<std::size_t>(frac_text.size(), 1);
      DigitArray& int_cells = int_part.Mutable();  // its own: no copy
      DigitArray& frac_cells = frac_part.Mutable();
      if (int_cells.Capacity() < int_room) ModFilter::ReserveDigits(int_cells, int_room);
      if (frac_cells.Capacity() < frac_room) ModFilter::ReserveDigits(frac_cells, frac_room);
      ModFilter::FilterIntegerPartInto(int_text, int_cells);
      ModFilter::FilterFractionPartInto(frac_text, frac_cells);
    }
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
