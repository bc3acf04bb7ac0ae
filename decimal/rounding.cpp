// Rounding: the choice of the rounding modes, and Round, Truncate, Floor,
// Ceil and Rescale.
#include <cassert>
#include <string>

#include "decimal/access.h"

namespace corvelanth {
namespace internal {

// Shortens or extends coefficients and decides, per rounding mode, whether the kept digits go up
// by one. Coefficients are magnitudes with the sign carried beside them, so rounding means keeping
// the magnitude or adding one to it. Reduce passes a cut through RoundDropping, which classes the
// lost digits, and RoundKept, which applies the verdict of RoundsAway; Pow and Sqrt enter the same
// chain with their own classes.
void CheckScale(std::int64_t scale) {
  if (scale < 0) throw ScaleError("negative scale " + std::to_string(scale));
  if (scale > Decimal::kMaxScale) throw ScaleError("scale " + std::to_string(scale) + " too large");
}

// The value stays the same, only zeros are appended: 1.5 (coefficient 15) at scale 3 gives 1500. A
// scale below d's would make the unsigned difference wrap.
Natural CoefficientAt(const Decimal& d, std::int64_t scale) {
  assert(scale >= d.Scale());
  return ShiftUp(DecimalAccess::Coefficient(d), static_cast<std::uint64_t>(scale - d.Scale()));
}

// At most one operand has the smaller scale, so one `storage` is enough: 1.5 and 0.25 give 150 in
// storage, 25 in place and scale 2. The pair only points, so a, b and storage must outlive it.
AlignedPair AlignScales(const Decimal& a, const Decimal& b, Natural* storage) {
  AlignedPair pair{&DecimalAccess::Coefficient(a), &DecimalAccess::Coefficient(b),
                   a.Scale() > b.Scale() ? a.Scale() : b.Scale()};
  if (a.Scale() < pair.scale) {
    *storage = CoefficientAt(a, pair.scale);
    pair.a = storage;
  } else if (b.Scale() < pair.scale) {
    *storage = CoefficientAt(b, pair.scale);
    pair.b = storage;
  }
  return pair;
}

bool RoundsAway(RoundingMode mode, bool negative, Dropped dropped, bool odd) noexcept {
  // An exact result stays as it is in each mode, kAwayFromZero and kCeiling included.
  if (dropped == Dropped::kZero) return false;
  switch (mode) {
    case RoundingMode::kTowardZero:
      return false;
    case RoundingMode::kAwayFromZero:
      return true;
    case RoundingMode::kFloor:
      return negative;
    case RoundingMode::kCeiling:
      return !negative;
    case RoundingMode::kHalfUp:
      return dropped != Dropped::kBelowHalf;
    case RoundingMode::kHalfDown:
      return dropped == Dropped::kAboveHalf;
    case RoundingMode::kHalfEven:
      // A tie moves only an odd digit, so it ends even: 2.5 gives 2 and 3.5 gives 4.
      return dropped == Dropped::kAboveHalf || (dropped == Dropped::kHalf && odd);
  }
  return false;
}

Natural RoundKept(Natural q, Dropped dropped, bool negative, RoundingMode mode) {
  bool odd = !q.empty() && (q[0] & 1) != 0;
  if (!RoundsAway(mode, negative, dropped, odd)) return q;
  // Zero has no word to add to, so 0.7 rounded up becomes a new one-word 1.
  if (q.empty()) return NaturalFromU64(1);
  Word carry = AddWordInPlace(q.data(), q.size(), 1);
  // The carry leaves the top only when all words were 10^18 - 1.
  if (carry != 0) q.push_back(carry);
  return q;
}

Natural RoundDropping(const Natural& coefficient, std::uint64_t drop, bool sticky, bool negative,
                      RoundingMode mode) {
  Natural q;
  Dropped dropped = ShiftDown(coefficient, drop, &q);
  // `sticky` reports something non-zero below the coefficient's last digit, such as the remainder
  // in Sqrt, so it must count before the mode is applied.
  if (sticky) dropped = WithSticky(dropped);
  return RoundKept(std::move(q), dropped, negative, mode);
}

namespace {

// a with `scale` fraction digits, `scale` <= a.Scale(), plus `zeros` zero
// digits appended above the point (a rounded to a multiple of 10^zeros).
Decimal Reduce(const Decimal& a, std::int64_t scale, std::uint64_t zeros, RoundingMode mode) {
  bool negative = a.IsNegative();
  // For 1234.5 to hundreds, 1 + 2 digits of 12345 go, 12 is kept and the two zeros make it 1200.
  std::uint64_t drop = static_cast<std::uint64_t>(a.Scale() - scale) + zeros;
  Natural kept = RoundDropping(DecimalAccess::Coefficient(a), drop, false, negative, mode);
  if (zeros == 0) return DecimalAccess::Make(std::move(kept), scale, negative);
  return DecimalAccess::Make(ShiftUp(kept, zeros), scale, negative);
}

}  // namespace
}  // namespace internal

using internal::DecimalAccess;

Decimal Rescale(const Decimal& a, std::int64_t scale, RoundingMode mode) {
  internal::CheckScale(scale);
  if (scale >= a.Scale()) {
    return DecimalAccess::Make(internal::CoefficientAt(a, scale), scale, a.IsNegative());
  }
  return internal::Reduce(a, scale, 0, mode);
}

Decimal Round(const Decimal& a, std::int64_t places, RoundingMode mode) {
  // Nothing is padded here: 1.5 at 3 places stays 1.5, where Rescale gives 1.500.
  if (places >= a.Scale()) return a;
  if (places >= 0) return internal::Reduce(a, places, 0, mode);
  // Negating INT64_MIN would overflow, so its magnitude 2^63 is written directly.
  std::uint64_t zeros =
      places == INT64_MIN ? std::uint64_t{1} << 63 : static_cast<std::uint64_t>(-places);
  return internal::Reduce(a, 0, zeros, mode);
}

Decimal Truncate(const Decimal& a, std::int64_t places) {
  return Round(a, places, RoundingMode::kTowardZero);
}
Decimal Floor(const Decimal& a, std::int64_t places) {
  return Round(a, places, RoundingMode::kFloor);
}
Decimal Ceil(const Decimal& a, std::int64_t places) {
  return Round(a, places, RoundingMode::kCeiling);
}

}  // namespace corvelanth
