// The digit filters of operand intake.
#include <algorithm>
#include <charconv>
#include <string>

#include "component/fields.h"
#include "component/message_box.h"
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

// Collects the digit characters of `text` and drops the leading zeros; the
// zeros are skipped while collecting rather than removed afterwards, which
// gives the same array in one pass.
DigitArray FilterIntegerPart(std::string_view text) {
  try {
    DigitArray digits;
    digits.Reserve(text.size());
    CollectDigits(text, /*skip_leading_zeros=*/true, digits);
    if (digits.empty()) digits.Append('0');
    return digits;
  } catch (...) {
    ShowFailureAndRethrow();
  }
}

// Collects the digit characters of `text` and strips its trailing zeros.
DigitArray FilterFractionPart(std::string_view text) {
  try {
    DigitArray digits;
    digits.Reserve(text.size());
    CollectDigits(text, /*skip_leading_zeros=*/false, digits);
    std::string& cells = digits.Cells();
    std::size_t keep = cells.find_last_not_of('0');
    cells.resize(keep == std::string::npos ? 0 : keep + 1);
    if (digits.empty()) digits.Append('0');
    return digits;
  } catch (...) {
    ShowFailureAndRethrow();
  }
}

}  // namespace corvelanth::ModFilter
