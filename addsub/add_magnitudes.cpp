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
    const char* table = f.DigitTable.data();
    unsigned carry = 0;
    std::size_t stop = AddColumns(f.FirstFrac.data(), f.SecondFrac.data(), f.ResultFrac.data(),
                                  f.FirstFrac.size(), table, carry);
    if (stop == kAllColumns) {
      stop = AddColumns(f.FirstInt.data(), f.SecondInt.data(), f.ResultInt.data() + 1,
                        f.FirstInt.size(), table, carry);
    }
    f.Carry = static_cast<std::uint8_t>(carry);
    if (stop != kAllColumns) throw Error(13);
    if (carry != 0) f.ResultInt[0] = '1';
    return true;
  });
}

}  // namespace corvelanth::internal
