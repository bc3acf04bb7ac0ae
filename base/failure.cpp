// The classification of the failure in flight.
#include "base/failure.h"

#include <new>
#include <stdexcept>

namespace corvelanth::internal {

Error CurrentFailure() {
  try {
    throw;
  } catch (const Error& e) {
    return e;
  } catch (const std::bad_alloc&) {
    return Error(7);
  } catch (const std::length_error&) {
    return Error(7);
  } catch (...) {
    return Error(51);
  }
}

}  // namespace corvelanth::internal
