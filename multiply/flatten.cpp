// Operand flattening and the sign rule of products and quotients.
#include <cstdint>
#include <limits>

#include "filter/mod_filter.h"
#include "multiply/multiply.h"

namespace corvelanth::internal {
namespace {

// One operand: the integer digits ("0" alone when all are zeros), then the
// fraction digits unless all are zeros; scale is the number of fraction
// digits appended. An array beyond the 32-bit index range fails with 6. A
// whole operand's flattened form is its integer digits exactly: a long one
// shares the integer part's storage (SharedDigits::ShareFrom), which the
// operand field still reads as before; a short one is copied.
void FlattenOne(SharedDigits& int_part, const DigitArray& frac_part, SharedDigits& field,
                std::int32_t& scale) {
  constexpr std::size_t kMaxElements = std::numeric_limits<std::int32_t>::max();
  const bool frac_zero = ModFilter::IsAllZero(frac_part);
  if (ModFilter::IsAllZero(int_part)) {
    field.Assign("0");
  } else {
    if (int_part.size() > kMaxElements) throw Error(6);
    if (frac_zero) {
      field.ShareFrom(int_part);
      scale = 0;
      return;
    }
    field.Assign(int_part.Cells());
  }
  DigitArray& digits = field.Mutable();  // its own now: no copy
  if (frac_zero) {
    scale = 0;
    return;
  }
  if (frac_part.size() > kMaxElements - digits.size()) throw Error(6);
  digits.Append(frac_part.Cells());
  scale = static_cast<std::int32_t>(frac_part.size());
}

}  // namespace

// FlattenOperands: the first operand is completed before the second is
// begun; the operand fields are only read.
bool FlattenOperands(Fields& f) noexcept {
  return Guarded(f, [&] {
    FlattenOne(f.FirstInt, f.FirstFrac, f.FirstDigits, f.FirstScale);
    FlattenOne(f.SecondInt, f.SecondFrac, f.SecondDigits, f.SecondScale);
    return true;
  });
}

// SetProductSign: "+" for equal sign texts (both empty included), "-"
// otherwise. Cannot fail.
void SetProductSign(Fields& f) {
  AssignText(f.ResultSign, SameText(f.FirstSign, f.SecondSign) ? "+" : "-");
}

}  // namespace corvelanth::internal
