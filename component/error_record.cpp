// The error type and the failure tail shared by every guarded routine.

#include "base/fields.h"

namespace corvelanth {
namespace {

// The platform's descriptions of its run-time error numbers.
std::string StandardDescription(int32_t number) {
  switch (number) {
    case 5:
      return "Invalid procedure call or argument";
    case 6:
      return "Overflow";
    case 7:
      return "Out of memory";
    case 9:
      return "Subscript out of range";
    case 13:
      return "Type mismatch";
    case 51:
      return "Internal error";
    default:
      return "Application-defined or object-defined error";
  }
}

}  // namespace

Error::Error(int32_t number) : number_(number), description_(StandardDescription(number)) {}

Error::Error(int32_t number, std::string description)
    : number_(number), description_(std::move(description)) {}

namespace internal {

void RecordCurrentFailure(Fields& f) noexcept {
  // The descriptions are short enough for the small-string buffer or were
  // allocated before the failure; copying them cannot fail in practice, and
  // if it does the number alone is kept.
  try {
    Error e = CurrentFailure();
    f.LastErrNum = e.Number();
    f.LastErrDescription = e.Description();
  } catch (...) {
    f.LastErrNum = 7;
    f.LastErrDescription.clear();
  }
}

}  // namespace internal
}  // namespace corvelanth
