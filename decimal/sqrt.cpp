// Square roots of decimals.
#include "decimal/access.h"

namespace corvelanth {

using internal::DecimalAccess;
using internal::Natural;

// sqrt(ca 10^-sa) 10^scale = sqrt(ca 10^e) with e = 2 scale - sa. For e >= 0
// the integer root s of ca 10^e and its remainder r settle the rounding: the
// root lies above s + 1/2 exactly when r > s (r = s is below, as (s + 1/2)^2
// = s^2 + s + 1/4), and no tie can occur. For e < 0 the root is taken at
// ceil(sa / 2) places and cut to `scale` with the remainder as a sticky
// digit.
Decimal Sqrt(const Decimal& a, std::int64_t scale, RoundingMode mode) {
  internal::CheckScale(scale);
  if (a.IsNegative()) throw NegativeSquareRoot();
  if (a.IsZero()) return DecimalAccess::Make({}, scale, false);
  const Natural& ca = DecimalAccess::Coefficient(a);
  std::int64_t e = 2 * scale - a.Scale();
  if (e >= 0) {
    Natural r;
    Natural s = internal::SqrtRemNatural(internal::ShiftUp(ca, static_cast<std::uint64_t>(e)), &r);
    internal::Dropped dropped = r.empty() ? internal::Dropped::kZero
                                : internal::CompareNatural(r, s) > 0
                                    ? internal::Dropped::kAboveHalf
                                    : internal::Dropped::kBelowHalf;
    return DecimalAccess::Make(internal::RoundKept(std::move(s), dropped, false, mode), scale,
                               false);
  }
  std::int64_t wide = (a.Scale() + 1) / 2;
  Natural r;
  Natural s = internal::SqrtRemNatural(
      internal::ShiftUp(ca, static_cast<std::uint64_t>(2 * wide - a.Scale())), &r);
  Natural kept =
      internal::RoundDropping(s, static_cast<std::uint64_t>(wide - scale), !r.empty(), false, mode);
  return DecimalAccess::Make(std::move(kept), scale, false);
}

}  // namespace corvelanth
