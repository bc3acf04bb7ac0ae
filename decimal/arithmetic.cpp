// Sums, differences and products of decimals, and the compound assignments.
#include "decimal/access.h"

namespace corvelanth {

using internal::DecimalAccess;
using internal::Natural;

namespace {

// a + b, or a - b when `subtract`: both coefficients brought to the larger
// scale, then the magnitudes added or the smaller taken from the larger.
Decimal AddSigned(const Decimal& a, const Decimal& b, bool subtract) {
  Natural storage;
  internal::AlignedPair aligned = internal::AlignScales(a, b, &storage);
  const Natural* ca = aligned.a;
  const Natural* cb = aligned.b;
  std::int64_t scale = aligned.scale;
  bool negative_a = a.IsNegative();
  bool negative_b = b.IsNegative() != (subtract && !b.IsZero());
  if (negative_a == negative_b) {
    return DecimalAccess::Make(internal::AddNatural(*ca, *cb), scale, negative_a);
  }
  if (internal::CompareNatural(*ca, *cb) >= 0) {
    return DecimalAccess::Make(internal::SubNatural(*ca, *cb), scale, negative_a);
  }
  return DecimalAccess::Make(internal::SubNatural(*cb, *ca), scale, negative_b);
}

}  // namespace

Decimal operator+(const Decimal& a, const Decimal& b) { return AddSigned(a, b, false); }
Decimal operator-(const Decimal& a, const Decimal& b) { return AddSigned(a, b, true); }

Decimal operator*(const Decimal& a, const Decimal& b) {
  std::int64_t scale = a.Scale() + b.Scale();
  internal::CheckScale(scale);
  return DecimalAccess::Make(
      internal::MulNatural(DecimalAccess::Coefficient(a), DecimalAccess::Coefficient(b)), scale,
      a.IsNegative() != b.IsNegative());
}

// Each computes the result aside and moves it in, so that a throw leaves
// the left side as it was.
Decimal& Decimal::operator+=(const Decimal& other) { return *this = *this + other; }
Decimal& Decimal::operator-=(const Decimal& other) { return *this = *this - other; }
Decimal& Decimal::operator*=(const Decimal& other) { return *this = *this * other; }
Decimal& Decimal::operator%=(const Decimal& other) { return *this = *this % other; }

}  // namespace corvelanth
