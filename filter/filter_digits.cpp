// The digit filters of operand intake.
#include <algorithm>
#include <cassert>
#include <charconv>
#include <string>

#include "base/failure.h"
#include "base/message_box.h"
#include "filter/mod_filter.h"

namespace corvelanth::ModFilter {
namespace {

// The filters' failure tail: shows "The Error No is = N Error Description =
// D" and passes the failure on, so that intake ends through its own tail. The
// text is formed in a local buffer: when memory is exhausted the box must
// still be shown.
[[noreturn]] void ShowFailureAndRethrow() {
  Error e = internal::CurrentFailure();
  constexpr std::string_view kNumber = "The Error No is = ";
  constexpr std::string_view kDescription = " Error Description = ";
  char text[512];
  char* out = std::copy(kNumber.begin(), kNumber.end(), text);
  out = std::to_chars(out, out + 12, e.Number()).ptr;
  out = std::copy(kDescription.begin(), kDescription.end(), out);
  std::size_t room = static_cast<std::size_t>(text + sizeof text - out);
  std::string_view description = std::string_view(e.Description()).substr(0, room);
  out = std::copy(description.begin(), description.end(), out);
  internal::ShowMessageBox(std::string_view(text, static_cast<std::size_t>(out - text)));
  throw e;
}

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// Appends the digit characters of `text` to `digits`, in order, a run of
// consecutive digits at a time. With `skip_leading_zeros`, zeros are dropped
// while `digits` is still empty.
void CollectDigits(std::string_view text, bool skip_leading_zeros, DigitArray& digits) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    while (p < end && !IsDigitChar(*p)) ++p;
    const char* run = p;
    while (p < end && IsDigitChar(*p)) ++p;
    if (skip_leading_zeros && digits.empty()) {
      while (run < p && *run == '0') ++run;
    }
    digits.Append(std::string_view(run, static_cast<std::size_t>(p - run)));
  }
}

}  // namespace

void ReserveDigits(DigitArray& digits, std::size_t count) {
  try {
    digits.Reserve(count);
  } catch (...) {
    ShowFailureAndRethrow();
  }
}

// A text of digits alone (the usual operand) is copied from its first
// non-zero digit in one piece; any other is collected a run of digits at a
// time. The zeros are skipped while collecting rather than removed
// afterwards, which gives the same array in one pass.
void FilterIntegerPartInto(std::string_view text, DigitArray& digits) noexcept {
  assert(digits.Capacity() >= std::max<std::size_t>(text.size(), 1));
  if (DigitArray::AllDigitCells(text)) {
    std::size_t first = text.find_first_not_of('0');
    if (first == std::string_view::npos) {
      digits.Cells().assign(1, '0');
    } else {
      digits.Cells().assign(text.substr(first));
    }
    return;
  }
  digits.Clear();
  CollectDigits(text, /*skip_leading_zeros=*/true, digits);
  if (digits.empty()) digits.Append('0');
}

// Collects the digit characters of `text` (a text of digits alone in one
// piece) and strips the trailing zeros.
void FilterFractionPartInto(std::string_view text, DigitArray& digits) noexcept {
  assert(digits.Capacity() >= std::max<std::size_t>(text.size(), 1));
  std::string& cells = digits.Cells();
  if (DigitArray::AllDigitCells(text)) {
    cells.assign(text.substr(0, text.find_last_not_of('0') + 1));  // npos + 1 is 0
  } else {
    cells.clear();
    CollectDigits(text, /*skip_leading_zeros=*/false, digits);
    std::size_t keep = cells.find_last_not_of('0');
    cells.resize(keep == std::string::npos ? 0 : keep + 1);
  }
  if (cells.empty()) cells.push_back('0');
}

DigitArray FilterIntegerPart(std::string_view text) {
  try {
    DigitArray digits;
    digits.Reserve(text.size());
    FilterIntegerPartInto(text, digits);
    return digits;
  } catch (...) {
    ShowFailureAndRethrow();
  }
}

DigitArray FilterFractionPart(std::string_view text) {
  try {
    DigitArray digits;
    digits.Reserve(text.size());
    FilterFractionPartInto(text, digits);
    return digits;
  } catch (...) {
    ShowFailureAndRethrow();
  }
}

}  // namespace corvelanth::ModFilter
