// corvelanth-bench: times one whole job on one MathOperator object.
//
//   corvelanth-bench [--result OUT] [--min-time SECONDS] OP FILE
//
// FILE holds the two operand texts on its first two lines; OP is add, sub,
// mul or div. A job is FirstNum, SecondNum, the operation (Addtion,
// Subtraction, Multiply or Division) and Result, on the same object every
// time. The job runs repeatedly for at least --min-time seconds (default 0.2)
// and at least three times, in batches of jobs that take 20 microseconds or
// more (one job when it is that long); the median over the batches of the
// seconds per job is the last line of the output. --result writes the Result
// text of the first job to OUT.
//
// A benchmark tool, not part of the library: it links the library like any
// client.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "corvelanth/math_operator.h"

namespace {

int Usage() {
  std::cerr << "usage: corvelanth-bench [--result OUT] [--min-time SECONDS] add|sub|mul|div FILE\n";
  return 2;
}

bool ReadOperands(const char* path, std::string& first, std::string& second) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  if (!std::getline(in, first) || !std::getline(in, second)) return false;
  for (std::string* s : {&first, &second}) {
    if (!s->empty() && s->back() == '\r') s->pop_back();
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string result_path;
  double min_time = 0.2;
  int i = 1;
  for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
    if (std::strcmp(argv[i], "--result") == 0 && i + 1 < argc) {
      result_path = argv[++i];
    } else if (std::strcmp(argv[i], "--min-time") == 0 && i + 1 < argc) {
      min_time = std::atof(argv[++i]);
    } else {
      return Usage();
    }
  }
  if (argc - i != 2) return Usage();
  const std::string op = argv[i];
  std::string first, second;
  if (!ReadOperands(argv[i + 1], first, second)) {
    std::cerr << "corvelanth-bench: cannot read two lines from " << argv[i + 1] << "\n";
    return 1;
  }
  void (*operation)(corvelanth::MathOperator&) = nullptr;
  if (op == "add") {
    operation = [](corvelanth::MathOperator& m) { m.Addtion(); };
  } else if (op == "sub") {
    operation = [](corvelanth::MathOperator& m) { m.Subtraction(); };
  } else if (op == "mul") {
    operation = [](corvelanth::MathOperator& m) { m.Multiply(); };
  } else if (op == "div") {
    operation = [](corvelanth::MathOperator& m) { m.Division(); };
  } else {
    return Usage();
  }

  corvelanth::MathOperator calc;
  std::size_t checksum = 0;
  auto job = [&] {
    calc.FirstNum(first);
    calc.SecondNum(second);
    operation(calc);
    std::string text = calc.Result();
    checksum += text.size();
    return text;
  };
  using Clock = std::chrono::steady_clock;
  auto since = [](Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
  };

  // The first job: its answer, and how many jobs make a sample of at least
  // 20 microseconds, so that reading the clock does not weigh on short jobs.
  std::string text = job();
  if (calc.ErrNum() != 0) {
    std::cerr << "corvelanth-bench: error " << calc.ErrNum() << ": " << calc.ErrDescription()
              << "\n";
    return 1;
  }
  if (!result_path.empty()) {
    std::ofstream out(result_path, std::ios::binary);
    out << text << "\n";
  }
  std::size_t batch = 1;
  for (;;) {
    const Clock::time_point start = Clock::now();
    for (std::size_t k = 0; k < batch; ++k) job();
    if (since(start) >= 20e-6) break;
    batch *= 2;
  }

  std::vector<double> seconds;
  const Clock::time_point begin = Clock::now();
  while (seconds.size() < 3 || since(begin) < min_time) {
    const Clock::time_point start = Clock::now();
    for (std::size_t k = 0; k < batch; ++k) job();
    seconds.push_back(since(start) / static_cast<double>(batch));
  }
  std::nth_element(seconds.begin(), seconds.begin() + seconds.size() / 2, seconds.end());
  std::cout << "samples " << seconds.size() << " of " << batch << " jobs (result characters "
            << checksum / (seconds.size() * batch + 1) << ")\n";
  std::printf("%.9g\n", seconds[seconds.size() / 2]);
  return 0;
}
