// Powers of decimals.
#include <cmath>
#include <limits>
#include <new>

#include "decimal/access.h"

namespace corvelanth {

using internal::DecimalAccess;
using internal::Natural;

namespace {

// A lower bound of log10 of the coefficient c >= 1: the digit count less
// 17 plus the log of the top 17 digits, less a margin for the double's
// rounding.
double Log10Below(const Natural& c) {
  std::uint64_t digits = internal::NaturalDigits(c);
  if (digits <= 17) {
    double value =
        static_cast<double>(c[0]) + (c.size() > 1 ? 1e18 * static_cast<double>(c[1]) : 0);
    return std::log10(value) - 1e-12;
  }
  Natural top;
  internal::ShiftDown(c, digits - 17, &top);
  double high = static_cast<double>(top[0]);
  return std::log10(high) + static_cast<double>(digits - 17) - 1e-9;
}

// The most digits a coefficient can be asked to have: more than any memory
// holds (4 10^17 bytes), so a power beyond it fails at once with
// std::bad_alloc instead of squaring until the memory runs out.
constexpr double kMaxDigits = 1e18;

// The exact a^n for n >= 0 (as an unsigned count), scale a.Scale() n.
Decimal ExactPower(const Decimal& a, std::uint64_t n) {
  if (n == 0) return Decimal(1);
  std::uint64_t scale = static_cast<std::uint64_t>(a.Scale());
  if (scale != 0 && n > static_cast<std::uint64_t>(Decimal::kMaxScale) / scale) {
    throw ScaleError("the scale of the power exceeds the largest scale");
  }
  bool negative = a.IsNegative() && (n & 1) != 0;
  if (!a.IsZero() &&
      static_cast<double>(n) * Log10Below(DecimalAccess::Coefficient(a)) > kMaxDigits) {
    throw std::bad_alloc();
  }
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
  // |a| >= 10^g with g > 0 gives |a^n| <= 10^(-g m): below a unit of the
  // scale's last digit by more than ten, the result is that of a tiny
  // non-zero value, without the power.
  double g = Log10Below(DecimalAccess::Coefficient(a)) - static_cast<double>(a.Scale());
  if (g > 0 && static_cast<double>(m) * g > static_cast<double>(scale) + 2) {
    bool negative = a.IsNegative() && (m & 1) != 0;
    return DecimalAccess::Make(
        internal::RoundKept({}, internal::Dropped::kBelowHalf, negative, mode), scale, negative);
  }
  return Divide(Decimal(1), ExactPower(a, m), scale, mode);
}

}  // namespace corvelanth
