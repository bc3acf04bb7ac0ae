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
  std::string text;
  if (sign == "-") text += '-';
  for (std::size_t i = 0; i < int_part.size(); ++i) text += int_part.Text(i);
  bool zero_fraction = frac_part.size() == 1 && frac_part.Text(0) == "0";
  if (!frac_part.empty() && !zero_fraction) {
    text += '.';
    for (std::size_t i = 0; i < frac_part.size(); ++i) text += frac_part.Text(i);
  }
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
