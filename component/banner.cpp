// The identification banner returned by About.
#include "base/operations.h"

namespace corvelanth::internal {

// Builds the four-line text afresh on each call; CR LF stands between lines but not after the
// last, which ends in the appended "!".
std::string Banner() {
  std::string text =
      "Corvelanth: exact decimal arithmetic on numbers of any length\r\n"
      "MathOperator component, version 0.2 beta\r\n"
      "Copyright (c) 2026 the Corvelanth developers. All rights reserved.\r\n"
      "Thank you for calculating with Corvelanth";
  text += '!';
  return text;
}

}  // namespace corvelanth::internal
