// Magnitude subtraction: column subtraction with borrow.
#include <cassert>

#include "addsub/addsub.h"

namespace corvelanth::internal {

// SubtractMagnitudes:
//   1. Carry (the borrow) = 0;
//   2. fraction columns i = m down to 0 into ResultFrac[i];
//   3. integer columns i = n down to 0 into ResultInt[i + 1], a borrow left
//      by fraction column 0 taken from integer column n.
// The minuend is the second operand when second_is_larger, else the first.
// Being the larger magnitude, it leaves no borrow after integer column 0, so
// ResultInt[0] stays unset. Leading and trailing zeros are written as digits.
bool SubtractMagnitudes(Fields& f, bool second_is_larger) noexcept {
  return Guarded(f, [&] {
    AssertColumnShape(f);
    f.Carry = 0;
    RequireDigitTable(f);
    const char* minuend = second_is_larger ? f.SecondFrac.data() : f.FirstFrac.data();
    const char* subtrahend = second_is_larger ? f.FirstFrac.data() : f.SecondFrac.data();
    for (std::size_t i = f.FirstFrac.size(); i-- > 0;) {
      SubtractFractionColumn(f, ColumnDigit(minuend[i]), ColumnDigit(subtrahend[i]), i);
    }
    minuend = second_is_larger ? f.SecondInt.data() : f.FirstInt.data();
    subtrahend = second_is_larger ? f.FirstInt.data() : f.SecondInt.data();
    for (std::size_t i = f.FirstInt.size(); i-- > 0;) {
      SubtractIntegerColumn(f, ColumnDigit(minuend[i]), ColumnDigit(subtrahend[i]), i);
    }
    assert(f.Carry == 0);
    return true;
  });
}

}  // namespace corvelanth::internal
