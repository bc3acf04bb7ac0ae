// Test helpers: building and describing field states.
#ifndef CORVELANTH_TESTS_SUPPORT_FIELDS_UTIL_H_
#define CORVELANTH_TESTS_SUPPORT_FIELDS_UTIL_H_

#include <initializer_list>
#include <optional>
#include <string>

#include "base/digit_array.h"
#include "base/fields.h"
#include "corvelanth/math_operator.h"

namespace corvelanth::testing {

using internal::DigitArray;
using internal::Fields;

// Marks an unset element in Arr({...}).
inline constexpr std::nullopt_t U = std::nullopt;

// A DigitArray from element texts: Arr({"1", "2", U}) is ["1","2",unset];
// Arr({""}) holds one empty text; Arr({}) has no elements.
DigitArray Arr(std::initializer_list<std::optional<std::string>> elements);

inline Fields& FieldsOf(MathOperator& m) { return internal::FieldsAccess::Of(m); }

}  // namespace corvelanth::testing

namespace corvelanth::internal {
// Lets GoogleTest print arrays as ["1","2",unset].
inline void PrintTo(const DigitArray& a, std::ostream* os) { *os << a.Describe(); }
}  // namespace corvelanth::internal

#endif  // CORVELANTH_TESTS_SUPPORT_FIELDS_UTIL_H_
