// corvelanth-memory-job: one whole job on one MathOperator object, for
// measuring its peak memory from outside (bench/memory_side_by_side.py).
//
//   corvelanth-memory-job OP FILE OUT [--phases]
//
// FILE holds the two operand texts on its first two lines; OP is mul, div,
// add or sub. The job is FirstNum, SecondNum, the operation and Result, run
// once; the Result text goes to OUT. With --phases, the peak and current
// resident sizes (VmHWM, VmRSS of /proc/self/status, where there is one) are
// written to standard error after each step, which tells the step that sets
// the peak. The two texts are read at their exact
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

// Writes "STEP: peak P MiB, now R MiB" for this process to standard error,
// from /proc/self/status; nothing where that cannot be read.
void ShowPhase(const char* step) {
  std::ifstream status("/proc/self/status");
  double peak = -1, now = -1;
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) peak = std::stod(line.substr(6)) / 1024;
    if (line.rfind("VmRSS:", 0) == 0) now = std::stod(line.substr(6)) / 1024;
  }
  if (peak < 0 || now < 0) return;
  std::fprintf(stderr, "%-10s peak %8.1f MiB, now %8.1f MiB\n", step, peak, now);
}

}  // namespace

int main(int argc, char** argv) {
  const bool phases = argc == 5 && std::strcmp(argv[4], "--phases") == 0;
  if (argc != 4 && !phases) {
    std::cerr << "usage: corvelanth-memory-job mul|div|add|sub FILE OUT [--phases]\n";
    return 2;
  }
  auto phase = [&](const char* step) {
    if (phases) ShowPhase(step);
  };
  const std::string op = argv[1];
  std::ifstream in(argv[2], std::ios::binary);
  std::string first, second;
  if (!in || !ReadLine(in, first) || !ReadLine(in, second)) {
    std::cerr << "corvelanth-memory-job: cannot read two lines from " << argv[2] << "\n";
    return 1;
  }
  in.close();
  phase("texts");
  std::string text;
  {
    corvelanth::MathOperator calc;
    calc.FirstNum(first);
    calc.SecondNum(second);
    phase("intake");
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
    phase(op.c_str());
    text = calc.Result();
    phase("Result");
  }
  std::ofstream out(argv[3], std::ios::binary);
  out << text << "\n";
  return out ? 0 : 1;
}
