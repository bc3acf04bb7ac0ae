// Placeholder until division lands.
#include "component/operations.h"

namespace corvelanth::internal {

void Division(Fields&) noexcept {}

}  // namespace corvelanth::internal
