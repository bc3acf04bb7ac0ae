// Digits with the decimal type: the square root of 2 to as many places as
// asked (50 when not told), n! for n = 30, and the golden ratio from its
// square root, rounded half even (to at least one place).
//
//   $ corvelanth_digits 30
//   sqrt(2) = 1.414213562373095048801688724209
//   30! = 265252859812191058636308480000000
//   phi = 1.618033988749894848204586834366
#include <corvelanth/decimal.h>

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
  using corvelanth::Decimal;
  const long places = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 50;
  if (places < 0) {
    std::cerr << "usage: corvelanth_digits [places]\n";
    return 2;
  }

  // Truncated, as bc prints it.
  std::cout << "sqrt(2) = " << corvelanth::Sqrt(2, places) << "\n";

  Decimal factorial = 1;
  for (int i = 2; i <= 30; ++i) factorial *= i;
  std::cout << "30! = " << factorial << "\n";

  // (1 + sqrt(5)) / 2 = 0.5 + sqrt(1.25): adding 0.5 to the correctly
  // rounded root keeps it correctly rounded (at one place or more).
  const long phi_places = places > 0 ? places : 1;
  Decimal phi =
      corvelanth::Sqrt(Decimal::Parse("1.25"), phi_places, corvelanth::RoundingMode::kHalfEven) +
      Decimal::Parse("0.5");
  std::cout << "phi = " << phi << "\n";
}
