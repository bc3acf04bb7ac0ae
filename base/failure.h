// The failure in flight as an Error, for the failure tails of every layer.
#ifndef CORVELANTH_BASE_FAILURE_H_
#define CORVELANTH_BASE_FAILURE_H_

#include "corvelanth/math_operator.h"

namespace corvelanth::internal {

// The failure in flight, as an Error: an Error as it is, exhausted memory as
// 7, anything else as 51. Call only inside a catch block.
Error CurrentFailure();

}  // namespace corvelanth::internal

#endif  // CORVELANTH_BASE_FAILURE_H_
