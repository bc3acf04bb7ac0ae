// ModFilter: the stateless routines shared by the calculator's subsystems.
// They belong to no object and never write an error record.
#ifndef CORVELANTH_FILTER_MOD_FILTER_H_
#define CORVELANTH_FILTER_MOD_FILTER_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "base/digit_array.h"
#include "base/shared_digits.h"

namespace corvelanth::ModFilter {

using internal::DigitArray;
using internal::SharedDigits;

// The digit characters of `text`, in order, without leading zeros; "0" when
// none is left. On failure the message box is shown and the failure goes on
// to the caller.
DigitArray FilterIntegerPart(std::string_view text);
// As FilterIntegerPart, but strips trailing zeros instead of leading ones.
DigitArray FilterFractionPart(std::string_view text);

// Makes room for `count` elements in `digits`, keeping its elements. On
// failure the message box is shown and the failure goes on to the caller, as
// from a filter.
void ReserveDigits(DigitArray& digits, std::size_t count);
// The filters writing into `digits`, in the storage it already has: `digits`
// becomes FilterIntegerPart(text) or FilterFractionPart(text). Requires room
// for max(text.size(), 1) elements (ReserveDigits) and `text` not within the
// storage of `digits`; then they cannot fail.
void FilterIntegerPartInto(std::string_view text, DigitArray& digits) noexcept;
void FilterFractionPartInto(std::string_view text, DigitArray& digits) noexcept;

// `text` without its leading "0" characters (all of them, also the one before
// a decimal point): a view of the rest of `text`.
std::string_view TrimLeadingZeros(std::string_view text) noexcept;

// `digits` widened to indices 0 to last_index: "0" before its elements
// (WidenLeft) or after them (WidenRight), in its own storage when that is
// large enough. Requires last_index > digits.LastIndex(). On failure
// (exhausted memory) `digits` is unchanged.
void WidenLeft(DigitArray& digits, std::int32_t last_index);
void WidenRight(DigitArray& digits, std::int32_t last_index);
// The same for an operand field: one that shares its storage gets the
// widened digits in storage of its own, built beside the shared ones (not a
// copy widened afterwards); on failure it is unchanged.
void WidenLeft(SharedDigits& digits, std::int32_t last_index);
void WidenRight(SharedDigits& digits, std::int32_t last_index);

// True when every element is the text "0" (also for an array without
// elements). Stops at the first element that is not "0"; inline, as most
// arrays it is asked about are short.
inline bool IsAllZero(const DigitArray& digits) noexcept {
  for (char c : digits.Cells()) {
    if (c != '0') return false;
  }
  return true;
}

// Compares two digit arrays, length first, then element by element by
// character code: 0 when `first` is greater, 1 when smaller, 2 when equal.
// Orders numbers correctly only for arrays without leading zeros.
std::uint8_t CompareDigits(const DigitArray& first, const DigitArray& second) noexcept;

}  // namespace corvelanth::ModFilter

#endif  // CORVELANTH_FILTER_MOD_FILTER_H_
