// The public helpers for a client that reuses one object: clearing the
// error record and the operands as read.
#include <string>

#include "base/digit_array.h"
#include "base/fields.h"

namespace corvelanth {
namespace {

using internal::DigitArray;

// The sign and digit texts of one operand: "-" for a negative sign, the
// integer digits, then "." and the fraction digits unless the fraction is
// the lone "0". Unset and empty elements give nothing.
std::string OperandValue(const internal::SignText& sign, const DigitArray& int_part,
                         const DigitArray& frac_part) {
  // Sized once for every cell, then cut to what the set elements hold.
  std::string text(1 + int_part.size() + 1 + frac_part.size(), '\0');
  char* out = text.data();
  if (sign == "-") *out++ = '-';
  out = internal::CopySetElements(int_part, out);
  bool zero_fraction = frac_part.size() == 1 && frac_part.Text(0) == "0";
  if (!frac_part.empty() && !zero_fraction) {
    *out++ = '.';
    out = internal::CopySetElements(frac_part, out);
  }
  text.resize(static_cast<std::size_t>(out - text.data()));
  return text;
}

}  // namespace

// A moved-from object not used since has a clear record already.
void ClearError(MathOperator& calc) noexcept {
  if (internal::Fields* f = internal::FieldsAccess::IfAny(calc)) {
    f->LastErrNum = 0;
    f->LastErrDescription.clear();
  }
}

std::string FirstNumValue(const MathOperator& calc) {
  const internal::Fields& f = internal::FieldsAccess::Of(calc);
  return OperandValue(f.FirstSign, f.FirstInt, f.FirstFrac);
}

std::string SecondNumValue(const MathOperator& calc) {
  const internal::Fields& f = internal::FieldsAccess::Of(calc);
  return OperandValue(f.SecondSign, f.SecondInt, f.SecondFrac);
}

}  // namespace corvelanth
