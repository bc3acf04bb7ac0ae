// Corvelanth: an exact decimal number of any length, as a value.
//
// A Decimal is a sign, a coefficient (a whole number of any length) and a
// scale (the count of fraction digits, 0 or more): the value is
// coefficient * 10^-scale. The scale is part of the value's text, not of its
// magnitude: 1.5 and 1.50 are equal and print as "1.5" and "1.50".
//
//   #include <corvelanth/decimal.h>
//   using corvelanth::Decimal;
//
//   Decimal price = Decimal::Parse("19.99");
//   Decimal total = price * 3 + Decimal::Parse("0.03");   // 60.00
//   Decimal third = corvelanth::Divide(total, 7, 10);     // 8.5714285714
//   Decimal root = corvelanth::Sqrt(2, 50);               // 1.4142...
//   std::cout << total << "\n";                           // prints 60.00
//
// Values have regular value semantics: copies are independent, moves are
// noexcept and leave the source zero, and different values can be used on
// different threads at once (there is no global state but the thread count
// of <corvelanth/threads.h>, which only says how many threads the longest
// operations may use).
//
// Exact operations (+ - * %, DivMod, Pow with n >= 0, the conversions from
// integers and doubles) never round. Divide, Sqrt, Pow with a scale and
// Round/Rescale give exactly the asked number of fraction digits, rounded by a
// RoundingMode (toward zero unless told otherwise, as bc does), always as the
// exact result rounded once.
//
// Failures throw types derived from corvelanth::DecimalError (below);
// exhausted memory throws std::bad_alloc. An operation that throws leaves its
// operands, including the left side of a compound assignment, unchanged.
// Zero is never negative: -0, 0 * -5 and -0.001 rounded to 0 places all give
// a zero without sign.
#ifndef CORVELANTH_DECIMAL_H_
#define CORVELANTH_DECIMAL_H_

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>
#include <version>

#if defined(__cpp_lib_format)
#include <format>
#endif

#include "corvelanth/export.h"

namespace corvelanth {

namespace internal {
struct DecimalAccess;

// std::allocator, but a word made without a value (vector(n), resize(n))
// is left as it is: the coefficients' routines write every word of a result
// before they read it, so the zeros a std::vector writes first would be a
// pass over memory for nothing. Words asked for with a value (resize(n, 0))
// get it. In builds with assertions the words are filled with a value that
// no word holds (above 10^18 - 1), so that a read before the write shows.
template <class T>
class WordAllocator : public std::allocator<T> {
 public:
  template <class U>
  struct rebind {
    using other = WordAllocator<U>;
  };
  WordAllocator() noexcept = default;
  template <class U>
  WordAllocator(const WordAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)

  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
#if defined(NDEBUG)
    ::new (static_cast<void*>(p)) U;
#else
    if constexpr (std::is_same_v<U, std::uint64_t>) {
      ::new (static_cast<void*>(p)) U(0xdeadbeefdeadbeefu);
    } else {
      ::new (static_cast<void*>(p)) U;
    }
#endif
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

// A coefficient's words (see Decimal's words_).
using CoefficientWords = std::vector<std::uint64_t, WordAllocator<std::uint64_t>>;
}  // namespace internal

// ---------------------------------------------------------------------------
// Errors

// The base of every failure the decimal type reports (std::bad_alloc aside).
class CORVELANTH_API DecimalError : public std::runtime_error {
 public:
  explicit DecimalError(const std::string& message);
};

// A text that Decimal::Parse does not accept. Position() is the index (from
// 0) of the first character that cannot be part of a number there, or the
// text's length when the text ends too early ("", "-", ".", "1e+"). The
// message names the text (cut to its first 64 characters) and the position.
class CORVELANTH_API ParseError : public DecimalError {
 public:
  ParseError(std::string_view text, std::size_t position);
  ParseError(std::string_view text, std::size_t position, std::string_view reason);
  std::size_t Position() const noexcept { return position_; }

 private:
  std::size_t position_;
};

// Divide, DivMod, % or Pow with a negative power of zero, by zero.
class CORVELANTH_API DivisionByZero : public DecimalError {
 public:
  DivisionByZero();
};

// Sqrt of a value below zero.
class CORVELANTH_API NegativeSquareRoot : public DecimalError {
 public:
  NegativeSquareRoot();
};

// Pow(a, n) with n < 0: the result is not exact; use Pow(a, n, scale, mode).
class CORVELANTH_API NegativePowerWithoutScale : public DecimalError {
 public:
  NegativePowerWithoutScale();
};

// A scale argument below 0 where fraction digits are counted (Divide, Sqrt,
// Pow, Rescale), or a result whose scale would exceed Decimal::kMaxScale.
class CORVELANTH_API ScaleError : public DecimalError {
 public:
  explicit ScaleError(const std::string& message);
};

// A conversion that cannot be made exactly: ToInt64 of a value with a
// non-zero fraction or outside the range of std::int64_t, FromDouble and
// FromDoubleShortest of an infinity or NaN.
class CORVELANTH_API ConversionError : public DecimalError {
 public:
  explicit ConversionError(const std::string& message);
};

// ---------------------------------------------------------------------------
// Rounding

// How a result with more fraction digits than asked is cut to size. "Ties"
// are results exactly halfway between the two candidates.
enum class RoundingMode {
  kTowardZero,    // drop the extra digits (bc's way): 2.7 -> 2, -2.7 -> -2
  kHalfEven,      // nearest; ties to the even last digit: 2.5 -> 2, 3.5 -> 4
  kHalfUp,        // nearest; ties away from zero: 2.5 -> 3, -2.5 -> -3
  kHalfDown,      // nearest; ties toward zero: 2.5 -> 2, -2.5 -> -2
  kAwayFromZero,  // up in magnitude unless exact: 2.1 -> 3, -2.1 -> -3
  kFloor,         // toward minus infinity: 2.7 -> 2, -2.1 -> -3
  kCeiling,       // toward plus infinity: 2.1 -> 3, -2.7 -> -2
};

// ---------------------------------------------------------------------------
// The value

class Decimal;

// By value, whatever the scales: -1, 0 or 1 as a < b, a == b, a > b (1.0
// and 1.00 are equal). Allocates nothing.
CORVELANTH_API int Compare(const Decimal& a, const Decimal& b) noexcept;

class CORVELANTH_API Decimal {
 public:
  // The largest scale a value or a scale argument may have.
  static constexpr std::int64_t kMaxScale = 1'000'000'000'000'000'000;

  // Zero, scale 0.
  Decimal() noexcept = default;

  // The integer's value, scale 0. Implicit, so that integers mix with
  // Decimals in expressions (a * 2, Divide(1, 3, 20)).
  Decimal(int value);                 // NOLINT(google-explicit-constructor)
  Decimal(long value);                // NOLINT(google-explicit-constructor)
  Decimal(long long value);           // NOLINT(google-explicit-constructor)
  Decimal(unsigned value);            // NOLINT(google-explicit-constructor)
  Decimal(unsigned long value);       // NOLINT(google-explicit-constructor)
  Decimal(unsigned long long value);  // NOLINT(google-explicit-constructor)

  Decimal(const Decimal& other);
  Decimal& operator=(const Decimal& other);
  // The source is left zero (scale 0).
  Decimal(Decimal&& other) noexcept;
  Decimal& operator=(Decimal&& other) noexcept;
  ~Decimal() = default;

  void swap(Decimal& other) noexcept;
  friend void swap(Decimal& a, Decimal& b) noexcept { a.swap(b); }

  // --- Text -----------------------------------------------------------------

  // Reads a number: an optional sign ('+' or '-'), digits with at most one
  // point and at least one digit ("12", "12.", ".5" and "-0.25" are numbers;
  // "." is not), then optionally an exponent: 'e' or 'E', an optional sign
  // and at least one digit. Nothing else, no spaces. The value is the digits
  // times 10^exponent; its scale is the fraction digits less the exponent,
  // or 0 if that is negative: "1.50" has scale 2, "1.5e1" is 15 (scale 0),
  // "15e-3" is 0.015 (scale 3), "0.00" is zero with scale 2. Throws
  // ParseError; an exponent beyond kMaxScale in magnitude, or one that
  // makes the scale exceed it, is a ParseError at the exponent's first
  // digit. A large positive exponent makes as many digits ("1e1000000" has
  // a million). Linear in the length of the text and of the value.
  static Decimal Parse(std::string_view text);
  // The same, with std::nullopt for a text Parse rejects (std::bad_alloc
  // still throws).
  static std::optional<Decimal> TryParse(std::string_view text);

  // Plain notation: a '-' for negative values, the integer digits (at least
  // one, "0" before the point), and the point and exactly Scale() fraction
  // digits when the scale is not 0: "-12.25", "0.5", "3.00", "-0.001", "0",
  // "0.00". Never "-0". Parse reads it back to the same value and scale.
  // Linear in the length.
  std::string ToString() const;

  // Scientific notation: the coefficient's digits with a point after the
  // first (none for a single digit), 'E', and the exponent with its sign:
  // 1234.5 is "1.2345E+3", -0.00012 is "-1.2E-4", 3.00 is "3.00E+0",
  // 1200 is "1.200E+3", zero with scale s is "0E-s" ("0E+0" for scale 0).
  // Parse reads it back to the same value and scale.
  std::string ToScientific() const;

  // --- Machine numbers ---------------------------------------------------

  // The exact value of a finite double: its full decimal expansion (0.1 is
  // 0.1000000000000000055511151231257827021181583404541015625). -0.0 gives
  // zero. Throws ConversionError for infinities and NaN.
  static Decimal FromDouble(double value);
  // The shortest decimal that reads back as the same double (0.1 is 0.1,
  // 1e23 is 100000000000000000000000, 5e-324 is 0.000...005). Throws
  // ConversionError for infinities and NaN.
  static Decimal FromDoubleShortest(double value);

  // The double nearest to the value (ties to even), ±infinity beyond the
  // double range, zero (with the value's sign) below it.
  double ToDouble() const;

  // The value as a std::int64_t: throws ConversionError when the value is
  // not an integer (3.00 is; 3.01 is not) or lies outside the type's range.
  std::int64_t ToInt64() const;
  // The same, with std::nullopt in place of the throw.
  std::optional<std::int64_t> TryToInt64() const noexcept;

  // --- Properties ---------------------------------------------------------

  // The count of fraction digits, 0 to kMaxScale.
  std::int64_t Scale() const noexcept { return scale_; }
  // -1, 0 or 1 as the value is below, at or above zero.
  int Sign() const noexcept { return words_.empty() ? 0 : (negative_ ? -1 : 1); }
  bool IsZero() const noexcept { return words_.empty(); }
  bool IsNegative() const noexcept { return negative_; }
  // Whether the value is a whole number (the fraction digits are all 0).
  bool IsInteger() const noexcept;
  // The count of significant digits as bc's length() counts them: the
  // coefficient's digits, at least Scale() and at least 1 (0.001 has 3,
  // 1.50 has 3, 0 has 1).
  std::int64_t Digits() const noexcept;
  // A hash that agrees with ==: equal values (1.0 and 1.00) hash alike.
  std::size_t Hash() const noexcept;

  // --- Arithmetic -----------------------------------------------------------

  // Exact. A sum or difference has the larger of the two scales (1.50 + 1.5
  // = 3.00); a product the sum of the two scales (1.5 * 1.5 = 2.25, 1.0 * 2
  // = 2.0). The remainder is as DivMod's.
  Decimal& operator+=(const Decimal& other);
  Decimal& operator-=(const Decimal& other);
  Decimal& operator*=(const Decimal& other);
  Decimal& operator%=(const Decimal& other);

  // The value with the other sign, the same scale (never a negative zero).
  Decimal operator-() const&;
  Decimal operator-() &&;
  Decimal operator+() const& { return *this; }

  // --- Comparison ------------------------------------------------------------

  // By value, whatever the scales (see Compare below).
#if defined(__cpp_impl_three_way_comparison)
  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) noexcept {
    return Compare(a, b) <=> 0;
  }
  friend bool operator==(const Decimal& a, const Decimal& b) noexcept { return Compare(a, b) == 0; }
#else
  friend bool operator==(const Decimal& a, const Decimal& b) noexcept { return Compare(a, b) == 0; }
  friend bool operator!=(const Decimal& a, const Decimal& b) noexcept { return Compare(a, b) != 0; }
  friend bool operator<(const Decimal& a, const Decimal& b) noexcept { return Compare(a, b) < 0; }
  friend bool operator<=(const Decimal& a, const Decimal& b) noexcept { return Compare(a, b) <= 0; }
  friend bool operator>(const Decimal& a, const Decimal& b) noexcept { return Compare(a, b) > 0; }
  friend bool operator>=(const Decimal& a, const Decimal& b) noexcept { return Compare(a, b) >= 0; }
#endif

 private:
  friend struct internal::DecimalAccess;

  // The coefficient in words of eighteen decimal digits, least significant
  // first, without high zero words: empty for zero.
  internal::CoefficientWords words_;
  std::int64_t scale_ = 0;
  // Never set for zero.
  bool negative_ = false;
};

// Exact sums, differences, products and remainders, as the compound forms
// of Decimal.
CORVELANTH_API Decimal operator+(const Decimal& a, const Decimal& b);
CORVELANTH_API Decimal operator-(const Decimal& a, const Decimal& b);
CORVELANTH_API Decimal operator*(const Decimal& a, const Decimal& b);
CORVELANTH_API Decimal operator%(const Decimal& a, const Decimal& b);
// The same sums and differences with a left side that is not used after
// (a temporary, or std::move(a)): at one scale the result is written over
// its words (a + b + c allocates once when the capacity holds the sum).
CORVELANTH_API Decimal operator+(Decimal&& a, const Decimal& b);
CORVELANTH_API Decimal operator-(Decimal&& a, const Decimal& b);

// Writes value.ToString().
CORVELANTH_API std::ostream& operator<<(std::ostream& out, const Decimal& value);

// ---------------------------------------------------------------------------
// Operations

// |a|, with a's scale.
CORVELANTH_API Decimal Abs(const Decimal& a);

// a / b with exactly `scale` fraction digits, rounded by `mode`: Divide(1, 3,
// 5) is 0.33333, Divide(2, 3, 2, RoundingMode::kHalfEven) is 0.67,
// Divide(-7, 2, 0) is -3. Throws DivisionByZero for b = 0 and ScaleError for
// a scale below 0 or above Decimal::kMaxScale.
CORVELANTH_API Decimal Divide(const Decimal& a, const Decimal& b, std::int64_t scale,
                              RoundingMode mode = RoundingMode::kTowardZero);

struct DivModResult {
  Decimal quotient;
  Decimal remainder;
};

// The quotient a / b truncated to an integer (scale 0), and the remainder r
// = a - quotient * b, exact, with the sign of a (or zero) and the larger of
// the two scales: DivMod(7, 2) is {3, 1}, DivMod(-7, 2) is {-3, -1},
// DivMod(7.5, -2) is {-3, 1.5}, DivMod(1, 0.30) is {3, 0.10}. Throws
// DivisionByZero for b = 0. a % b is the remainder alone.
CORVELANTH_API DivModResult DivMod(const Decimal& a, const Decimal& b);

// a^n, exact, for n >= 0: the scale is a's scale times n. Pow(x, 0) is 1 for
// every x, 0^0 included. Throws NegativePowerWithoutScale for n < 0 and
// ScaleError when the scale would exceed Decimal::kMaxScale.
CORVELANTH_API Decimal Pow(const Decimal& a, std::int64_t n);

// a^n for any n, with exactly `scale` fraction digits, rounded by `mode` from
// the exact value (for n < 0, 1 / a^-n). Throws DivisionByZero for a = 0
// with n < 0, ScaleError for a scale below 0 or above Decimal::kMaxScale.
CORVELANTH_API Decimal Pow(const Decimal& a, std::int64_t n, std::int64_t scale,
                           RoundingMode mode = RoundingMode::kTowardZero);

// The square root of a >= 0 with exactly `scale` fraction digits, rounded by
// `mode` from the exact root: Sqrt(2, 3) is 1.414, Sqrt(2, 3,
// RoundingMode::kCeiling) is 1.415, Sqrt(4, 2) is 2.00. Throws
// NegativeSquareRoot for a < 0 and ScaleError for a scale below 0 or above
// Decimal::kMaxScale.
CORVELANTH_API Decimal Sqrt(const Decimal& a, std::int64_t scale,
                            RoundingMode mode = RoundingMode::kTowardZero);

// a rounded to `places` fraction digits by `mode` (half even unless told
// otherwise). The result's scale is min(a.Scale(), places), and 0 for
// places <= 0; a negative `places` rounds to a multiple of 10^-places:
// Round(1234.5, -2) is 1200. Round(2.5) is 2, Round(3.5) is 4, Round(1.25,
// 1, RoundingMode::kHalfUp) is 1.3, Round(1.5, 3) is 1.5.
CORVELANTH_API Decimal Round(const Decimal& a, std::int64_t places = 0,
                             RoundingMode mode = RoundingMode::kHalfEven);

// Round by kTowardZero, kFloor and kCeiling: Truncate(-2.7) is -2, Floor(-2.1)
// is -3, Ceil(2.1) is 3, Floor(2.345, 2) is 2.34.
CORVELANTH_API Decimal Truncate(const Decimal& a, std::int64_t places = 0);
CORVELANTH_API Decimal Floor(const Decimal& a, std::int64_t places = 0);
CORVELANTH_API Decimal Ceil(const Decimal& a, std::int64_t places = 0);

// a with exactly `scale` fraction digits: zeros appended when the scale
// grows (exact: Rescale(1.5, 3) is 1.500), rounded by `mode` when it
// shrinks (Rescale(1.59, 1) is 1.5). Throws ScaleError for a scale below 0
// or above Decimal::kMaxScale.
CORVELANTH_API Decimal Rescale(const Decimal& a, std::int64_t scale,
                               RoundingMode mode = RoundingMode::kTowardZero);

}  // namespace corvelanth

template <>
struct std::hash<corvelanth::Decimal> {
  std::size_t operator()(const corvelanth::Decimal& value) const noexcept { return value.Hash(); }
};

#if defined(__cpp_lib_format)
// std::format("{}", d) writes d.ToString(), with the width, fill and
// alignment of a string ("{:>12}").
template <>
struct std::formatter<corvelanth::Decimal> : std::formatter<std::string> {
  template <class FormatContext>
  auto format(const corvelanth::Decimal& value, FormatContext& context) const {
    return std::formatter<std::string>::format(value.ToString(), context);
  }
};
#endif

#endif  // CORVELANTH_DECIMAL_H_
