// Numeric VARIANTs as decimal operand text.
#include "component/com/variant_text.h"

#include <oleauto.h>

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <system_error>

namespace corvelanth::internal {
namespace {

// The text of digits × 10^exponent with the sign in front when `negative`:
// `digits` is a nonempty run of decimal digits without leading zeros (or
// the single "0"). Zeros are appended for a positive exponent; a negative
// one places the point, with zeros after it as needed; trailing fraction
// zeros are dropped and the point with them when no fraction digit is left.
std::string PlainText(bool negative, std::string_view digits, int exponent) {
  assert(!digits.empty());
  std::string text = negative ? "-" : "";
  if (exponent >= 0) {
    text.append(digits);
    if (digits != "0") text.append(static_cast<std::size_t>(exponent), '0');
    return text;
  }
  std::size_t scale = static_cast<std::size_t>(-static_cast<long long>(exponent));
  std::string_view integer, fraction;
  std::string padded;
  if (scale >= digits.size()) {
    padded.assign(scale - digits.size(), '0');
    padded.append(digits);
    fraction = padded;
  } else {
    integer = digits.substr(0, digits.size() - scale);
    fraction = digits.substr(digits.size() - scale);
  }
  while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
  text.append(integer);
  if (!fraction.empty()) {
    text.push_back('.');
    text.append(fraction);
  }
  if (integer.empty() && fraction.empty()) text.push_back('0');
  return text;
}

// The text of an integer: sign and magnitude (the magnitude taken as
// unsigned, so the most negative value needs no special case).
std::string IntegerText(bool negative, std::uint64_t magnitude, int exponent = 0) {
  char buffer[24];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
  assert(error == std::errc());
  return PlainText(negative && magnitude != 0, std::string_view(buffer, end - buffer), exponent);
}

std::string SignedText(std::int64_t value, int exponent = 0) {
  std::uint64_t magnitude = static_cast<std::uint64_t>(value);
  if (value < 0) magnitude = ~magnitude + 1;
  return IntegerText(value < 0, magnitude, exponent);
}

// The shortest text that reads back to `value` (finite): std::to_chars in
// scientific form gives its digits d.ddd and exponent, which PlainText
// writes out without the exponent.
template <typename Float>
std::optional<std::string> FloatText(Float value) {
  if (!std::isfinite(value)) return std::nullopt;
  char buffer[64];
  auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  assert(error == std::errc());
  std::string_view shown(buffer, end - buffer);
  bool negative = !shown.empty() && shown.front() == '-';
  if (negative) shown.remove_prefix(1);
  std::size_t e = shown.find('e');
  assert(e != std::string_view::npos);
  std::string digits;
  for (char c : shown.substr(0, e)) {
    if (c != '.') digits.push_back(c);
  }
  int exponent = 0;
  std::string_view power = shown.substr(e + 1);
  if (!power.empty() && power.front() == '+') power.remove_prefix(1);
  std::from_chars(power.data(), power.data() + power.size(), exponent);
  return PlainText(negative, digits, exponent - static_cast<int>(digits.size() - 1));
}

// The text of a DECIMAL: its 96-bit magnitude divided down by ten word by
// word (three 32-bit words, most significant first), then the point placed
// by the scale. No value for a scale above 28, which no valid DECIMAL has.
std::optional<std::string> DecimalText(const DECIMAL& value) {
  if (value.scale > 28) return std::nullopt;
  std::uint32_t words[3] = {value.Hi32, value.Mid32, value.Lo32};
  std::string reversed;
  do {
    std::uint64_t remainder = 0;
    for (std::uint32_t& word : words) {
      std::uint64_t current = (remainder << 32) | word;
      word = static_cast<std::uint32_t>(current / 10);
      remainder = current % 10;
    }
    reversed.push_back(static_cast<char>('0' + remainder));
  } while (words[0] != 0 || words[1] != 0 || words[2] != 0);
  std::string digits(reversed.rbegin(), reversed.rend());
  bool negative = (value.sign & DECIMAL_NEG) != 0 && digits != "0";
  return PlainText(negative, digits, -static_cast<int>(value.scale));
}

}  // namespace

std::optional<std::string> NumericText(const VARIANT& value) {
  const VARIANT* held = &value;
  if (V_VT(held) == (VT_VARIANT | VT_BYREF)) {
    held = V_VARIANTREF(held);
    if (held == nullptr) return std::nullopt;
  }
  const VARTYPE type = V_VT(held);
  const bool by_reference = (type & VT_BYREF) != 0;
  if (by_reference && V_BYREF(held) == nullptr) return std::nullopt;
  // The value held directly or behind the reference.
  auto read = [&](auto direct, auto indirect) { return by_reference ? *indirect : direct; };
  switch (type & ~VT_BYREF) {
    case VT_I1:
      return SignedText(read(V_I1(held), V_I1REF(held)));
    case VT_I2:
      return SignedText(read(V_I2(held), V_I2REF(held)));
    case VT_I4:
      return SignedText(read(V_I4(held), V_I4REF(held)));
    case VT_I8:
      return SignedText(read(V_I8(held), V_I8REF(held)));
    case VT_INT:
      return SignedText(read(V_INT(held), V_INTREF(held)));
    case VT_UI1:
      return IntegerText(false, read(V_UI1(held), V_UI1REF(held)));
    case VT_UI2:
      return IntegerText(false, read(V_UI2(held), V_UI2REF(held)));
    case VT_UI4:
      return IntegerText(false, read(V_UI4(held), V_UI4REF(held)));
    case VT_UI8:
      return IntegerText(false, read(V_UI8(held), V_UI8REF(held)));
    case VT_UINT:
      return IntegerText(false, read(V_UINT(held), V_UINTREF(held)));
    case VT_R4:
      return FloatText(read(V_R4(held), V_R4REF(held)));
    case VT_R8:
      return FloatText(read(V_R8(held), V_R8REF(held)));
    case VT_CY:
      // Currency: a 64-bit count of ten-thousandths.
      return SignedText(read(V_CY(held), V_CYREF(held)).int64, -4);
    case VT_DECIMAL:
      return DecimalText(by_reference ? *V_DECIMALREF(held) : V_DECIMAL(held));
    default:
      return std::nullopt;
  }
}

}  // namespace corvelanth::internal
