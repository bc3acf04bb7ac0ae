// Flattening and the sign rule shared by multiplication and division.
#ifndef CORVELANTH_MULTIPLY_MULTIPLY_H_
#define CORVELANTH_MULTIPLY_MULTIPLY_H_

#include <optional>

#include "base/fields.h"

namespace corvelanth::internal {

// Builds FirstDigits/FirstScale and then SecondDigits/SecondScale: the integer
// digits ("0" alone when they are all zeros) followed by the fraction digits
// (none, scale 0, when they are all zeros). Guarded: returns false after
// recording a failure, leaving the fields assigned so far as they are.
bool FlattenOperands(Fields& f) noexcept;

// Multiply's steps 2 to 5 for operands whose product goes by words
// (MulWords on words of eighteen digits, or MulNtt16 on words of sixteen
// where Ntt16Preferred picks it): both operands of digits and not zero, one
// of more than kShortProductDigits flattened digits, within the 32-bit index
// range. The factors' words are read from the operand arrays in place, and
// the flattened copies, the sign and the result arrays are made after the
// product's words, so that none of them is held while the product is
// formed; the result's digits are written straight into ResultInt. Fields
// end as Multiply's steps leave them, also on a failure.
//
// No value, and nothing changed, for other operands; otherwise true once the
// result is placed, false when flattening recorded a failure. A failure of
// the product (std::bad_alloc) is thrown after the steps before it ran.
std::optional<bool> MultiplyLongOperands(Fields& f);

// ResultSign becomes "+" when the two sign texts are equal, "-" otherwise.
void SetProductSign(Fields& f);

}  // namespace corvelanth::internal

#endif  // CORVELANTH_MULTIPLY_MULTIPLY_H_
