/*
 * Feeds expressions to bc through temporary script files and reads back one line for each; the
 * other helpers make random operands and bring answers to a common form. Both entry points use the
 * same batch runner, the parallel one from threads that draw batch numbers from a shared counter.
 * A batch whose answers don't match its queries in number throws, so callers can pair the two by
 * position.
 */
#include "support/bc_oracle.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace corvelanth::testing {

namespace {

// Runs one bc process on queries[begin, end), a scale statement before each
// query whose scale differs from the one before.
std::vector<std::string> RunBcBatch(const std::vector<BcQuery>& queries, std::size_t begin,
                                    std::size_t end) {
  // mkstemp replaces the X's in place with a unique suffix, so batches running at once get
  // separate scripts.
  char path[] = "/tmp/corvelanth-bc-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  close(fd);
  {
    // The enclosing block closes the stream, and so flushes the script, before bc opens it.
    std::ofstream script(path);
    // No valid scale is negative, so the first query always writes its scale statement.
    int scale = -1;
    for (std::size_t i = begin; i < end; ++i) {
      if (queries[i].scale != scale) {
        scale = queries[i].scale;
        script << "scale=" << scale << "\n";
      }
      script << queries[i].expression << "\n";
    }
    // Without this bc would go on to read standard input after the script.
    script << "quit\n";
  }
  // Line length 0 turns off bc's wrapping of long numbers, which would split one answer over
  // several lines; -q drops the banner.
  std::string command = std::string("BC_LINE_LENGTH=0 ") + CORVELANTH_BC + " -q " + path;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot run bc");
  std::string output;
  char buffer[1 << 16];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, n);
  std::vector<std::string> answers;
  for (std::size_t start = 0, end; (end = output.find('\n', start)) != std::string::npos;
       start = end + 1) {
    answers.emplace_back(output, start, end - start);
  }
  int status = pclose(pipe);
  std::remove(path);
  // bc can report a bad expression and still exit with 0, so the lines are counted as well.
  if (status != 0 || answers.size() != end - begin) {
    throw std::runtime_error("bc gave " + std::to_string(answers.size()) + " answers for " +
                             std::to_string(end - begin) + " expressions");
  }
  return answers;
}

}  // namespace

std::vector<std::string> RunBc(const std::vector<std::string>& expressions, int scale) {
  std::vector<BcQuery> queries;
  queries.reserve(expressions.size());
  for (const std::string& e : expressions) queries.push_back({e, scale});
  return RunBcBatch(queries, 0, queries.size());
}

std::vector<std::string> RunBcParallel(const std::vector<BcQuery>& queries, int processes,
                                       int batch) {
  assert(processes > 0 && batch > 0);
  // Rounds up: 10 queries in batches of 4 make 3 batches, the last of 2.
  const std::size_t batches = (queries.size() + batch - 1) / batch;
  std::vector<std::vector<std::string>> answers(batches);
  std::atomic<std::size_t> next{0};
  std::mutex failure_lock;
  std::exception_ptr failure;
  auto work = [&] {
    // fetch_add gives each batch number to one thread, so the writes to answers[b] need no lock.
    for (std::size_t b; (b = next.fetch_add(1)) < batches;) {
      try {
        std::size_t begin = b * batch;
        answers[b] = RunBcBatch(queries, begin, std::min(queries.size(), begin + batch));
      } catch (...) {
        // An exception leaving a thread would end the program. The first is kept and rethrown
        // after the joins, while the other batches still run.
        std::lock_guard<std::mutex> hold(failure_lock);
        if (!failure) failure = std::current_exception();
      }
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < processes; ++t) threads.emplace_back(work);
  for (std::thread& t : threads) t.join();
  if (failure) std::rethrow_exception(failure);
  std::vector<std::string> all;
  all.reserve(queries.size());
  for (auto& part : answers) {
    for (auto& answer : part) all.push_back(std::move(answer));
  }
  return all;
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
  // Both parts are stripped by now, so "-0.00" ends here and loses its sign.
  if (int_part.empty() && frac_part.empty()) return "0";
  std::string out = negative ? "-" : "";
  // "-.5" becomes "-0.5", and "+12.50" becomes "12.5".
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

// Picks a power of two as the upper bound, then a length up to it. For max = 100, bits is 7 and
// top is 2, 4, ..., 64 or 100, equally likely; for max = 1, top is 1.
int RandomLength(std::mt19937_64& rng, int max) {
  int bits = 1;
  while ((1 << bits) < max) ++bits;
  int top = std::min(max, 1 << std::uniform_int_distribution<int>(1, bits)(rng));
  return std::uniform_int_distribution<int>(1, top)(rng);
}

std::string BcOperand(std::string_view operand) {
  std::string text(operand);
  if (!text.empty() && text[0] == '+') text.erase(0, 1);
  // The parentheses keep a minus sign with its operand after an operator, as in 3-(-2).
  return "(" + text + ")";
}

}  // namespace corvelanth::testing
