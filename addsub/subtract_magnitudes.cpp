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
    const DigitArray& minuend_frac = second_is_larger ? f.SecondFrac : f.FirstFrac;
    const DigitArray& subtrahend_frac = second_is_larger ? f.FirstFrac : f.SecondFrac;
    const DigitArray& minuend_int = second_is_larger ? f.SecondInt : f.FirstInt;
    const DigitArray& subtrahend_int = second_is_larger ? f.FirstInt : f.SecondInt;
    const char* table = f.DigitTable.data();
    unsigned borrow = 0;
    std::size_t stop = SubtractColumns(minuend_frac.data(), subtrahend_frac.data(),
                                       f.ResultFrac.data(), f.FirstFrac.size(), table, borrow);
    if (stop == kAllColumns) {
      stop = SubtractColumns(minuend_int.data(), subtrahend_int.data(), f.ResultInt.data() + 1,
                             f.FirstInt.size(), table, borrow);
    }
    f.Carry = static_cast<std::uint8_t>(borrow);
    if (stop != kAllColumns) throw Error(13);
    assert(borrow == 0);
    return true;
  });
}

}  // namespace corvelanth::internal
