// Flattening and the sign rule shared by multiplication and division.
#ifndef CORVELANTH_MULTIPLY_MULTIPLY_H_
#define CORVELANTH_MULTIPLY_MULTIPLY_H_

#include "base/fields.h"

namespace corvelanth::internal {

// Builds FirstDigits/FirstScale and then SecondDigits/SecondScale: the integer
// digits ("0" alone when they are all zeros) followed by the fraction digits
// (none, scale 0, when they are all zeros). Guarded: returns false after
// recording a failure, leaving the fields assigned so far as they are.
bool FlattenOperands(Fields& f) noexcept;

// ResultSign becomes "+" when the two sign texts are equal, "-" otherwise.
void SetProductSign(Fields& f);

}  // namespace corvelanth::internal

#endif  // CORVELANTH_MULTIPLY_MULTIPLY_H_
