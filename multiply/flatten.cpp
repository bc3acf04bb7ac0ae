// Operand flattening and the sign rule of products and quotients.
#include <cstdint>
#include <limits>

#include "filter/mod_filter.h"
#include "multiply/multiply.h"

namespace corvelanth::internal {
namespace {

void FlattenOne(const DigitArray& int_part, const DigitArray& frac_part, DigitArray& digits,
                std::int32_t& scale) {
  if (ModFilter::IsAllZero(int_part)) {
    digits = DigitArray::FromDigits("0");
  } else {
    digits = int_part;
  }
  if (ModFilter::IsAllZero(frac_part)) {
    scale = 0;
    return;
  }
  constexpr std::size_t kMaxElements = std::numeric_limits<std::int32_t>::max();
  if (frac_part.size() > kMaxElements - digits.size()) throw Error(6);
  digits.Append(frac_part.Cells());
  scale = static_cast<std::int32_t>(frac_part.size());
}

}  // namespace

bool FlattenOperands(Fields& f) noexcept {
  return Guarded(f, [&] {
    FlattenOne(f.FirstInt, f.FirstFrac, f.FirstDigits, f.FirstScale);
    FlattenOne(f.SecondInt, f.SecondFrac, f.SecondDigits, f.SecondScale);
    return true;
  });
}

void SetProductSign(Fields& f) { f.ResultSign = (f.FirstSign == f.SecondSign) ? "+" : "-"; }

}  // namespace corvelanth::internal
