#include "support/bc_oracle.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace corvelanth::testing {

std::vector<std::string> RunBc(const std::vector<std::string>& expressions, int scale) {
  char path[] = "/tmp/corvelanth-bc-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  close(fd);
  {
    std::ofstream script(path);
    script << "scale=" << scale << "\n";
    for (const auto& e : expressions) script << e << "\n";
    script << "quit\n";
  }
  std::string command = std::string("BC_LINE_LENGTH=0 ") + CORVELANTH_BC + " -q " + path;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run bc");
  std::vector<std::string> answers;
  std::string line;
  int c;
  while ((c = std::fgetc(pipe)) != EOF) {
    if (c == '\n') {
      answers.push_back(line);
      line.clear();
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  int status = pclose(pipe);
  std::remove(path);
  if (status != 0 || answers.size() != expressions.size()) {
    throw std::runtime_error("bc gave " + std::to_string(answers.size()) + " answers for " +
                             std::to_string(expressions.size()) + " expressions");
  }
  return answers;
}

std::string CanonicalNumber(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  std::size_t point = text.find('.');
  std::string_view int_part = text.substr(0, point);
  std::string_view frac_part =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  while (!int_part.empty() && int_part.front() == '0') int_part.remove_prefix(1);
  while (!frac_part.empty() && frac_part.back() == '0') frac_part.remove_suffix(1);
  if (int_part.empty() && frac_part.empty()) return "0";
  std::string out = negative ? "-" : "";
  out += int_part.empty() ? std::string_view("0") : int_part;
  if (!frac_part.empty()) {
    out += '.';
    out += frac_part;
  }
  return out;
}

std::string RandomOperand(std::mt19937_64& rng, int int_digits, int frac_digits) {
  std::uniform_int_distribution<int> digit(0, 9), nonzero(1, 9), coin(0, 1);
  std::string text = coin(rng) ? "-" : "";
  for (int i = 0; i < int_digits; ++i) {
    text += static_cast<char>('0' + (i == 0 && int_digits > 1 ? nonzero(rng) : digit(rng)));
  }
  if (int_digits == 0) text += '0';
  if (frac_digits > 0) {
    text += '.';
    for (int i = 0; i < frac_digits; ++i) text += static_cast<char>('0' + digit(rng));
  }
  return text;
}

int RandomLength(std::mt19937_64& rng, int max) {
  int bits = 1;
  while ((1 << bits) < max) ++bits;
  int top = std::min(max, 1 << std::uniform_int_distribution<int>(1, bits)(rng));
  return std::uniform_int_distribution<int>(1, top)(rng);
}

std::string BcOperand(std::string_view operand) {
  std::string text(operand);
  if (!text.empty() && text[0] == '+') text.erase(0, 1);
  return "(" + text + ")";
}

}  // namespace corvelanth::testing
