// corvelanth-memory-job: one whole job on one MathOperator object, for
// measuring its peak memory from outside (bench/memory_side_by_side.py).
//
//   corvelanth-memory-job OP FILE OUT
//
// FILE holds the two operand texts on its first two lines; OP is mul, div,
// add or sub. The job is FirstNum, SecondNum, the operation and Result, run
// once; the Result text goes to OUT. The two texts are read at their exact
// sizes (a line read piece by piece would hold up to twice its length), and
// nothing of the job is kept beyond it, as a client doing one job would.
//
// A benchmark tool, not part of the library: it links the library like any
// client.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "corvelanth/math_operator.h"

namespace {

// The next line of `in` (without "\n" or "\r\n"), in a string of its own
// size; false at the end of the input.
bool ReadLine(std::ifstream& in, std::string& line) {
  const std::streampos start = in.tellg();
  std::size_t length = 0;
  for (int c; (c = in.get()) != EOF && c != '\n';) ++length;
  if (length == 0 && !in) return false;
  in.clear();
  in.seekg(start);
  line.resize(length);
  in.read(line.data(), static_cast<std::streamsize>(length));
  in.get();  // the "\n"
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: corvelanth-memory-job mul|div|add|sub FILE OUT\n";
    return 2;
  }
  const std::string op = argv[1];
  std::ifstream in(argv[2], std::ios::binary);
  std::string first, second;
  if (!in || !ReadLine(in, first) || !ReadLine(in, second)) {
    std::cerr << "corvelanth-memory-job: cannot read two lines from " << argv[2] << "\n";
    return 1;
  }
  in.close();
  std::string text;
  {
    corvelanth::MathOperator calc;
    calc.FirstNum(first);
    calc.SecondNum(second);
    if (op == "mul") {
      calc.Multiply();
    } else if (op == "div") {
      calc.Division();
    } else if (op == "add") {
      calc.Addtion();
    } else if (op == "sub") {
      calc.Subtraction();
    } else {
      std::cerr << "corvelanth-memory-job: unknown operation " << op << "\n";
      return 2;
    }
    if (calc.ErrNum() != 0) {
      std::cerr << "corvelanth-memory-job: error " << calc.ErrNum() << ": " << calc.ErrDescription()
                << "\n";
      return 1;
    }
    text = calc.Result();
  }
  std::ofstream out(argv[3], std::ios::binary);
  out << text << "\n";
  return out ? 0 : 1;
}
