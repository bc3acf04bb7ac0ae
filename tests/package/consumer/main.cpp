// A client of the installed library: the banner's first line, then the sum
// of 12.5 and -0.25 as "Addtion's value, Result, ErrNum".
#include <corvelanth/math_operator.h>

#include <iostream>
#include <string>

int main() {
  corvelanth::MathOperator calc;
  std::string about = calc.About();
  std::cout << about.substr(0, about.find('\r')) << '\n';
  calc.FirstNum("12.5");
  calc.SecondNum("-0.25");
  bool added = calc.Addtion();
  std::cout << (added ? "True" : "False") << ' ' << calc.Result() << ' ' << calc.ErrNum() << '\n';
  return 0;
}
