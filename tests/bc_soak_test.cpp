// A differential soak against bc: a long run of random operations on a few
// objects, in the call sequences clients make (both operands new, one
// replaced while the other stays, the same operands again, an operation after
// a failure, operands never set), each result checked against bc and each
// failure against the error record.
//
// The run is reproducible from its seed and its length:
//   CORVELANTH_SOAK_OPERATIONS  number of operations (10000 by default)
//   CORVELANTH_SOAK_SEED        seed (fixed by default; "random" for a new one)
#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "corvelanth/math_operator.h"
#include "support/bc_oracle.h"
#include "support/fields_util.h"

namespace corvelanth::testing {
namespace {

constexpr int kDefaultOperations = 10000;
constexpr std::uint64_t kDefaultSeed = 20261222;
constexpr int kMaxDigits = 5000;

enum class Op { kAddtion, kSubtraction, kMultiply, kDivision };

const char* Name(Op op) {
  switch (op) {
    case Op::kAddtion:
      return "Addtion";
    case Op::kSubtraction:
      return "Subtraction";
    case Op::kMultiply:
      return "Multiply";
    case Op::kDivision:
      return "Division";
  }
  return "?";
}

// What the object holds for one operand, as far as results depend on it.
// Alignment pads the digit arrays with zeros but keeps the value, so the
// value stands for the arrays.
struct OperandModel {
  bool set = false;       // false: the digits construction left (one empty text)
  std::string sign;       // the sign field: "" before the first intake, then "+" or "-"
  std::string magnitude;  // digits and point as bc reads them (when set)
  bool zero = false;
  int int_digits = 0, frac_digits = 0;  // of the text last taken in
};

std::string Bc(const OperandModel& m) {
  return "(" + std::string(m.sign == "-" ? "-" : "") + m.magnitude + ")";
}

std::string Describe(const OperandModel& m) {
  if (!m.set) return "never set (sign \"" + m.sign + "\")";
  return std::to_string(m.int_digits) + " integer + " + std::to_string(m.frac_digits) +
         " fraction digits, sign " + m.sign + (m.zero ? ", zero" : "");
}

// One operation of the run: the intake before it, the call, what must come
// of it.
struct Step {
  bool fresh_object = false;
  std::optional<std::string> first_text, second_text;
  Op op = Op::kAddtion;
  OperandModel first, second;  // as the object holds them at the call
  bool success = true;
  std::string text;         // the canonical result when no bc query is needed
  int query = -1;           // index of the bc query otherwise
  std::int32_t record = 0;  // ErrNum after the call
  int object_start = 0;     // the operation at which the object was created
};

// What a run covers, for the summary line.
struct Coverage {
  int repeats = 0, replaced_one = 0, after_failure = 0, never_set = 0, refused = 0;
  int failures = 0, by_zero = 0, division_after_product = 0;
  int longest = 0, over_4000 = 0;  // operand digits
};

// A stretch of the run: its steps and the bc queries they need.
struct Plan {
  std::vector<Step> steps;
  std::vector<BcQuery> queries;
};

// An operand text of 1 to kMaxDigits digits, with a random sign and
// fraction width, at times zero, at times written loosely (spaces, "+",
// leading and trailing zeros, a stray comma); `m` becomes what intake makes
// of it.
std::string NewOperand(std::mt19937_64& rng, OperandModel& m) {
  auto percent = [&] { return std::uniform_int_distribution<int>(0, 99)(rng); };
  std::string text;
  if (percent() < 3) {
    static const std::array<const char*, 4> kZeros = {"0", "-0", "0.000", "-00.0"};
    text = kZeros[std::uniform_int_distribution<std::size_t>(0, kZeros.size() - 1)(rng)];
  } else {
    // Now and then the longest operand, otherwise log-uniform lengths.
    int length = percent() < 1 ? kMaxDigits : RandomLength(rng, kMaxDigits);
    int frac = std::uniform_int_distribution<int>(0, length)(rng);
    text = RandomOperand(rng, length - frac, frac);
  }
  m.set = true;
  m.sign = text[0] == '-' ? "-" : "+";
  m.magnitude = text[0] == '-' ? text.substr(1) : text;
  m.zero = m.magnitude.find_first_of("123456789") == std::string::npos;
  std::size_t point = m.magnitude.find('.');
  m.int_digits = static_cast<int>(std::min(point, m.magnitude.size()));
  if (m.int_digits == 1 && m.magnitude[0] == '0' && point != std::string::npos) m.int_digits = 0;
  m.frac_digits = point == std::string::npos ? 0 : static_cast<int>(m.magnitude.size() - point - 1);

  switch (percent() % 10) {
    case 0:
      return "  " + text + " ";
    case 1:
      return m.sign == "+" ? "+" + text : text;
    case 2:
      return m.sign == "+" ? "00" + text : "-00" + m.magnitude;
    case 3:
      return point == std::string::npos ? text + ".000" : text + "00";
    case 4:
      return text.substr(0, text.size() - m.magnitude.size() + 1) + "," + m.magnitude.substr(1);
    default:
      return text;
  }
}

// The outcome of `op` on the operands as the object holds them: a bc query
// when both are set, otherwise what the never-set digits (one empty text,
// not a digit) lead to.
void Expect(Step& s, Plan& plan) {
  const OperandModel& f = s.first;
  const OperandModel& g = s.second;
  auto fail = [&](std::int32_t number) {
    s.success = false;
    s.record = number;
  };
  // The sum of the operands' scales keeps sums, differences and products
  // exact; quotients are cut off after 9999 fraction digits.
  auto query = [&](const char* symbol) {
    s.query = static_cast<int>(plan.queries.size());
    int scale = s.op == Op::kDivision ? 9999 : f.frac_digits + g.frac_digits;
    plan.queries.push_back({Bc(f) + symbol + Bc(g), scale});
  };
  switch (s.op) {
    case Op::kAddtion:
    case Op::kSubtraction: {
      bool subtract = s.op == Op::kSubtraction;
      // Subtraction takes the second sign inverted for its own call only.
      std::string second_sign = g.sign;
      if (subtract) second_sign = g.sign == "+" ? "-" : "+";
      if (f.set && g.set) {
        query(subtract ? "-" : "+");
      } else if (!f.set && !g.set && f.sign != second_sign) {
        s.text = "0";  // equal (empty) magnitudes of different signs
      } else {
        fail(13);  // the empty text in the first integer column
      }
      break;
    }
    case Op::kMultiply:
      if (f.set && g.set) {
        query("*");
      } else if ((f.set && f.zero) || (g.set && g.zero)) {
        s.text = "0";  // the zero shortcut
      } else {
        fail(13);
      }
      break;
    case Op::kDivision:
      if (g.set && g.zero) {
        s.text = "E";
      } else if (f.set && f.zero) {
        s.text = "0";
      } else if (f.set && g.set) {
        query("/");
      } else {
        fail(13);
      }
      break;
  }
}

// Draws the run stretch by stretch, keeping the model of the object (and of
// its error record) from one stretch to the next.
class Planner {
 public:
  explicit Planner(std::uint64_t seed) : rng_(seed) {}

  Plan Next(int count) {
    Plan plan;
    plan.steps.reserve(count);
    for (int k = 0; k < count; ++k, ++index_) plan.steps.push_back(NextStep(plan));
    return plan;
  }

  const Coverage& covered() const { return coverage_; }

 private:
  int Percent() { return std::uniform_int_distribution<int>(0, 99)(rng_); }

  Step NextStep(Plan& plan) {
    Step s;
    // A quarter of each operation, in random order.
    if (index_ % 4 == 0) std::shuffle(block_.begin(), block_.end(), rng_);
    s.op = block_[index_ % 4];
    s.fresh_object = index_ == 0 || Percent() < 1;
    if (s.fresh_object) {
      first_ = second_ = OperandModel();
      record_ = 0;
      object_start_ = index_;
      failed_before_ = false;
      previous_.reset();
      // On a new object an operand is left unset now and then.
      if (Percent() < 67) s.first_text = NewOperand(rng_, first_);
      if (Percent() < 67) s.second_text = NewOperand(rng_, second_);
    } else {
      int r = Percent();
      if (r < 50) {
        s.first_text = NewOperand(rng_, first_);
        s.second_text = NewOperand(rng_, second_);
      } else if (r < 65) {
        s.first_text = NewOperand(rng_, first_);
        ++coverage_.replaced_one;
      } else if (r < 80) {
        s.second_text = NewOperand(rng_, second_);
        ++coverage_.replaced_one;
      } else if (r < 95) {
        ++coverage_.repeats;
        if (previous_ == Op::kMultiply && s.op == Op::kDivision) {
          ++coverage_.division_after_product;
        }
      } else {
        // A refused intake: 9 in the record, the sign "+", the digits kept.
        bool first = Percent() < 50;
        (first ? s.first_text : s.second_text) = Percent() < 50 ? "" : "   ";
        (first ? first_ : second_).sign = "+";
        record_ = 9;
        ++coverage_.refused;
      }
    }
    for (const auto& [text, m] : {std::pair{&s.first_text, &first_}, {&s.second_text, &second_}}) {
      if (!*text || !m->set) continue;
      int digits = m->int_digits + m->frac_digits;
      coverage_.longest = std::max(coverage_.longest, digits);
      if (digits > 4000) ++coverage_.over_4000;
    }
    s.first = first_;
    s.second = second_;
    s.record = record_;
    s.object_start = object_start_;
    if (failed_before_ || RefusedNow(s)) ++coverage_.after_failure;
    if (!first_.set || !second_.set) ++coverage_.never_set;
    Expect(s, plan);
    record_ = s.record;
    if (!s.success) ++coverage_.failures;
    if (s.text == "E") ++coverage_.by_zero;
    failed_before_ = !s.success;
    previous_ = s.op;
    return s;
  }

  static bool RefusedNow(const Step& s) {
    auto refused = [](const std::optional<std::string>& t) {
      return t && t->find_first_not_of(' ') == std::string::npos;
    };
    return refused(s.first_text) || refused(s.second_text);
  }

  std::mt19937_64 rng_;
  int index_ = 0;
  OperandModel first_, second_;
  std::int32_t record_ = 0;
  int object_start_ = 0;
  bool failed_before_ = false;
  std::optional<Op> previous_;
  std::array<Op, 4> block_ = {Op::kAddtion, Op::kSubtraction, Op::kMultiply, Op::kDivision};
  Coverage coverage_;
};

std::uint64_t SeedFromEnvironment() {
  const char* text = std::getenv("CORVELANTH_SOAK_SEED");
  if (text == nullptr || *text == '\0') return kDefaultSeed;
  if (std::string(text) == "random") return std::random_device()();
  return std::strtoull(text, nullptr, 10);
}

int OperationsFromEnvironment() {
  const char* text = std::getenv("CORVELANTH_SOAK_OPERATIONS");
  if (text == nullptr || *text == '\0') return kDefaultOperations;
  return std::max(1, std::atoi(text));
}

// The two texts around their first difference, for a failure message.
std::string Difference(const std::string& actual, const std::string& expected) {
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  std::size_t from = at < 40 ? 0 : at - 40;
  return "first difference at character " + std::to_string(at) + " of " +
         std::to_string(actual.size()) + " / " + std::to_string(expected.size()) +
         "\n  Result: ..." + actual.substr(from, 100) + "\n  bc:     ..." +
         expected.substr(from, 100);
}

// The processors this process may run on.
int UsableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
  return static_cast<int>(std::thread::hardware_concurrency());
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Runs one stretch on the object: bc answers the stretch's queries in the
// background while the calculator works through its steps. Returns false
// after too many failures have been reported.
class Runner {
 public:
  Runner(std::uint64_t seed, int processes) : seed_(seed), processes_(processes) {}

  bool Run(const Plan& plan, int base) {
    auto bc = std::async(std::launch::async, [&] {
      auto start = std::chrono::steady_clock::now();
      auto answers = RunBcParallel(plan.queries, processes_, 25);
      bc_seconds_ += Seconds(start);
      return answers;
    });
    auto start = std::chrono::steady_clock::now();
    std::vector<std::string> results(plan.queries.size());
    for (std::size_t k = 0; k < plan.steps.size() && reported_ < kMaxReports; ++k) {
      const Step& s = plan.steps[k];
      if (std::optional<std::string> text = Call(s, base + static_cast<int>(k)); text) {
        if (s.query >= 0) {
          results[s.query] = std::move(*text);
        } else if (*text != s.text) {
          Report(s, base + static_cast<int>(k), "Result " + *text + ", expected " + s.text);
        }
      }
    }
    calculator_seconds_ += Seconds(start);
    std::vector<std::string> answers = bc.get();
    for (std::size_t k = 0; k < plan.steps.size() && reported_ < kMaxReports; ++k) {
      const Step& s = plan.steps[k];
      if (s.query < 0) continue;
      std::string expected = CanonicalNumber(answers[s.query]);
      if (results[s.query] != expected) {
        Report(s, base + static_cast<int>(k), Difference(results[s.query], expected));
      }
    }
    return reported_ < kMaxReports;
  }

  double calculator_seconds() const { return calculator_seconds_; }
  double bc_seconds() const { return bc_seconds_; }

 private:
  static constexpr int kMaxReports = 10;

  // The step's intake and call; checks the outcome and the error record and
  // returns the canonical Result after a success.
  std::optional<std::string> Call(const Step& s, int index) {
    if (s.fresh_object) calc_ = std::make_unique<MathOperator>();
    if (s.first_text) calc_->FirstNum(*s.first_text);
    if (s.second_text) calc_->SecondNum(*s.second_text);
    Fields& f = FieldsOf(*calc_);
    f.EndTime = -1;  // stamped only by a call that succeeds
    std::optional<bool> returned;
    switch (s.op) {
      case Op::kAddtion:
        returned = calc_->Addtion();
        break;
      case Op::kSubtraction:
        returned = calc_->Subtraction();
        break;
      case Op::kMultiply:
        calc_->Multiply();
        break;
      case Op::kDivision:
        calc_->Division();
        break;
    }
    bool succeeded = f.EndTime != -1;
    if (succeeded != s.success || (returned && *returned != s.success) ||
        calc_->ErrNum() != s.record) {
      Report(s, index,
             std::string("expected ") + (s.success ? "success" : "failure") + " and ErrNum " +
                 std::to_string(s.record) + "; got " + (succeeded ? "success" : "failure") +
                 (returned ? *returned ? " (true)" : " (false)" : "") + " and ErrNum " +
                 std::to_string(calc_->ErrNum()));
      return std::nullopt;
    }
    if (!s.success) return std::nullopt;
    std::string text = calc_->Result();
    return text == "E" ? text : CanonicalNumber(text);
  }

  void Report(const Step& s, int index, const std::string& what) {
    ++reported_;
    ADD_FAILURE() << "seed " << seed_ << ", operation " << index << " (" << Name(s.op)
                  << " on an object created at operation " << s.object_start
                  << ")\n  first:  " << Describe(s.first) << "\n  second: " << Describe(s.second)
                  << "\n  " << what << "\n  rerun with CORVELANTH_SOAK_SEED=" << seed_
                  << " CORVELANTH_SOAK_OPERATIONS=" << index + 1;
  }

  std::uint64_t seed_;
  int processes_;
  std::unique_ptr<MathOperator> calc_;
  int reported_ = 0;
  double calculator_seconds_ = 0, bc_seconds_ = 0;
};

TEST(BcSoakTest, RandomCallSequencesAgreeWithBc) {
  const std::uint64_t seed = SeedFromEnvironment();
  const int operations = OperationsFromEnvironment();
  const int processes = std::clamp(UsableCores(), 2, 8);
  std::printf("soak: seed %llu, %d operations, bc on %d processes\n",
              static_cast<unsigned long long>(seed), operations, processes);
  Planner planner(seed);
  Runner runner(seed, processes);
  constexpr int kStretch = 2500;
  for (int base = 0; base < operations; base += kStretch) {
    Plan plan = planner.Next(std::min(kStretch, operations - base));
    if (!runner.Run(plan, base)) break;
  }
  const Coverage& c = planner.covered();
  std::printf(
      "soak: calculator %.1f s, bc %.1f s (wall); %d repeated on the same operands, %d with "
      "one operand replaced, %d after a failure, %d with an operand never set, %d refused "
      "intakes, %d failed operations, %d divisions by zero, %d divisions right after a "
      "product of the same operands; operands up to %d digits, %d over 4000\n",
      runner.calculator_seconds(), runner.bc_seconds(), c.repeats, c.replaced_one, c.after_failure,
      c.never_set, c.refused, c.failures, c.by_zero, c.division_after_product, c.longest,
      c.over_4000);
}

}  // namespace
}  // namespace corvelanth::testing
