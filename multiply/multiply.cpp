// Multiply: the exact product of the two operands.
#include "multiply/multiply.h"

#include <cassert>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "base/operations.h"
#include "filter/mod_filter.h"
#include "multiply/product.h"

namespace corvelanth::internal {
namespace {

// a + b as a 32-bit signed last index; overflow fails with 6.
std::int32_t LastIndexSum(std::int64_t a, std::int64_t b) {
  std::int64_t sum = a + b;
  if (sum > std::numeric_limits<std::int32_t>::max() ||
      sum < std::numeric_limits<std::int32_t>::min()) {
    throw Error(6);
  }
  return static_cast<std::int32_t>(sum);
}

// The last index of a flattened operand (at least one element).
std::int64_t LastIndexOf(const DigitArray& digits) {
  assert(!digits.empty());
  return digits.LastIndex();
}

// Splits the run of the total (most significant first, L characters) by the
// S fraction digits: fraction position f gets the character S - 1 - f places
// from the end, or the empty text when the run is too short (only the "0" of
// the zero shortcut); integer position q gets run[q] for q < L - S. Each part
// is one copy.
void PlaceProduct(Fields& f, std::string_view run, std::int32_t scale) {
  const std::size_t length = run.size();
  const std::size_t s = static_cast<std::size_t>(scale);
  assert(f.ResultFrac.size() == s + 1);
  char* frac = f.ResultFrac.data();
  if (length >= s) {
    std::memcpy(frac, run.data() + (length - s), s);
    assert(length - s <= f.ResultInt.size());
    std::memcpy(f.ResultInt.data(), run.data(), length - s);
  } else {
    std::memset(frac, DigitArray::kEmpty, s - length);
    std::memcpy(frac + (s - length), run.data(), length);
  }
}

}  // namespace

// Multiply:
//   1. StartTime, then the guard;
//   2. flatten both operands and set the product's sign; should flattening
//      fail, stop there, with its failure in the error record;
//   3. ResultInt becomes m + n unset positions and ResultFrac S + 1, S being
//      the sum of the two scales (both sizes as 32-bit last indices);
//   4. the total: "0" when either flattened operand is all zeros (both are
//      tested), else the product of the two digit runs;
//   5. the S last digits of the total form the fraction part, the others the
//      integer part; ResultFrac[S] stays unset;
//   6. EndTime.
// A failure (13 for a never-set operand unless the other is zero) leaves the
// result arrays with only unset positions and EndTime as it was.
void Multiply(Fields& f) noexcept {
  f.StartTime = ClockReading();
  Guarded(f, [&] {
    if (std::optional<bool> placed = MultiplyLongOperands(f)) {
      if (*placed) f.EndTime = ClockReading();
      return *placed;
    }
    if (!FlattenOperands(f)) return false;
    SetProductSign(f);

    std::int32_t int_last =
        LastIndexSum(LastIndexSum(LastIndexOf(f.FirstDigits), LastIndexOf(f.SecondDigits)), 1);
    f.ResultInt.AssignUnset(static_cast<std::size_t>(int_last) + 1);
    std::int32_t scale = LastIndexSum(f.FirstScale, f.SecondScale);
    assert(scale >= 0);
    f.ResultFrac.AssignUnset(static_cast<std::size_t>(scale) + 1);

    // A flattened operand is all zeros exactly when it is "0" alone:
    // flattening writes "0" for an integer part of zeros and appends only a
    // fraction that is not all zeros.
    bool first_is_zero = f.FirstDigits.Cells() == "0";
    bool second_is_zero = f.SecondDigits.Cells() == "0";
    assert(first_is_zero == ModFilter::IsAllZero(f.FirstDigits));
    assert(second_is_zero == ModFilter::IsAllZero(f.SecondDigits));
    ShortProductBuffer buffer;
    std::string storage;
    std::string_view run = "0";
    if (!first_is_zero && !second_is_zero) {
      run = ProductDigitsView(f.FirstDigits.Cells(), f.SecondDigits.Cells(), buffer, storage);
    }
    PlaceProduct(f, run, scale);

    f.EndTime = ClockReading();
    return true;
  });
}

}  // namespace corvelanth::internal
