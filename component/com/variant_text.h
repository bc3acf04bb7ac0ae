// Operands handed over as numbers: the exact decimal text of a numeric
// VARIANT, in the form operand intake reads.
#ifndef CORVELANTH_COMPONENT_COM_VARIANT_TEXT_H_
#define CORVELANTH_COMPONENT_COM_VARIANT_TEXT_H_

#include <windows.h>
// windows.h first
#include <oaidl.h>

#include <optional>
#include <string>

namespace corvelanth::internal {

// The decimal text of `value` when it holds a number of one of the kinds
// VT_I1, VT_I2, VT_I4, VT_I8, VT_INT, VT_UI1, VT_UI2, VT_UI4, VT_UI8,
// VT_UINT, VT_R4, VT_R8, VT_CY or VT_DECIMAL, by value or by reference (also
// behind one VT_VARIANT | VT_BYREF); no value for any other kind, for a null
// reference, for an infinity or NaN and for a VT_DECIMAL whose scale is
// above 28.
//
// The text never depends on the locale and has no exponent: an optional
// "-", the integer digits (none when the value is below 1), and "." with
// the fraction digits when there are any, without trailing zeros. Integers,
// currency and decimals come out exactly (VT_CY 1.5000 gives "1.5"); a
// float or double as the shortest text that reads back to the same value
// (1E+20 gives "100000000000000000000", 0.1 gives ".1"). Throws
// std::bad_alloc.
std::optional<std::string> NumericText(const VARIANT& value);

}  // namespace corvelanth::internal

#endif  // CORVELANTH_COMPONENT_COM_VARIANT_TEXT_H_
