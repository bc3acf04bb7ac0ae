// Shared by the kernel tests: long multiplication and long division digit by
// digit, as on paper, and the operands the tests feed the kernels.
#ifndef CORVELANTH_TESTS_SUPPORT_KERNEL_CASES_H_
#define CORVELANTH_TESTS_SUPPORT_KERNEL_CASES_H_

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kernels/mul.h"
#include "kernels/words.h"
#include "support/reference.h"

namespace corvelanth::internal {

// ---------------------------------------------------------------------------
// References, digit by digit, as on paper.

// a x b, most significant first, with max(m + n - 1, digits) digits.
inline std::string LongMultiply(std::string_view a, std::string_view b) {
  std::vector<unsigned> columns(a.size() + b.size(), 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < b.size(); ++j) {
      columns[i + j + 1] += static_cast<unsigned>(a[i] - '0') * static_cast<unsigned>(b[j] - '0');
    }
    // Carry as we go so that no column grows past what an unsigned holds.
    for (std::size_t k = i + b.size(); k > i; --k) {
      columns[k - 1] += columns[k] / 10;
      columns[k] %= 10;
    }
  }
  for (std::size_t k = columns.size() - 1; k > 0; --k) {
    columns[k - 1] += columns[k] / 10;
    columns[k] %= 10;
  }
  std::string text;
  for (unsigned d : columns) text.push_back(static_cast<char>('0' + d));
  if (text.size() > a.size() + b.size() - 1 && text[0] == '0') text.erase(0, 1);
  return text;
}

// x - y for digit texts without leading zeros, x >= y; no leading zeros.
inline std::string Subtract(const std::string& x, const std::string& y) {
  std::string out = x;
  int borrow = 0;
  for (std::size_t k = 0; k < out.size(); ++k) {
    std::size_t i = out.size() - 1 - k;
    int d = (out[i] - '0') - borrow - (k < y.size() ? y[y.size() - 1 - k] - '0' : 0);
    borrow = d < 0;
    out[i] = static_cast<char>('0' + d + 10 * borrow);
  }
  std::size_t first = out.find_first_not_of('0');
  return first == std::string::npos ? "0" : out.substr(first);
}

inline bool NotLess(const std::string& x, const std::string& y) {
  return x.size() != y.size() ? x.size() > y.size() : x >= y;
}

// The long division of a by b with at most `limit` fraction digits: bring
// down a digit, count the subtractions of b, until the digits of a are used
// up and then while the remainder is not zero and fraction digits are left.
inline QuotientDigits LongDivide(const std::string& a, const std::string& b, std::size_t limit) {
  QuotientDigits out;
  std::string remainder = "0";
  auto step = [&](char down) {
    remainder = remainder == "0" ? std::string(1, down) : remainder + down;
    char digit = '0';
    while (NotLess(remainder, b)) {
      remainder = Subtract(remainder, b);
      ++digit;
    }
    return digit;
  };
  for (char c : a) out.integer.push_back(step(c));
  std::size_t first = out.integer.find_first_not_of('0');
  out.integer = first == std::string::npos ? "0" : out.integer.substr(first);
  while (remainder != "0" && out.fraction.size() < limit) out.fraction.push_back(step('0'));
  return out;
}

// q[0..n-1] = a / d for a word 0 < d < 10^18, word by word from the top with
// one WideDivisor division each (checked bit by bit in the tests); returns
// the remainder. The reference of DivWord's runs.
inline Word DivWordByWord(Word* q, const Word* a, std::size_t n, Word d) {
  const WideDivisor by(d);
  Word rem = 0;
  for (std::size_t i = n; i-- > 0;) q[i] = by.DivRem(MulWide(rem, kWordBase) + a[i], &rem);
  return rem;
}

// base^k for each k in `ks` (ascending), by repeated multiplication.
inline std::vector<std::string> Powers(unsigned base, const std::vector<std::size_t>& ks) {
  std::vector<std::string> out;
  std::string digits = "1";  // units first
  std::size_t k = 0;
  for (std::size_t want : ks) {
    for (; k < want; ++k) {
      unsigned carry = 0;
      for (char& c : digits) {
        unsigned v = static_cast<unsigned>(c - '0') * base + carry;
        c = static_cast<char>('0' + v % 10);
        carry = v / 10;
      }
      if (carry != 0) digits.push_back(static_cast<char>('0' + carry));
    }
    out.emplace_back(digits.rbegin(), digits.rend());
  }
  return out;
}

// The digit text times a single digit.
inline std::string TimesDigit(const std::string& x, unsigned m) {
  std::string out = x;
  unsigned carry = 0;
  for (std::size_t i = out.size(); i-- > 0;) {
    unsigned v = static_cast<unsigned>(out[i] - '0') * m + carry;
    out[i] = static_cast<char>('0' + v % 10);
    carry = v / 10;
  }
  if (carry != 0) out.insert(out.begin(), static_cast<char>('0' + carry));
  return out;
}

// ---------------------------------------------------------------------------
// Operands.

enum class Kind { kRandom, kNines, kPowerOfTen, kLeadingZeros };

inline std::string RandomRun(std::mt19937_64& rng, std::size_t length, Kind kind) {
  std::string text(length, '0');
  switch (kind) {
    case Kind::kRandom:
      for (char& c : text) c = static_cast<char>('0' + rng() % 10);
      text[0] = static_cast<char>('1' + rng() % 9);
      break;
    case Kind::kNines:
      text.assign(length, '9');
      break;
    case Kind::kPowerOfTen:
      text[0] = '1';
      break;
    case Kind::kLeadingZeros:
      for (char& c : text) c = static_cast<char>('0' + rng() % 10);
      for (std::size_t i = 0; i < std::min<std::size_t>(length, 1 + length / 3); ++i) text[i] = '0';
      break;
  }
  return text;
}

// The trace of a product's shape: "NA x NB", with ", all 10^18 - 1" when
// its words are all the largest word (RandomWords with all_top).
inline std::string ShapeName(std::size_t na, std::size_t nb, bool all_top) {
  return std::to_string(na) + " x " + std::to_string(nb) + (all_top ? ", all 10^18 - 1" : "");
}

inline WordVector RandomWords(std::mt19937_64& rng, std::size_t n, bool all_top) {
  WordVector w(n);
  for (Word& x : w) x = all_top ? kWordBase - 1 : rng() % kWordBase;
  if (!all_top && w[n - 1] == 0) w[n - 1] = 1;
  return w;
}

// HardDivision's dividend of na > b.size() words over the divisor b for
// variants 3 to 5 (into a, which keeps its words otherwise).
inline void HardDividend(std::mt19937_64& rng, WordVector& a, const WordVector& b, int variant) {
  const std::size_t na = a.size(), nb = b.size();
  if (variant < 3 || na <= nb) return;
  WordVector c = RandomWords(rng, na - nb, variant == 4);
  MulWords(a.data(), c.data(), c.size(), b.data(), nb);
  WordVector remainder(nb, 0);
  if (variant == 4) {
    remainder = b;
    SubWordInPlace(remainder.data(), nb, 1);
  }
  if (variant == 5) remainder[0] = 1;
  AddWords(a.data(), a.data(), na, remainder.data(), nb);
}

// A dividend of na words and a divisor of nb (na >= nb) by `variant`: 0
// random words, 1 every word 10^18 - 1, 2 a divisor of a small top word over
// zeros (the largest normalising factor), 3 an exact multiple c b (the
// remainder zero), 4 c b + b - 1 (the remainder at its largest), 5 c b + 1
// (a remainder of one); c of na - nb words, 10^18 - 1 in 4, random
// otherwise; with na == nb, 3 to 5 as 0.
inline std::pair<WordVector, WordVector> HardDivision(std::mt19937_64& rng, std::size_t na,
                                                      std::size_t nb, int variant) {
  WordVector b = RandomWords(rng, nb, variant == 1);
  if (variant == 2) {
    std::fill(b.begin(), b.end(), Word{0});
    b[nb - 1] = 1 + rng() % 3;
  }
  WordVector a = RandomWords(rng, na, variant == 1);
  HardDividend(rng, a, b, variant);
  return {a, b};
}

// Lengths in digits just below, at and just above a size in words.
inline std::vector<std::size_t> AroundWords(std::size_t words) {
  std::size_t digits = words * kWordDigits;
  return {digits - kWordDigits - 1, digits - 1, digits, digits + 1, digits + kWordDigits + 1};
}

}  // namespace corvelanth::internal

#endif  // CORVELANTH_TESTS_SUPPORT_KERNEL_CASES_H_
