// Powers of decimals.
#include <limits>

#include "decimal/access.h"

namespace corvelanth {

using internal::DecimalAccess;
using internal::Natural;

namespace {

// The exact a^n for n >= 0 (as an unsigned count), scale a.Scale() n.
Decimal ExactPower(const Decimal& a, std::uint64_t n) {
  if (n == 0) return Decimal(1);
  std::uint64_t scale = static_cast<std::uint64_t>(a.Scale());
  if (scale != 0 && n > static_cast<std::uint64_t>(Decimal::kMaxScale) / scale) {
    throw ScaleError("the scale of the power exceeds the largest scale");
  }
  bool negative = a.IsNegative() && (n & 1) != 0;
  return DecimalAccess::Make(internal::PowNatural(DecimalAccess::Coefficient(a), n),
                             static_cast<std::int64_t>(scale * n), negative);
}

}  // namespace

Decimal Pow(const Decimal& a, std::int64_t n) {
  if (n < 0) throw NegativePowerWithoutScale();
  return ExactPower(a, static_cast<std::uint64_t>(n));
}

// For n < 0 the exact a^-n, then one correctly rounded division 1 / a^-n.
Decimal Pow(const Decimal& a, std::int64_t n, std::int64_t scale, RoundingMode mode) {
  internal::CheckScale(scale);
  if (n >= 0) return Rescale(ExactPower(a, static_cast<std::uint64_t>(n)), scale, mode);
  if (a.IsZero()) throw DivisionByZero();
  std::uint64_t m = 0 - static_cast<std::uint64_t>(n);
  return Divide(Decimal(1), ExactPower(a, m), scale, mode);
}

}  // namespace corvelanth
