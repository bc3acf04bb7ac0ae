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

// The identification banner.
std::string Banner();

}  // namespace corvelanth::internal

#endif  // CORVELANTH_COMPONENT_OPERATIONS_H_
