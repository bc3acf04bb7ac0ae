// Conversions between decimals and machine numbers: doubles both ways and
// checked 64-bit integers.
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

#include "decimal/access.h"

namespace corvelanth {

using internal::DecimalAccess;
using internal::Natural;
using internal::Word;

namespace {

void CheckFinite(double value) {
  if (!std::isfinite(value)) throw ConversionError("no decimal value for an infinity or NaN");
}

// The significant digits a double's correct rounding can depend on: 767 for
// the longest halfway case; a few more to be safe.
constexpr std::uint64_t kDoubleDigits = 800;

}  // namespace

// x = m 2^e with m an odd integer: m 2^e for e >= 0, m 5^-e / 10^-e for e < 0
// (m 5^-e is odd, so the scale is the expansion's own length).
Decimal Decimal::FromDouble(double value) {
  CheckFinite(value);
  if (value == 0) return Decimal();
  int exponent;
  double fraction = std::frexp(std::fabs(value), &exponent);
  std::uint64_t m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  std::int64_t e = exponent - 53;
  while ((m & 1) == 0) {
    m >>= 1;
    ++e;
  }
  Natural coefficient = internal::NaturalFromU64(m);
  std::int64_t scale = 0;
  if (e >= 0) {
    coefficient = internal::MulNatural(
        coefficient,
        internal::PowNatural(internal::NaturalFromU64(2), static_cast<std::uint64_t>(e)));
  } else {
    coefficient = internal::MulNatural(
        coefficient,
        internal::PowNatural(internal::NaturalFromU64(5), static_cast<std::uint64_t>(-e)));
    scale = -e;
  }
  return DecimalAccess::Make(std::move(coefficient), scale, value < 0);
}

// std::to_chars gives the shortest text that reads back exactly.
Decimal Decimal::FromDoubleShortest(double value) {
  CheckFinite(value);
  char text[64];
  std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
  return Parse(std::string_view(text, static_cast<std::size_t>(written.ptr - text)));
}

// The first kDoubleDigits significant digits, with a final '1' standing for
// any non-zero digits below them, read by std::from_chars (correctly
// rounded): the stand-in changes no rounding, as the double's halfway points
// have fewer digits.
double Decimal::ToDouble() const {
  if (words_.empty()) return 0.0;
  std::uint64_t digits = internal::NaturalDigits(words_);
  std::string text;
  std::int64_t exponent = static_cast<std::int64_t>(digits) - 1 - scale_;
  if (digits <= kDoubleDigits) {
    text = DecimalAccess::Make(words_, static_cast<std::int64_t>(digits) - 1, false).ToString();
  } else {
    Natural top;
    internal::Dropped dropped = internal::ShiftDown(words_, digits - kDoubleDigits, &top);
    text = DecimalAccess::Make(std::move(top), kDoubleDigits - 1, false).ToString();
    if (dropped != internal::Dropped::kZero) text += '1';
  }
  text += 'e';
  text += std::to_string(exponent);
  double magnitude = 0;
  std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (read.ec == std::errc::result_out_of_range) {
    magnitude = exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative_ ? -magnitude : magnitude;
}

std::int64_t Decimal::ToInt64() const {
  std::optional<std::int64_t> value = TryToInt64();
  if (!value) {
    throw ConversionError("\"" + ToString().substr(0, 64) + "\" is not a 64-bit integer");
  }
  return *value;
}

// An integer of at most 19 digits lies in the words from scale / 18 on, at
// most two of them (below 10^36); its value is those words divided by
// 10^(scale mod 18), which divides the lower word exactly.
std::optional<std::int64_t> Decimal::TryToInt64() const noexcept {
  if (words_.empty()) return 0;
  if (!IsInteger()) return std::nullopt;
  std::uint64_t digits = internal::NaturalDigits(words_);
  std::uint64_t scale = static_cast<std::uint64_t>(scale_);
  if (digits > scale + 19) return std::nullopt;
  std::size_t w = static_cast<std::size_t>(scale / internal::kWordDigits);
  std::size_t k = static_cast<std::size_t>(scale % internal::kWordDigits);
  Word low = words_[w];
  Word high = w + 1 < words_.size() ? words_[w + 1] : 0;
  internal::U128 magnitude =
      internal::MulWide(high, internal::Pow10Word(internal::kWordDigits - k)) +
      internal::U128(low / internal::Pow10Word(k));
  internal::U128 limit = internal::U128(std::uint64_t{1} << 63);
  if (negative_) {
    if (magnitude > limit) return std::nullopt;
    return static_cast<std::int64_t>(0 - internal::Lo(magnitude));
  }
  if (!(magnitude < limit)) return std::nullopt;
  return static_cast<std::int64_t>(internal::Lo(magnitude));
}

}  // namespace corvelanth
