// The decimal type's representation, for the files of decimal/, and the
// rounding steps its operations share.
#ifndef CORVELANTH_DECIMAL_ACCESS_H_
#define CORVELANTH_DECIMAL_ACCESS_H_

#include <cstdint>
#include <utility>

#include "corvelanth/decimal.h"
#include "decimal/natural.h"

namespace corvelanth::internal {

struct DecimalAccess {
  static const Natural& Coefficient(const Decimal& d) noexcept { return d.words_; }
  static bool Negative(const Decimal& d) noexcept { return d.negative_; }
  // For results written into a value's own storage: the caller leaves the
  // words without high zeros and calls SetNegative after.
  static Natural& MutableCoefficient(Decimal& d) noexcept { return d.words_; }
  static void SetNegative(Decimal& d, bool negative) noexcept {
    d.negative_ = negative && !d.words_.empty();
  }
  static void SetScale(Decimal& d, std::int64_t scale) noexcept { d.scale_ = scale; }

  // The value (-1)^negative coefficient 10^-scale: high zero words dropped,
  // and the sign dropped from zero.
  static Decimal Make(Natural coefficient, std::int64_t scale, bool negative) noexcept {
    Decimal d;
    Trim(coefficient);
    d.negative_ = negative && !coefficient.empty();
    d.words_ = std::move(coefficient);
    d.scale_ = scale;
    return d;
  }
};

// Throws ScaleError unless 0 <= scale <= Decimal::kMaxScale.
void CheckScale(std::int64_t scale);

// The coefficient of d brought to `scale` >= d.Scale() fraction digits.
Natural CoefficientAt(const Decimal& d, std::int64_t scale);

// The coefficients of a and b brought to the larger of their scales: the
// one already there used in place, the other shifted into *storage.
struct AlignedPair {
  const Natural* a;
  const Natural* b;
  std::int64_t scale;
};
AlignedPair AlignScales(const Decimal& a, const Decimal& b, Natural* storage);

// Whether a magnitude whose dropped digits are of class `dropped` is raised
// by one unit of its last kept digit under `mode`, for a value of the given
// sign whose kept magnitude is odd or even.
bool RoundsAway(RoundingMode mode, bool negative, Dropped dropped, bool odd) noexcept;

// The magnitude q (the kept digits of a value of the given sign whose
// dropped digits are of class `dropped`) rounded by `mode`: q or q + 1.
Natural RoundKept(Natural q, Dropped dropped, bool negative, RoundingMode mode);

// coefficient 10^-drop rounded by `mode` to an integer, for a value of the
// given sign; with `sticky`, non-zero digits lie below the coefficient's.
Natural RoundDropping(const Natural& coefficient, std::uint64_t drop, bool sticky, bool negative,
                      RoundingMode mode);

}  // namespace corvelanth::internal

#endif  // CORVELANTH_DECIMAL_ACCESS_H_
