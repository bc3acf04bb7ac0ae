// corvelanth: the command-line face of the calculator.
#include <iostream>
#include <string_view>

#include "cli/calls.h"
#include "corvelanth/math_operator.h"

namespace {

constexpr std::string_view kUsage =
    "usage: corvelanth --about | --calls\n"
    "  --about   print the component's banner\n"
    "  --calls   read member calls from standard input, one a line\n";

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (argc == 2 && std::string_view(argv[1]) == "--about") {
    std::string banner = corvelanth::MathOperator().About();
    std::string out;
    for (char c : banner) {
      if (c != '\r') out += c;
    }
    std::cout << out << '\n';
    return 0;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--calls") {
    return corvelanth::cli::RunCalls(std::cin, std::cout, std::cerr);
  }
  std::cerr << "corvelanth: " << (argc < 2 ? "no mode given" : "unknown arguments") << "\n"
            << kUsage;
  return 2;
}
