// The four operations on two numbers given on the command line (12.5 and
// -0.25 when none are given).
//
//   $ corvelanth_example 1.5 0.25
//   1.5 + 0.25 = +1.75
//   1.5 - 0.25 = +1.25
//   1.5 x 0.25 = +.375
//   1.5 / 0.25 = +6
#include <corvelanth/math_operator.h>

#include <iostream>
#include <string>

int main(int argc, char** argv) {
  const std::string a = argc == 3 ? argv[1] : "12.5";
  const std::string b = argc == 3 ? argv[2] : "-0.25";

  corvelanth::MathOperator calc;
  for (char op : {'+', '-', 'x', '/'}) {
    // An operation may leave marks on the operands (addition widens them,
    // subtraction negates the second), so both are set again each time.
    calc.FirstNum(a);
    calc.SecondNum(b);
    switch (op) {
      case '+':
        calc.Addtion();
        break;
      case '-':
        calc.Subtraction();
        break;
      case 'x':
        calc.Multiply();
        break;
      case '/':
        calc.Division();
        break;
    }
    std::cout << a << ' ' << op << ' ' << b << " = " << calc.Result() << '\n';
  }

  // The error record keeps the most recent failure since the object was made.
  if (calc.ErrNum() != 0) {
    std::cerr << "error " << calc.ErrNum() << ": " << calc.ErrDescription() << '\n';
    return 1;
  }
  return 0;
}
