// The decimal type's text: Parse, TryParse, ToString and ToScientific.
#include <cstring>
#include <string>

#include "decimal/access.h"

namespace corvelanth {

using internal::DecimalAccess;
using internal::Natural;

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The parts of a number's text, as Parse reads them.
struct NumberText {
  bool negative = false;
  std::string_view integer;   // the digits before the point
  std::string_view fraction;  // the digits after it
  std::int64_t exponent = 0;
};

// Splits `text` into its parts, or returns the position of the first
// character that cannot stand where it does (std::string_view::npos when
// the text is a number); `reason` names an exponent out of range.
std::size_t Scan(std::string_view text, NumberText* number, const char** reason) {
  std::size_t i = 0;
  std::size_t n = text.size();
  if (i < n && (text[i] == '+' || text[i] == '-')) number->negative = text[i++] == '-';
  std::size_t start = i;
  i += internal::DigitRunLength(text.data() + i, n - i);
  number->integer = text.substr(start, i - start);
  if (i < n && text[i] == '.') {
    start = ++i;
    i += internal::DigitRunLength(text.data() + i, n - i);
    number->fraction = text.substr(start, i - start);
  }
  if (number->integer.empty() && number->fraction.empty()) return i;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == n || !IsDigit(text[i])) return i;
    std::size_t first = i;
    // Saturates above the largest scale (10^19 + 9 fits 64 bits).
    std::uint64_t e = 0;
    constexpr std::uint64_t kLimit = Decimal::kMaxScale;
    for (; i < n && IsDigit(text[i]); ++i) {
      if (e <= kLimit) e = e * 10 + static_cast<std::uint64_t>(text[i] - '0');
    }
    if (e > kLimit) {
      *reason = "exponent out of range";
      return first;
    }
    number->exponent = negative ? -static_cast<std::int64_t>(e) : static_cast<std::int64_t>(e);
    // The scale, fraction digits less the exponent, must be in range too.
    if (static_cast<std::int64_t>(number->fraction.size()) - number->exponent >
        Decimal::kMaxScale) {
      *reason = "exponent out of range";
      return first;
    }
  }
  return i == n ? std::string_view::npos : i;
}

// The value of the digit runs `integer` `fraction` followed by `zeros` zero
// digits, as a coefficient.
Natural CoefficientOf(std::string_view integer, std::string_view fraction, std::uint64_t zeros) {
  std::size_t skip = 0;
  while (skip < integer.size() && integer[skip] == '0') ++skip;
  integer.remove_prefix(skip);
  if (integer.empty()) {
    skip = 0;
    while (skip < fraction.size() && fraction[skip] == '0') ++skip;
    fraction.remove_prefix(skip);
  }
  std::size_t length = integer.size() + fraction.size();
  if (length == 0) return {};
  std::size_t shift = internal::SizeOrThrow(zeros);
  Natural words(internal::WordsForDigits(length + shift));
  internal::WordsFromRuns(integer, fraction, shift, words.data());
  internal::Trim(words);
  return words;
}

std::optional<Decimal> ParseOrFail(std::string_view text, bool throws) {
  NumberText number;
  const char* reason = "";
  std::size_t bad = Scan(text, &number, &reason);
  if (bad != std::string_view::npos) {
    if (throws) throw ParseError(text, bad, reason);
    return std::nullopt;
  }
  std::int64_t scale = static_cast<std::int64_t>(number.fraction.size()) - number.exponent;
  std::uint64_t zeros = 0;
  if (scale < 0) {
    zeros = static_cast<std::uint64_t>(-scale);
    scale = 0;
  }
  Natural coefficient = CoefficientOf(number.integer, number.fraction, zeros);
  return DecimalAccess::Make(std::move(coefficient), scale, number.negative);
}

}  // namespace

Decimal Decimal::Parse(std::string_view text) { return *ParseOrFail(text, true); }

std::optional<Decimal> Decimal::TryParse(std::string_view text) { return ParseOrFail(text, false); }

// The digits are written once, left-padded with zeros to at least scale + 1,
// and the fraction moved up by one place for the point.
std::string Decimal::ToString() const {
  std::uint64_t digits = internal::NaturalDigits(words_);
  std::uint64_t scale = static_cast<std::uint64_t>(scale_);
  std::uint64_t total = digits > scale ? digits : scale + 1;
  std::size_t sign = negative_ ? 1 : 0;
  std::string text(internal::SizeOrThrow(sign + total + (scale > 0 ? 1 : 0)), '0');
  if (negative_) text[0] = '-';
  char* out = text.data() + sign;
  if (digits > 0) {
    internal::DigitsFromWords(words_.data(), words_.size(), out, static_cast<std::size_t>(total));
  }
  if (scale > 0) {
    std::size_t point = static_cast<std::size_t>(total - scale);
    std::memmove(out + point + 1, out + point, static_cast<std::size_t>(scale));
    out[point] = '.';
  }
  return text;
}

std::string Decimal::ToScientific() const {
  std::uint64_t digits = internal::NaturalDigits(words_);
  if (digits == 0) return scale_ == 0 ? "0E+0" : "0E-" + std::to_string(scale_);
  std::int64_t exponent = static_cast<std::int64_t>(digits) - 1 - scale_;
  std::string tail =
      exponent < 0 ? "E-" + std::to_string(-exponent) : "E+" + std::to_string(exponent);
  std::size_t sign = negative_ ? 1 : 0;
  std::size_t length = static_cast<std::size_t>(digits);
  std::string text(sign + length + (length > 1 ? 1 : 0), '0');
  if (negative_) text[0] = '-';
  char* out = text.data() + sign;
  internal::DigitsFromWords(words_.data(), words_.size(), out, length);
  if (length > 1) {
    std::memmove(out + 2, out + 1, length - 1);
    out[1] = '.';
  }
  return text + tail;
}

}  // namespace corvelanth
