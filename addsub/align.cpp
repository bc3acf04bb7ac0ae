// Operand alignment for addition and subtraction.
#include <cstdint>
#include <limits>

#include "addsub/addsub.h"
#include "filter/mod_filter.h"

namespace corvelanth::internal {
namespace {

// The last index of an operand array as the 32-bit index the widening
// routines take; an array beyond that range fails with overflow (6).
std::int32_t LastIndex32(const DigitArray& digits) {
  std::int64_t last = digits.LastIndex();
  if (last > std::numeric_limits<std::int32_t>::max()) throw Error(6);
  return static_cast<std::int32_t>(last);
}

}  // namespace

// AlignOperands: the integer pair first, then the fraction pair. Of each pair
// only the narrower array is widened to the partner's width, in its own
// storage when that is large enough; values are unchanged. Each widening
// moves the narrower array's digits at most once.
bool AlignOperands(Fields& f) noexcept {
  return Guarded(f, [&] {
    std::int32_t a = LastIndex32(f.FirstInt);
    std::int32_t b = LastIndex32(f.SecondInt);
    if (a > b) {
      ModFilter::WidenLeft(f.SecondInt, a);
    } else if (b > a) {
      ModFilter::WidenLeft(f.FirstInt, b);
    }
    std::int32_t c = LastIndex32(f.FirstFrac);
    std::int32_t d = LastIndex32(f.SecondFrac);
    if (c == d) return true;
    if (c > d) {
      ModFilter::WidenRight(f.SecondFrac, c);
    } else {
      ModFilter::WidenRight(f.FirstFrac, d);
    }
    return true;
  });
}

}  // namespace corvelanth::internal
