// Placeholders for the operations not written yet, so that the library
// links against the whole public interface.
#include <stdexcept>

#include "corvelanth/decimal.h"

namespace corvelanth {
namespace {
// Defines the error types and the move operations for real, and gives the remaining operations
// bodies that compute nothing. Those that may throw end in NotYet, whose [[noreturn]] lets
// functions with a result go without a return statement. Those declared noexcept return a fixed
// value instead, since an exception leaving them would call std::terminate. A function may have
// one definition in a program, so a body here has to go once another linked file defines the same
// function.
[[noreturn]] void NotYet() { throw std::logic_error("corvelanth::Decimal: not implemented yet"); }
}  // namespace

// The base of the library's own errors, while NotYet throws std::logic_error: a handler for
// DecimalError does not catch an unwritten operation.
DecimalError::DecimalError(const std::string& message) : std::runtime_error(message) {}
ParseError::ParseError(std::string_view text, std::size_t position)
    : ParseError(text, position, "") {}
// Only the position is kept; the text and the reason are dropped, so the message is the same for
// each parse error.
ParseError::ParseError(std::string_view, std::size_t position, std::string_view)
    : DecimalError("invalid decimal"), position_(position) {}
DivisionByZero::DivisionByZero() : DecimalError("division by zero") {}
NegativeSquareRoot::NegativeSquareRoot() : DecimalError("square root of a negative value") {}
NegativePowerWithoutScale::NegativePowerWithoutScale()
    : DecimalError("negative power without a scale") {}
ScaleError::ScaleError(const std::string& message) : DecimalError(message) {}
ConversionError::ConversionError(const std::string& message) : DecimalError(message) {}

// The throw leaves the constructor before it completes, so no Decimal comes into being.
Decimal::Decimal(int) { NotYet(); }
Decimal::Decimal(long) { NotYet(); }
Decimal::Decimal(long long) { NotYet(); }
Decimal::Decimal(unsigned) { NotYet(); }
Decimal::Decimal(unsigned long) { NotYet(); }
Decimal::Decimal(unsigned long long) { NotYet(); }
// Starts from the members' initial state and trades it for the other's value, so nothing is
// allocated.
Decimal::Decimal(Decimal&& other) noexcept { swap(other); }
Decimal& Decimal::operator=(Decimal&& other) noexcept {
  // The old value of *this goes to `other` and lives on there until that object is changed or
  // destroyed.
  swap(other);
  return *this;
}
// Words, scale and sign make up one value and must change hands together.
void Decimal::swap(Decimal& other) noexcept {
  words_.swap(other.words_);
  std::swap(scale_, other.scale_);
  std::swap(negative_, other.negative_);
}
Decimal Decimal::Parse(std::string_view) { NotYet(); }
std::optional<Decimal> Decimal::TryParse(std::string_view) { NotYet(); }
std::string Decimal::ToString() const { NotYet(); }
std::string Decimal::ToScientific() const { NotYet(); }
Decimal Decimal::FromDouble(double) { NotYet(); }
Decimal Decimal::FromDoubleShortest(double) { NotYet(); }
double Decimal::ToDouble() const { NotYet(); }
std::int64_t Decimal::ToInt64() const { NotYet(); }
// An empty optional says that the value does not fit, the one answer open to a function that
// cannot throw.
std::optional<std::int64_t> Decimal::TryToInt64() const noexcept { return std::nullopt; }
bool Decimal::IsInteger() const noexcept { return false; }
std::int64_t Decimal::Digits() const noexcept { return 1; }
// One hash for all values agrees with Compare below, which calls all values equal.
std::size_t Decimal::Hash() const noexcept { return 0; }
Decimal& Decimal::operator+=(const Decimal&) { NotYet(); }
Decimal& Decimal::operator-=(const Decimal&) { NotYet(); }
Decimal& Decimal::operator*=(const Decimal&) { NotYet(); }
Decimal& Decimal::operator%=(const Decimal&) { NotYet(); }
Decimal Decimal::operator-() const& { NotYet(); }
Decimal Decimal::operator-() && { NotYet(); }
int Compare(const Decimal&, const Decimal&) noexcept { return 0; }
Decimal operator+(const Decimal&, const Decimal&) { NotYet(); }
Decimal operator-(const Decimal&, const Decimal&) { NotYet(); }
Decimal operator*(const Decimal&, const Decimal&) { NotYet(); }
Decimal operator%(const Decimal&, const Decimal&) { NotYet(); }
std::ostream& operator<<(std::ostream&, const Decimal&) { NotYet(); }
Decimal Abs(const Decimal&) { NotYet(); }
Decimal Divide(const Decimal&, const Decimal&, std::int64_t, RoundingMode) { NotYet(); }
DivModResult DivMod(const Decimal&, const Decimal&) { NotYet(); }
Decimal Pow(const Decimal&, std::int64_t) { NotYet(); }
Decimal Pow(const Decimal&, std::int64_t, std::int64_t, RoundingMode) { NotYet(); }
Decimal Sqrt(const Decimal&, std::int64_t, RoundingMode) { NotYet(); }
Decimal Round(const Decimal&, std::int64_t, RoundingMode) { NotYet(); }
Decimal Truncate(const Decimal&, std::int64_t) { NotYet(); }
Decimal Floor(const Decimal&, std::int64_t) { NotYet(); }
Decimal Ceil(const Decimal&, std::int64_t) { NotYet(); }
Decimal Rescale(const Decimal&, std::int64_t, RoundingMode) { NotYet(); }

}  // namespace corvelanth
