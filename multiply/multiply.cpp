// Placeholder until long multiplication lands.
#include "component/operations.h"

namespace corvelanth::internal {

void Multiply(Fields&) noexcept {}

}  // namespace corvelanth::internal
