// Placeholder until addition and subtraction land.
#include "component/operations.h"

namespace corvelanth::internal {

bool Addtion(Fields&) noexcept { return false; }
bool Subtraction(Fields&) noexcept { return false; }

}  // namespace corvelanth::internal
