// The digit filters of operand intake.
#include <string>

#include "component/fields.h"
#include "component/message_box.h"
#include "filter/mod_filter.h"

namespace corvelanth::ModFilter {
namespace {

// The filters' failure tail: shows "The Error No is = N Error Description =
// D" and passes the failure on, so that intake ends through its own tail.
[[noreturn]] void ShowFailureAndRethrow() {
  Error e = internal::CurrentFailure();
  std::string text = "The Error No is = ";
  text += std::to_string(e.Number());
  text += " Error Description = ";
  text += e.Description();
  internal::ShowMessageBox(text);
  throw e;
}

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Collects the digit characters of `text` and drops the leading zeros; the
// zeros are skipped while collecting rather than removed afterwards, which
// gives the same array in one pass.
DigitArray FilterIntegerPart(std::string_view text) {
  try {
    DigitArray digits;
    digits.Reserve(text.size());
    for (char c : text) {
      if (!IsDigitChar(c)) continue;
      if (c == '0' && digits.empty()) continue;
      digits.Append(c);
    }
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
    for (char c : text) {
      if (IsDigitChar(c)) digits.Append(c);
    }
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
