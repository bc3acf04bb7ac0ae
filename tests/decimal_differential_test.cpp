// Random operations of the decimal type against Python's decimal (run at a
// precision that keeps every exact operation exact) and, for Divide and Sqrt
// truncated at a scale, against bc: operands of 1 to 100,000 digits with
// mixed scales, every operation and every rounding mode.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "corvelanth/decimal.h"
#include "support/bc_oracle.h"

namespace {

using corvelanth::Decimal;
using corvelanth::RoundingMode;

// Index i picks a mode here and its name in kModeNames, so both arrays must keep the same order.
// Seven modes against the ten operations of the first test share no factor, so i % 7 and i % 10
// meet in all 70 pairings, each 20 times in 1400 rounds.
constexpr std::array<RoundingMode, 7> kModes = {
    RoundingMode::kTowardZero, RoundingMode::kHalfEven,     RoundingMode::kHalfUp,
    RoundingMode::kHalfDown,   RoundingMode::kAwayFromZero, RoundingMode::kFloor,
    RoundingMode::kCeiling};
constexpr std::array<const char*, 7> kModeNames = {
    "kTowardZero", "kHalfEven", "kHalfUp", "kHalfDown", "kAwayFromZero", "kFloor", "kCeiling"};

// An operand of up to `max` digits: mostly random digits split at a random
// point, sometimes a zero with a scale, a run of nines (carries through
// every word) or a power of ten.
std::string Operand(std::mt19937_64& rng, int max) {
  int kind = static_cast<int>(rng() % 16);
  int length = corvelanth::testing::RandomLength(rng, max);
  // Drawn from 0 to length, so length - frac below is never negative. The cap of 20 on the next
  // line, applied half the time, makes long operands mostly integer digits.
  int frac = std::uniform_int_distribution<int>(0, length)(rng);
  if (rng() % 2) frac = std::min(frac, 20);
  std::string sign = rng() % 2 ? "-" : "";
  switch (kind) {
    case 0:
      return sign + "0" + (frac > 0 ? "." + std::string(static_cast<std::size_t>(frac), '0') : "");
    case 1: {
      // The extra nine keeps the integer part from being empty when frac equals length: length 3
      // with frac 3 gives "9.999".
      std::string text = sign + std::string(static_cast<std::size_t>(length - frac + 1), '9');
      if (frac > 0) text += "." + std::string(static_cast<std::size_t>(frac), '9');
      return text;
    }
    case 2:
      // Length 5 with frac 2 gives "1000.00", a power of ten whose trailing zeros still count in
      // its scale.
      return sign + "1" + std::string(static_cast<std::size_t>(length - frac), '0') +
             (frac > 0 ? "." + std::string(static_cast<std::size_t>(frac), '0') : "");
    default:
      return corvelanth::testing::RandomOperand(rng, length - frac, frac);
  }
}

std::string Unsigned(std::string text) {
  if (!text.empty() && text[0] == '-') text.erase(0, 1);
  return text;
}

// Answers are compared as text, one line per query, so "1.50" and "1.5" differ: the scale of a
// result is checked as well as its value.
struct Query {
  std::string line;      // for the reference
  std::string expected;  // what Decimal gives
};

// Runs the reference over the queries and compares its answers.
void CheckAgainstPython(const std::vector<Query>& queries) {
  std::filesystem::path dir = std::filesystem::temp_directory_path();
  // The process id keeps test processes that run at the same time from sharing files.
  std::string stem = "corvelanth_decimal_" + std::to_string(::getpid());
  std::filesystem::path in = dir / (stem + ".in");
  std::filesystem::path out = dir / (stem + ".out");
  {
    // The enclosing block closes the stream, so every query is on disk before the script reads the
    // file.
    std::ofstream file(in);
    for (const Query& q : queries) file << q.line << "\n";
  }
  // Found beside this source file, so the source tree must be present when the test runs.
  std::filesystem::path script =
      std::filesystem::path(__FILE__).parent_path() / "support" / "decimal_reference.py";
  std::string command =
      "python3 '" + script.string() + "' < '" + in.string() + "' > '" + out.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream answers(out);
  std::string answer;
  for (const Query& q : queries) {
    // Answers are matched to queries by position alone, so a missing line ends the comparison. The
    // text is cut because an operand can have 100,000 digits.
    ASSERT_TRUE(std::getline(answers, answer)) << "no answer for " << q.line.substr(0, 200);
    EXPECT_EQ(q.expected, answer) << q.line.substr(0, 300);
  }
  std::filesystem::remove(in);
  std::filesystem::remove(out);
}

TEST(DecimalDifferentialTest, EveryOperationAgreesWithPythonDecimal) {
  // The fixed seed makes runs repeatable. Adding or removing a draw anywhere in the loop changes
  // the operands of every later round.
  std::mt19937_64 rng(20261225);
  std::vector<Query> queries;
  auto add = [&](std::string line, std::string expected) {
    queries.push_back({std::move(line), std::move(expected)});
  };
  for (int i = 0; i < 1400; ++i) {
    RoundingMode mode = kModes[static_cast<std::size_t>(i) % kModes.size()];
    std::string name = kModeNames[static_cast<std::size_t>(i) % kModes.size()];
    // A few operands of up to 100,000 digits; most far shorter.
    bool large = (i / 10) % 5 == 0;
    // large holds for ten rounds in a row out of fifty (0 to 9, 50 to 59 and so on), so every case
    // of the switch gets its share of long operands.
    int max = large ? 100'000 : (i % 3 == 0 ? 5'000 : 200);
    std::string at = Operand(rng, max);
    std::string bt = Operand(rng, max);
    if (i < 10) {
      // Each operation once at the full length.
      at = corvelanth::testing::RandomOperand(rng, 99'000, 1'000);
      bt = corvelanth::testing::RandomOperand(rng, 40'000, 60'000);
    }
    // Parsed only after the texts are final, so Decimal and the reference work on the same
    // operands.
    Decimal a = Decimal::Parse(at);
    Decimal b = Decimal::Parse(bt);
    switch (i % 10) {
      case 0:
        add("add " + at + " " + bt, (a + b).ToString());
        add("sub " + at + " " + bt, (a - b).ToString());
        break;
      case 1:
        add("mul " + at + " " + bt, (a * b).ToString());
        add("cmp " + at + " " + bt, std::to_string(corvelanth::Compare(a, b)));
        break;
      case 2:
        // The assignment inside the call replaces the text and the value together; otherwise the
        // query would still carry the zero divisor.
        if (b.IsZero()) b = Decimal::Parse(bt = "7.5");
        {
          corvelanth::DivModResult r = corvelanth::DivMod(a, b);
          add("divmod " + at + " " + bt, r.quotient.ToString() + " " + r.remainder.ToString());
        }
        break;
      case 3:
      case 4: {
        if (b.IsZero()) b = Decimal::Parse(bt = "-3");
        // Half the time the scale of the operands' length, as in the
        // benchmarks.
        std::int64_t scale = rng() % 2 ? static_cast<std::int64_t>(at.size())
                                       : corvelanth::testing::RandomLength(rng, 60) - 1;
        add("divide " + at + " " + bt + " " + std::to_string(scale) + " " + name,
            corvelanth::Divide(a, b, scale, mode).ToString());
        break;
      }
      case 5: {
        std::string st = Unsigned(large ? at : Operand(rng, 2'000));
        std::int64_t scale = corvelanth::testing::RandomLength(rng, 2'000) - 1;
        add("sqrt " + st + " " + std::to_string(scale) + " " + name,
            corvelanth::Sqrt(Decimal::Parse(st), scale, mode).ToString());
        break;
      }
      case 6: {
        std::string base = Operand(rng, 12);
        int digits = static_cast<int>(Unsigned(base).size());
        // A power has at most n times the digits of its base, so this bound keeps large results
        // within 100,000 digits. For "12.5", digits is 4 with the point counted, and n stays below
        // 25,000.
        int n =
            static_cast<int>(rng() % static_cast<std::uint64_t>(large ? 100'000 / digits : 300));
        add("pow " + base + " " + std::to_string(n),
            corvelanth::Pow(Decimal::Parse(base), n).ToString());
        break;
      }
      case 7: {
        std::string base = Operand(rng, 8);
        // n runs from -30 to 30, and zero has no negative power.
        if (Decimal::Parse(base).IsZero()) base = "1.5";
        int n = static_cast<int>(rng() % 61) - 30;
        std::int64_t scale = corvelanth::testing::RandomLength(rng, 80) - 1;
        add("powscale " + base + " " + std::to_string(n) + " " + std::to_string(scale) + " " + name,
            corvelanth::Pow(Decimal::Parse(base), n, scale, mode).ToString());
        break;
      }
      case 8: {
        // From -10 to 29, so rounding left of the point is covered too.
        std::int64_t places = static_cast<std::int64_t>(rng() % 40) - 10;
        add("round " + at + " " + std::to_string(places) + " " + name,
            corvelanth::Round(a, places, mode).ToString());
        break;
      }
      case 9: {
        std::int64_t scale = static_cast<std::int64_t>(rng() % 40);
        add("rescale " + at + " " + std::to_string(scale) + " " + name,
            corvelanth::Rescale(a, scale, mode).ToString());
        break;
      }
    }
  }
  CheckAgainstPython(queries);
}

// bc's quotient and square root at a scale are truncated: the same as
// kTowardZero. bc gives a root at least the operand's scale, cut here.
TEST(DecimalDifferentialTest, TruncatedDivideAndSqrtAgreeWithBc) {
  std::mt19937_64 rng(1225);
  std::vector<corvelanth::testing::BcQuery> queries;
  std::vector<std::string> expected;
  std::vector<int> cut;
  for (int i = 0; i < 160; ++i) {
    // Multiples of 20 are even, so the long operands and scales go to divisions only.
    int max = i % 20 == 0 ? 3'000 : 300;
    int scale = corvelanth::testing::RandomLength(rng, i % 20 == 0 ? 3'000 : 100) - 1;
    if (i % 2 == 0) {
      std::string at = Operand(rng, max);
      std::string bt = Operand(rng, max);
      if (Decimal::Parse(bt).IsZero()) bt = "0.7";
      // The parentheses keep a minus sign with its own operand, as in (-3)/(-2).
      queries.push_back({"(" + at + ")/(" + bt + ")", scale});
      expected.push_back(
          corvelanth::Divide(Decimal::Parse(at), Decimal::Parse(bt), scale).ToString());
    } else {
      std::string at = Unsigned(Operand(rng, max));
      queries.push_back({"sqrt(" + at + ")", scale});
      expected.push_back(corvelanth::Sqrt(Decimal::Parse(at), scale).ToString());
    }
    cut.push_back(scale);
  }
  std::vector<std::string> answers = corvelanth::testing::RunBcParallel(queries, 4, 20);
  ASSERT_EQ(answers.size(), queries.size());
  for (std::size_t i = 0; i < queries.size(); ++i) {
    std::string answer = answers[i];
    std::size_t point = answer.find('.');
    // With scale 2, "1.4142" has its point at index 1 and four digits after it, so it is resized
    // to 4 characters, "1.41". Dropping digits is enough because both sides truncate.
    if (point != std::string::npos &&
        answer.size() - point - 1 > static_cast<std::size_t>(cut[i])) {
      answer.resize(point + 1 + static_cast<std::size_t>(cut[i]));
    }
    // Both sides are normalized first because bc writes numbers its own way, such as ".5" without
    // a leading zero.
    EXPECT_EQ(corvelanth::testing::CanonicalNumber(expected[i]),
              corvelanth::testing::CanonicalNumber(answer))
        << queries[i].expression.substr(0, 300) << " scale " << queries[i].scale;
  }
}

}  // namespace
