// Magnitude addition: column addition with carry.
#include <cassert>

#include "addsub/addsub.h"

namespace corvelanth::internal {

// AddMagnitudes:
//   1. Carry = 0;
//   2. fraction columns i = m down to 0 into ResultFrac[i];
//   3. integer columns i = n down to 0 into ResultInt[i + 1], the carry out
//      of fraction column 0 entering integer column n;
//   4. a final carry sets ResultInt[0] to "1"; otherwise it stays unset.
// Every digit is read and checked in the column that uses it, so a slot that
// is not a digit stops the work there, with the columns to its right written.
bool AddMagnitudes(Fields& f) noexcept {
  return Guarded(f, [&] {
    AssertColumnShape(f);
    f.Carry = 0;
    RequireDigitTable(f);
    const char* first = f.FirstFrac.data();
    const char* second = f.SecondFrac.data();
    for (std::size_t i = f.FirstFrac.size(); i-- > 0;) {
      AddFractionColumn(f, ColumnDigit(first[i]), ColumnDigit(second[i]), i);
    }
    first = f.FirstInt.data();
    second = f.SecondInt.data();
    for (std::size_t i = f.FirstInt.size(); i-- > 0;) {
      AddIntegerColumn(f, ColumnDigit(first[i]), ColumnDigit(second[i]), i);
    }
    if (f.Carry != 0) f.ResultInt[0] = '1';
    return true;
  });
}

}  // namespace corvelanth::internal
