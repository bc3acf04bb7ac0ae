// The decimal type's exceptions.
#include <string>

#include "corvelanth/decimal.h"

namespace corvelanth {
namespace {

// The message of a ParseError: the text, cut to its first 64 characters,
// and the position.
std::string ParseMessage(std::string_view text, std::size_t position, std::string_view reason) {
  constexpr std::size_t kShown = 64;
  std::string message = "invalid decimal \"";
  // substr clamps the count to the text's length, so a short or empty text goes in whole; 70
  // characters give the first 64 and then "...".
  message.append(text.substr(0, kShown));
  if (text.size() > kShown) message += "...";
  // The position is printed as given, unaffected by the cut, so it can lie beyond the characters
  // shown.
  message += "\" at position " + std::to_string(position);
  if (!reason.empty()) {
    message += ": ";
    message += reason;
  }
  return message;
}

}  // namespace

DecimalError::DecimalError(const std::string& message) : std::runtime_error(message) {}

ParseError::ParseError(std::string_view text, std::size_t position)
    : ParseError(text, position, "") {}
// The message holds its own copy of the text, so the exception may outlive the viewed characters.
ParseError::ParseError(std::string_view text, std::size_t position, std::string_view reason)
    : DecimalError(ParseMessage(text, position, reason)), position_(position) {}

DivisionByZero::DivisionByZero() : DecimalError("division by zero") {}
NegativeSquareRoot::NegativeSquareRoot() : DecimalError("square root of a negative value") {}
NegativePowerWithoutScale::NegativePowerWithoutScale()
    : DecimalError("negative power without a scale") {}
ScaleError::ScaleError(const std::string& message) : DecimalError(message) {}
// The message is not shortened here; ToInt64 cuts its number to 64 characters beforehand.
ConversionError::ConversionError(const std::string& message) : DecimalError(message) {}

}  // namespace corvelanth
