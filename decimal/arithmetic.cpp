// Sums, differences and products of decimals, and the compound assignments.
#include <cstdint>
#include <utility>

#include "decimal/access.h"

namespace corvelanth {

using internal::DecimalAccess;
using internal::Natural;

namespace {

// a + b, or a - b when `subtract`. Equal scales: the magnitudes added, or
// the smaller taken from the larger. Otherwise the coefficient at the
// smaller scale is brought up to the larger inside the sum or difference
// (AddShiftedNatural, SubShiftedNatural), not written out first.
Decimal AddSigned(const Decimal& a, const Decimal& b, bool subtract) {
  const Natural& ca = DecimalAccess::Coefficient(a);
  const Natural& cb = DecimalAccess::Coefficient(b);
  bool negative_a = a.IsNegative();
  bool negative_b = b.IsNegative() != (subtract && !b.IsZero());
  if (a.Scale() == b.Scale()) {
    std::int64_t scale = a.Scale();
    if (negative_a == negative_b) {
      return DecimalAccess::Make(internal::AddNatural(ca, cb), scale, negative_a);
    }
    if (internal::CompareNatural(ca, cb) >= 0) {
      return DecimalAccess::Make(internal::SubNatural(ca, cb), scale, negative_a);
    }
    return DecimalAccess::Make(internal::SubNatural(cb, ca), scale, negative_b);
  }
  // x at the larger scale, y 10^s beside it.
  bool a_up = a.Scale() < b.Scale();
  const Natural& x = a_up ? cb : ca;
  const Natural& y = a_up ? ca : cb;
  bool negative_x = a_up ? negative_b : negative_a;
  bool negative_y = a_up ? negative_a : negative_b;
  std::int64_t scale = a_up ? b.Scale() : a.Scale();
  auto s = static_cast<std::uint64_t>(a_up ? b.Scale() - a.Scale() : a.Scale() - b.Scale());
  if (negative_x == negative_y) {
    return DecimalAccess::Make(internal::AddShiftedNatural(x, y, s), scale, negative_x);
  }
  bool shifted_larger = false;
  Natural r = internal::SubShiftedNatural(x, y, s, &shifted_larger);
  return DecimalAccess::Make(std::move(r), scale, shifted_larger ? negative_y : negative_x);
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
