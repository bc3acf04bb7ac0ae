// The public members of MathOperator as routines on Fields. Each subsystem
// defines its own: intake and Result in component/, the additive operations
// in addsub/, Multiply in multiply/, Division in divide/.
#ifndef CORVELANTH_COMPONENT_OPERATIONS_H_
#define CORVELANTH_COMPONENT_OPERATIONS_H_

#include <string>
#include <string_view>

#include "base/fields.h"

namespace corvelanth::internal {

void FirstNum(Fields& f, std::string_view text) noexcept;
void SecondNum(Fields& f, std::string_view text) noexcept;
// Throws Error; leaves the error record untouched.
std::string Result(Fields& f);
bool Addtion(Fields& f) noexcept;
bool Subtraction(Fields& f) noexcept;
void Multiply(Fields& f) noexcept;
void Division(Fields& f) noexcept;

// The operations of the second interface, on the Decimal type (component/).
// Guarded and timed as the four operations are.
std::int32_t Compare(Fields& f) noexcept;
void Remainder(Fields& f) noexcept;
void IntegerDivision(Fields& f) noexcept;
void Power(Fields& f) noexcept;
void SquareRoot(Fields& f) noexcept;
// Sets DivisionScale; a value outside 0 to kMaxDivisionScale fails with 5
// and changes nothing. Guarded, not timed.
void SetDivisionScale(Fields& f, std::int32_t scale) noexcept;

// The identification banner.
std::string Banner();

}  // namespace corvelanth::internal

#endif  // CORVELANTH_COMPONENT_OPERATIONS_H_
