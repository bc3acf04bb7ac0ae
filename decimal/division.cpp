// Quotients of decimals: Divide at a scale, DivMod and the remainder.
#include "decimal/access.h"

namespace corvelanth {

using internal::DecimalAccess;
using internal::Natural;

// a / b 10^scale = (ca 10^e) / cb with e = scale + sb - sa, or ca / (cb
// 10^-e) for e < 0: one division of words (QuotientNatural), and the
// remainder against half the divisor for the rounding.
Decimal Divide(const Decimal& a, const Decimal& b, std::int64_t scale, RoundingMode mode) {
  internal::CheckScale(scale);
  if (b.IsZero()) throw DivisionByZero();
  bool negative = a.IsNegative() != b.IsNegative();
  if (a.IsZero()) return DecimalAccess::Make({}, scale, false);
  std::int64_t e = scale + b.Scale() - a.Scale();
  Natural numerator;
  Natural denominator;
  const Natural* n = &DecimalAccess::Coefficient(a);
  const Natural* d = &DecimalAccess::Coefficient(b);
  if (e > 0) {
    numerator = internal::ShiftUp(*n, static_cast<std::uint64_t>(e));
    n = &numerator;
  } else if (e < 0) {
    denominator = internal::ShiftUp(*d, static_cast<std::uint64_t>(-e));
    d = &denominator;
  }
  // Toward zero the remainder's class is never looked at.
  internal::Dropped dropped = internal::Dropped::kZero;
  Natural q =
      internal::QuotientNatural(*n, *d, mode == RoundingMode::kTowardZero ? nullptr : &dropped);
  return DecimalAccess::Make(internal::RoundKept(std::move(q), dropped, negative, mode), scale,
                             negative);
}

// Both coefficients at the larger scale S: ca' = q cb' + r' gives a = q b +
// r' 10^-S.
DivModResult DivMod(const Decimal& a, const Decimal& b) {
  if (b.IsZero()) throw DivisionByZero();
  Natural storage;
  internal::AlignedPair aligned = internal::AlignScales(a, b, &storage);
  Natural q;
  Natural r;
  internal::DivRemNatural(*aligned.a, *aligned.b, &q, &r);
  DivModResult result;
  result.quotient = DecimalAccess::Make(std::move(q), 0, a.IsNegative() != b.IsNegative());
  result.remainder = DecimalAccess::Make(std::move(r), aligned.scale, a.IsNegative());
  return result;
}

// The remainder of DivMod without its quotient.
Decimal operator%(const Decimal& a, const Decimal& b) {
  if (b.IsZero()) throw DivisionByZero();
  Natural storage;
  internal::AlignedPair aligned = internal::AlignScales(a, b, &storage);
  return DecimalAccess::Make(internal::RemNatural(*aligned.a, *aligned.b), aligned.scale,
                             a.IsNegative());
}

}  // namespace corvelanth
