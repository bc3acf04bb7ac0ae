// The fast kernels: ProductRun and QuotientRun against long multiplication
// and long division done digit by digit here, and the word routines behind
// them against each other, at, below and above every size where they change
// method.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kernels/digits.h"
#include "kernels/div.h"
#include "kernels/mul.h"
#include "kernels/quotient.h"
#include "kernels/scratch.h"
#include "kernels/wide.h"
#include "kernels/words.h"
#include "multiply/product.h"
#include "support/reference.h"

namespace corvelanth::internal {
namespace {

// ---------------------------------------------------------------------------
// References, digit by digit, as on paper.

// a x b, most significant first, with max(m + n - 1, digits) digits.
std::string LongMultiply(std::string_view a, std::string_view b) {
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
std::string Subtract(const std::string& x, const std::string& y) {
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

bool NotLess(const std::string& x, const std::string& y) {
  return x.size() != y.size() ? x.size() > y.size() : x >= y;
}

// The long division of a by b with at most `limit` fraction digits: bring
// down a digit, count the subtractions of b, until the digits of a are used
// up and then while the remainder is not zero and fraction digits are left.
QuotientDigits LongDivide(const std::string& a, const std::string& b, std::size_t limit) {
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

// base^k for each k in `ks` (ascending), by repeated multiplication.
std::vector<std::string> Powers(unsigned base, const std::vector<std::size_t>& ks) {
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
std::string TimesDigit(const std::string& x, unsigned m) {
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

std::string RandomRun(std::mt19937_64& rng, std::size_t length, Kind kind) {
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

WordVector RandomWords(std::mt19937_64& rng, std::size_t n, bool all_top) {
  WordVector w(n);
  for (Word& x : w) x = all_top ? kWordBase - 1 : rng() % kWordBase;
  if (!all_top && w[n - 1] == 0) w[n - 1] = 1;
  return w;
}

// Lengths in digits just below, at and just above a size in words.
std::vector<std::size_t> AroundWords(std::size_t words) {
  std::size_t digits = words * kWordDigits;
  return {digits - kWordDigits - 1, digits - 1, digits, digits + 1, digits + kWordDigits + 1};
}

// ---------------------------------------------------------------------------
// ProductRun.

TEST(ProductRunTest, ContractExamples) {
  struct Case {
    std::string a, b, product;
  };
  const Case cases[] = {
      {"05", "02", "010"}, {"99", "99", "9801"}, {"0", "7", "0"},     {"000", "5", "000"},
      {"7", "0", "0"},     {"1", "1", "1"},      {"10", "10", "100"}, {"001", "001", "00001"},
      {"9", "9", "81"},    {"00", "00", "000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProductRun(c.a.data(), c.a.size(), c.b.data(), c.b.size()), c.product)
        << c.a << " x " << c.b;
  }
}

// Lengths around one word, the short columns of the schoolbook product, its
// former blocks and the Karatsuba threshold,
// balanced and not, of every kind.
TEST(ProductRunTest, MatchesLongMultiplication) {
  std::mt19937_64 rng(20240611);
  std::vector<std::size_t> lengths = {1, 2, 8, 9, 17, 18, 19, 35, 36, 37, 100};
  for (std::size_t words :
       {kShortColumn /* the longest short column */, std::size_t{64} /* a schoolbook block */,
        kKaratsubaWords, 2 * kKaratsubaWords}) {
    for (std::size_t d : AroundWords(words)) lengths.push_back(d);
  }
  const Kind kinds[] = {Kind::kRandom, Kind::kNines, Kind::kPowerOfTen, Kind::kLeadingZeros};
  for (std::size_t m : lengths) {
    for (Kind kind : kinds) {
      // Long runs of every kind are in the transform's test below.
      if (m > 1000 && (kind == Kind::kPowerOfTen || kind == Kind::kLeadingZeros)) continue;
      std::size_t n = lengths[rng() % lengths.size()];
      std::string a = RandomRun(rng, m, kind);
      std::string b = RandomRun(rng, n, kinds[rng() % 4]);
      EXPECT_EQ(ProductRun(a.data(), m, b.data(), n), LongMultiply(a, b))
          << m << " x " << n << " digits, kind " << static_cast<int>(kind);
      // Both factors the same length, where Karatsuba splits evenly.
      std::string c = RandomRun(rng, m, kind);
      EXPECT_EQ(ProductRun(a.data(), m, c.data(), m), LongMultiply(a, c)) << m << " x " << m;
    }
  }
}

// ProductDigits switches from its short route to ProductRun past
// kShortProductDigits digits; either side gives the same run.
TEST(ProductRunTest, ProductDigitsSwitchKeepsTheRun) {
  std::mt19937_64 rng(8);
  const std::size_t shapes[][2] = {{1, 15}, {1, 16}, {1, 17}, {3, 5},  {4, 4}, {2, 8},
                                   {17, 1}, {5, 3},  {3, 6},  {40, 2}, {9, 9}};
  for (const auto& shape : shapes) {
    for (Kind kind : {Kind::kRandom, Kind::kNines, Kind::kLeadingZeros}) {
      std::string a = RandomRun(rng, shape[0], kind);
      std::string b = RandomRun(rng, shape[1], kind);
      EXPECT_EQ(ProductDigits(a, b), SchoolbookProductDigits(a, b)) << a << " x " << b;
      EXPECT_EQ(ProductDigits(a, b), LongMultiply(a, b)) << a << " x " << b;
    }
  }
}

// The residue of a digit run modulo p, Horner's way.
std::uint64_t Residue(std::string_view run, std::uint64_t p) {
  std::uint64_t r = 0;
  for (char c : run) r = (r * 10 + static_cast<std::uint64_t>(c - '0')) % p;
  return r;
}

// Products long enough for the transform, checked by their length and their
// residues modulo primes near 2^31 (long multiplication would take too long).
TEST(ProductRunTest, TransformProductsKeepResiduesAndLength) {
  std::mt19937_64 rng(77);
  const std::uint64_t primes[] = {2147483647, 2147483629, 2147483587};
  const std::size_t at = 1000 * kWordDigits;  // the transform's: 1000 x 1000 words
  const std::size_t sizes[][2] = {{at - 1, at - 1}, {at, at}, {at + 20, at + 1}, {3 * at, at + 5}};
  for (const auto& size : sizes) {
    for (Kind kind : {Kind::kRandom, Kind::kNines}) {
      std::string a = RandomRun(rng, size[0], kind);
      std::string b = RandomRun(rng, size[1], kind);
      std::string p = ProductRun(a.data(), a.size(), b.data(), b.size());
      SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]));
      ASSERT_TRUE(p.size() == a.size() + b.size() || p.size() == a.size() + b.size() - 1);
      EXPECT_NE(p[0], '0');
      for (std::uint64_t prime : primes) {
        EXPECT_EQ(Residue(p, prime), Residue(a, prime) * Residue(b, prime) % prime);
      }
    }
  }
}

// ProductRun by words of eighteen digits and the schoolbook product, a route
// independent of the transforms: the run ProductRun must give.
std::string SchoolbookRun(const std::string& a, const std::string& b) {
  const std::size_t wa = WordsForDigits(a.size()), wb = WordsForDigits(b.size());
  WordVector x(wa), y(wb), product(wa + wb);
  WordsFromDigits(a.data(), a.size(), 0, x.data());
  WordsFromDigits(b.data(), b.size(), 0, y.data());
  MulSchoolbook(product.data(), x.data(), wa, y.data(), wb);
  const std::size_t length = std::max(a.size() + b.size() - 1, DigitCount(product.data(), wa + wb));
  std::string run(length, '0');
  DigitsFromWords(product.data(), wa + wb, run.data(), length);
  return run;
}

// ProductRun takes the transform with two primes on words of sixteen digits
// where Ntt16Preferred says so: from kNttMinWords words of eighteen digits
// in the shorter run on (7183 digits), up to kNtt16MaxWords words of sixteen.
// Each pair next to the first size is checked against the schoolbook route,
// those at it against long multiplication too.
TEST(ProductRunTest, TwoPrimeSwitchKeepsTheRun) {
  std::mt19937_64 rng(16);
  const std::size_t first = (kNttMinWords - 1) * kWordDigits + 1;
  struct Case {
    std::size_t m, n;
    bool two_primes;
  };
  const Case cases[] = {
      {first - 1, first - 1, false},
      {first, first, true},
      {40000, first, true},
      {40000, first - 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.m) + " x " + std::to_string(c.n));
    ASSERT_EQ(Ntt16Preferred(c.m, c.n), c.two_primes);
    for (Kind kind : {Kind::kRandom, Kind::kNines, Kind::kLeadingZeros}) {
      std::string a = RandomRun(rng, c.m, kind);
      std::string b = RandomRun(rng, c.n, kind);
      const std::string run = ProductRun(a.data(), a.size(), b.data(), b.size());
      EXPECT_EQ(run, SchoolbookRun(a, b)) << "kind " << static_cast<int>(kind);
      if (c.m <= first && kind == Kind::kRandom) {
        EXPECT_EQ(run, LongMultiply(a, b));
      }
    }
  }
}

// At the largest runs the transform with two primes takes, and one digit
// more (three primes), the square of all nines: (10^L - 1)^2 is L - 1 nines,
// an eight, L - 1 zeros and a one.
TEST(ProductRunTest, TwoPrimeLimitKeepsTheRun) {
  const std::size_t largest = kNtt16MaxWords * kWord16Digits;
  for (std::size_t length : {largest, largest + 1}) {
    SCOPED_TRACE(length);
    ASSERT_EQ(Ntt16Preferred(length, length), length == largest);
    const std::string nines(length, '9');
    const std::string expected =
        std::string(length - 1, '9') + "8" + std::string(length - 1, '0') + "1";
    EXPECT_EQ(ProductRun(nines.data(), length, nines.data(), length), expected);
  }
}

// ---------------------------------------------------------------------------
// The word products against each other.

TEST(WordProductTest, AllMethodsAgree) {
  std::mt19937_64 rng(5);
  const std::size_t sizes[][2] = {
      {1, 1},
      {kKaratsubaWords - 1, kKaratsubaWords - 1},
      {kKaratsubaWords, kKaratsubaWords},
      {kKaratsubaWords + 1, kKaratsubaWords},
      {3 * kKaratsubaWords + 7, kKaratsubaWords + 2},  // unbalanced: in pieces
      {2 * kKaratsubaWords - 1, kKaratsubaWords},      // one level, then the schoolbook
      {2 * kKaratsubaWords + 1, kKaratsubaWords + 1},  // on column sums: in pieces
      {kColumnRows - 3, 2 * kKaratsubaWords + 5},      // on column sums: pieces of two levels
      {kColumnRows, kColumnRows},                      // on column sums, the longest
      {kColumnRows + 1, kColumnRows + 1},              // by words, then on halves of 129
      {kColumnRows + 1, kKaratsubaWords},              // by words in pieces, each on columns
      {129, 65},                                       // past one schoolbook block
      {kNttMinWords - 1, kNttMinWords - 1},
      {2 * kNttMinWords + 11, kNttMinWords},  // unbalanced: the transform
      {1024, 1024},                           // a transform of 2^11
      {1050, 1049},                           // Karatsuba, between two transform lengths
      {1100, 1099},                           // the transform again
      {1500, 1400},                           // a transform of 3 2^10
      {4100, 4000},                           // 3 2^12: one level on the whole of each third
      {8000, 7000},                           // 2^14: two levels at once, then one
      {9000, 8000},                           // 3 2^13: two levels at once on the whole
  };
  for (const auto& size : sizes) {
    for (bool all_top : {false, true}) {
      const std::size_t na = size[0], nb = size[1];
      SCOPED_TRACE(std::to_string(na) + " x " + std::to_string(nb) +
                   (all_top ? ", all 10^18 - 1" : ""));
      WordVector a = RandomWords(rng, na, all_top);
      WordVector b = RandomWords(rng, nb, all_top);
      WordVector school(na + nb), karatsuba(na + nb), ntt(na + nb), best(na + nb);
      MulSchoolbook(school.data(), a.data(), na, b.data(), nb);
      MulKaratsuba(karatsuba.data(), a.data(), na, b.data(), nb);
      MulNtt(ntt.data(), a.data(), na, b.data(), nb);
      MulWords(best.data(), b.data(), nb, a.data(), na);  // either order
      EXPECT_EQ(karatsuba, school);
      EXPECT_EQ(ntt, school);
      EXPECT_EQ(best, school);
    }
  }
}

// The schoolbook product against long multiplication of the digits, for
// columns around the longest short one (kShortColumn products) and shorter
// operands around one strip (kColumnRows words), of random words and of
// words of eighteen nines, whose columns have the largest sums.
TEST(WordProductTest, SchoolbookMatchesLongMultiplication) {
  std::mt19937_64 rng(71);
  const std::size_t sizes[][2] = {
      {1, 1},
      {2, 1},
      {2, 2},
      {kShortColumn, kShortColumn},
      {kShortColumn + 1, kShortColumn},
      {kShortColumn + 1, kShortColumn + 1},
      {3 * kShortColumn + 2, kShortColumn + 1},  // long columns in the middle only
      {kColumnRows, kColumnRows},
      {kColumnRows + 1, kColumnRows + 1},  // a second strip of one word
      {kColumnRows + 9, kColumnRows + 3},
  };
  auto digits = [](const WordVector& w) {
    std::string text(w.size() * kWordDigits, '0');
    DigitsFromWords(w.data(), w.size(), text.data(), text.size());
    return text;
  };
  for (const auto& size : sizes) {
    for (bool all_top : {false, true}) {
      const std::size_t na = size[0], nb = size[1];
      SCOPED_TRACE(std::to_string(na) + " x " + std::to_string(nb) +
                   (all_top ? ", all 10^18 - 1" : ""));
      WordVector a = RandomWords(rng, na, all_top);
      WordVector b = RandomWords(rng, nb, all_top);
      WordVector product(na + nb), swapped(na + nb);
      MulSchoolbook(product.data(), a.data(), na, b.data(), nb);
      MulSchoolbook(swapped.data(), b.data(), nb, a.data(), na);
      EXPECT_EQ(swapped, product);
      std::string expected = LongMultiply(digits(a), digits(b));
      expected.insert(0, product.size() * kWordDigits - expected.size(), '0');
      EXPECT_EQ(digits(product), expected);
    }
  }
}

// The transform with two primes on words of sixteen digits against the
// schoolbook product of the same numbers in words of eighteen, through their
// digits, for transform lengths of both kinds, unbalanced factors, and
// lengths shorter than the product (Ntt16Length), whose first coefficients
// wrap around: one of them (4097 x 4097 words on 8192, 6145 x 6145 on
// 12288) to several hundred (9000 x 8000 on 16384).
TEST(WordProductTest, TwoPrimeTransformAgrees) {
  std::mt19937_64 rng(61);
  struct Case {
    std::size_t na, nb;
    bool wraps;
  };
  const Case cases[] = {
      {1, 1, false},       {5, 2, false},      {450, 450, true},    {625, 620, true},
      {1024, 1024, false}, {3000, 700, false}, {4100, 4000, false}, {8000, 7000, false},
      {9000, 8000, true},  {4097, 4097, true}, {6145, 6145, true},  {6250, 6250, true},
      {9000, 3500, true},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Ntt16Length(c.na, c.nb) < c.na + c.nb - 1, c.wraps) << c.na << " x " << c.nb;
    for (Kind kind : {Kind::kRandom, Kind::kNines}) {
      SCOPED_TRACE(std::to_string(c.na) + " x " + std::to_string(c.nb) + " words, kind " +
                   std::to_string(static_cast<int>(kind)));
      const std::string a = RandomRun(rng, c.na * kWord16Digits, kind);
      const std::string b = RandomRun(rng, c.nb * kWord16Digits, kind);
      WordVector x(c.na), y(c.nb), product(c.na + c.nb);
      WordsFromDigits16(a.data(), a.size(), x.data());
      WordsFromDigits16(b.data(), b.size(), y.data());
      MulNtt16(product.data(), x.data(), c.na, y.data(), c.nb);
      std::string run(a.size() + b.size(), '0');
      DigitsFromWords16(product.data(), product.size(), run.data(), run.size());
      std::string expected = SchoolbookRun(a, b);
      expected.insert(0, run.size() - expected.size(), '0');
      EXPECT_EQ(run, expected);
      EXPECT_EQ(DigitCount16(product.data(), product.size()),
                expected.size() - std::min(expected.find_first_not_of('0'), expected.size()));
    }
  }
}

// At the largest factors MulNtt16 takes, with every word 10^16 - 1, the
// middle coefficients come closest to the product of the two primes:
// (B^n - 1)^2 = (B^n - 2) B^n + 1 has the words 1, n - 1 zeros, B - 2 and
// n - 1 words B - 1.
TEST(WordProductTest, TwoPrimeTransformAtItsLargestFactors) {
  const std::size_t n = kNtt16MaxWords;
  const WordVector nines(n, kWord16Base - 1);
  WordVector product(2 * n);
  MulNtt16(product.data(), nines.data(), n, nines.data(), n);
  WordVector expected(2 * n, kWord16Base - 1);
  std::fill(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(n), Word{0});
  expected[0] = 1;
  expected[n] = kWord16Base - 2;
  EXPECT_EQ(product, expected);
}

// Words of eighteen digits to words of sixteen and back: the same digits
// (through the digit routines of each kind), every phase of the eight words
// of eighteen that make nine of sixteen, and a longer output padded with
// zero words.
TEST(WordProductTest, SixteenDigitWordsKeepTheDigits) {
  std::mt19937_64 rng(71);
  for (std::size_t n : {1, 2, 7, 8, 9, 15, 16, 17, 100, 1389}) {
    for (bool all_top : {false, true}) {
      SCOPED_TRACE(std::to_string(n) + " words" + (all_top ? ", all 10^18 - 1" : ""));
      const WordVector w = RandomWords(rng, n, all_top);
      const std::size_t n16 = Words16ForDigits(kWordDigits * n);
      WordVector w16(n16);
      Words16FromWords(w.data(), n, w16.data());
      std::string digits(kWordDigits * n, '?'), digits16(kWordDigits * n, '?');
      DigitsFromWords(w.data(), n, digits.data(), digits.size());
      DigitsFromWords16(w16.data(), n16, digits16.data(), digits16.size());
      EXPECT_EQ(digits16, digits);
      WordVector back(n + 3, 7);
      WordsFromWords16(w16.data(), n16, back.data(), back.size());
      WordVector expected = w;
      expected.resize(n + 3, 0);
      EXPECT_EQ(back, expected);
    }
  }
}

// MulWordsFast against MulWords on both sides of Ntt16Preferred: balanced
// and unbalanced factors, random and all 10^18 - 1.
TEST(WordProductTest, SixteenDigitRouteAgrees) {
  std::mt19937_64 rng(73);
  const std::size_t sizes[][2] = {{1, 1},
                                  {50, 3},
                                  {kNttMinWords - 1, kNttMinWords - 1},
                                  {kNttMinWords, kNttMinWords},
                                  {700, 695},
                                  {1389, 1389},
                                  {1482, 1296},
                                  {3000, 450},
                                  {2778, 2778}};
  bool by_sixteen = false, by_eighteen = false;
  for (const auto& size : sizes) {
    const std::size_t na = size[0], nb = size[1];
    const bool preferred = Ntt16Preferred(kWordDigits * na, kWordDigits * nb);
    (preferred ? by_sixteen : by_eighteen) = true;
    for (bool all_top : {false, true}) {
      SCOPED_TRACE(std::to_string(na) + " x " + std::to_string(nb) +
                   (all_top ? ", all 10^18 - 1" : ""));
      const WordVector a = RandomWords(rng, na, all_top);
      const WordVector b = RandomWords(rng, nb, all_top);
      WordVector fast(na + nb, 7), expected(na + nb);
      MulWordsFast(fast.data(), b.data(), nb, a.data(), na);
      MulWords(expected.data(), a.data(), na, b.data(), nb);
      EXPECT_EQ(fast, expected);
    }
  }
  EXPECT_TRUE(by_sixteen);
  EXPECT_TRUE(by_eighteen);
}

// ---------------------------------------------------------------------------
// The transforms at every short length, against a long multiplication of
// words written here: each length 2^k and 3 2^k up to 192 (the radix-3
// stage with its roots on both sides of W^(3m/2) = -1, the radix-2 levels
// single, in pairs and in the last two), both orders of the factors (the
// shorter one is read in scaled), and words that are all zero, all at the
// top of their range (the largest residues and coefficients), random, or
// zero but one.

// a x b in words of base `base`, by rows.
WordVector LongMultiplyWords(const WordVector& a, const WordVector& b, Word base) {
  const WideDivisor divisor(base);
  WordVector r(a.size() + b.size(), 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    Word carry = 0;
    for (std::size_t j = 0; j < b.size(); ++j) {
      // Below base^2 + 2 base, so the quotient is below base.
      const U128 t = MulWide(a[i], b[j]) + r[i + j] + carry;
      carry = divisor.DivRem(t, &r[i + j]);
    }
    r[i + b.size()] = carry;
  }
  return r;
}

enum class WordKind { kZero, kTop, kRandom, kOne };

WordVector WordsOfKind(std::mt19937_64& rng, std::size_t n, WordKind kind, Word base) {
  WordVector w(n, 0);
  switch (kind) {
    case WordKind::kZero:
      break;
    case WordKind::kTop:
      std::fill(w.begin(), w.end(), base - 1);
      break;
    case WordKind::kRandom:
      for (Word& x : w) x = rng() % base;
      break;
    case WordKind::kOne:
      w[rng() % n] = base - 1 - rng() % 3;
      break;
  }
  return w;
}

TEST(TransformProductTest, EveryShortLengthAgrees) {
  std::mt19937_64 rng(83);
  std::vector<std::size_t> lengths;
  for (std::size_t n = 2; n <= 192; n *= 2) {
    lengths.push_back(n);
    if (n >= 2 && n <= 64) lengths.push_back(3 * n);
  }
  std::size_t checked = 0;
  for (std::size_t count = 1; count <= 192; ++count) {
    // The longest product of each transform length, and one past the one
    // before (NttLength(count) goes up at those counts).
    const bool edge = std::find(lengths.begin(), lengths.end(), count) != lengths.end() ||
                      std::find(lengths.begin(), lengths.end(), count - 1) != lengths.end();
    if (!edge && count % 7 != 0) continue;
    const std::size_t total = count + 1;  // na + nb
    for (std::size_t nb : {std::size_t{1}, total / 3, total / 2}) {
      if (nb < 1 || nb >= total) continue;
      const std::size_t na = total - nb;
      for (WordKind kind : {WordKind::kZero, WordKind::kTop, WordKind::kRandom, WordKind::kOne}) {
        SCOPED_TRACE(std::to_string(na) + " x " + std::to_string(nb) + " words, kind " +
                     std::to_string(static_cast<int>(kind)));
        for (Word base : {kWordBase, kWord16Base}) {
          const WordVector a = WordsOfKind(rng, na, kind, base);
          const WordVector b =
              WordsOfKind(rng, nb, kind == WordKind::kZero ? WordKind::kTop : kind, base);
          const WordVector expected = LongMultiplyWords(a, b, base);
          auto mul = base == kWordBase ? MulNtt : MulNtt16;
          WordVector ab(na + nb, 7), ba(na + nb, 7);
          mul(ab.data(), a.data(), na, b.data(), nb);
          mul(ba.data(), b.data(), nb, a.data(), na);
          EXPECT_EQ(ab, expected) << (base == kWordBase ? "MulNtt" : "MulNtt16");
          EXPECT_EQ(ba, expected) << (base == kWordBase ? "MulNtt" : "MulNtt16");
        }
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 0u);
}

// Long products whose factors differ much in length, both orders, against
// the schoolbook product: the scaled factor is the shorter one, and the
// transform lengths are long enough for the levels that run over the
// whole array before the blocks (3 2^13 and 2^15 for MulNtt).
TEST(TransformProductTest, UnbalancedLongProductsAgree) {
  std::mt19937_64 rng(89);
  const std::size_t sizes[][2] = {{24000, 50}, {20000, 3000}, {16000, 16000}, {30000, 1}};
  for (const auto& size : sizes) {
    for (bool all_top : {false, true}) {
      const std::size_t na = size[0], nb = size[1];
      SCOPED_TRACE(std::to_string(na) + " x " + std::to_string(nb) +
                   (all_top ? ", all 10^18 - 1" : ""));
      const WordVector a = RandomWords(rng, na, all_top);
      const WordVector b = RandomWords(rng, nb, all_top);
      WordVector expected(na + nb), ab(na + nb), ba(na + nb);
      MulKaratsuba(expected.data(), a.data(), na, b.data(), nb);
      MulNtt(ab.data(), a.data(), na, b.data(), nb);
      MulNtt(ba.data(), b.data(), nb, a.data(), na);
      EXPECT_EQ(ab, expected);
      EXPECT_EQ(ba, expected);
    }
  }
}

// Words of sixteen digits back to words of eighteen into exactly as many
// words as the digits need, from runs with zero words above them (as a
// product of MulNtt16 has): whole groups of nine stop where the output
// ends, and the rest goes one word at a time.
TEST(TransformProductTest, SixteenDigitWordsBackIntoExactLength) {
  std::mt19937_64 rng(97);
  for (std::size_t n : {1, 7, 8, 9, 16, 17, 23, 24, 25, 100}) {
    for (std::size_t zeros : {0, 1, 2, 3}) {
      for (bool all_top : {false, true}) {
        SCOPED_TRACE(std::to_string(n) + " words, " + std::to_string(zeros) + " zero words" +
                     (all_top ? ", all 10^18 - 1" : ""));
        const WordVector w = RandomWords(rng, n, all_top);
        WordVector w16(Words16ForDigits(kWordDigits * n) + zeros, 0);
        Words16FromWords(w.data(), n, w16.data());
        WordVector back(n, 7);
        WordsFromWords16(w16.data(), w16.size(), back.data(), n);
        EXPECT_EQ(back, w);
      }
    }
  }
}

// ---------------------------------------------------------------------------
// QuotientRun.

struct DivisionCase {
  std::string a, b;
  std::size_t limit;
};

void ExpectLongDivision(const DivisionCase& c) {
  QuotientDigits expected = LongDivide(c.a, c.b, c.limit);
  QuotientDigits got = QuotientRun(c.a, c.b, c.limit);
  EXPECT_EQ(got.integer, expected.integer)
      << c.a.size() << " / " << c.b.size() << " digits, F = " << c.limit;
  EXPECT_EQ(got.fraction, expected.fraction)
      << c.a.size() << " / " << c.b.size() << " digits, F = " << c.limit;
}

TEST(QuotientRunTest, SmallCasesAsLongDivisionGivesThem) {
  const DivisionCase cases[] = {
      {"1", "8", 9999},    {"10", "4", 9999}, {"2", "3", 9999},
      {"150", "25", 9999}, {"5", "5", 9999},  {"5", "1", 9999},
      {"123", "1", 9999},  {"1", "7", 40},    {"7", "9", 0},
      {"1", "3", 1},       {"99", "3", 9999}, {"3", "99", 9999},
      {"1", "1000000", 3}, {"1", "1024", 9},  {"1", "1024", 10},
      {"1", "1024", 11},   {"22", "7", 36},   {"22", "7", 37},
      {"1", "80", 36},     {"1", "625", 4},   {"12345678901234567890123", "3", 9999},
  };
  for (const DivisionCase& c : cases) ExpectLongDivision(c);
}

// c / 2^k has exactly k fraction digits (c 5^k, padded to k digits) for c
// not even, and c / 5^k likewise with 2^k: quotients ending early (the first,
// short try), just within, at and just beyond the limit.
TEST(QuotientRunTest, QuotientsEndingNearTheLimit) {
  constexpr std::size_t kLimit = 9999;
  const std::vector<std::size_t> ks = {1, 35, 36, 37, kLimit - 1, kLimit, kLimit + 1, kLimit + 20};
  for (unsigned base : {2u, 5u}) {
    std::vector<std::string> divisors = Powers(base, ks);
    std::vector<std::string> expansions = Powers(base == 2 ? 5 : 2, ks);
    for (std::size_t i = 0; i < ks.size(); ++i) {
      const std::size_t k = ks[i];
      for (unsigned c : {1u, 3u}) {
        SCOPED_TRACE(std::to_string(c) + " / " + std::to_string(base) + "^" + std::to_string(k));
        // c / base^k = c expansion / 10^k.
        std::string digits = TimesDigit(expansions[i], c);
        if (digits.size() < k) digits.insert(0, k - digits.size(), '0');
        std::string integer = digits.size() > k ? digits.substr(0, digits.size() - k) : "0";
        digits.erase(0, digits.size() - k);
        QuotientDigits q = QuotientRun(std::to_string(c), divisors[i], kLimit);
        EXPECT_EQ(q.integer, integer);
        EXPECT_EQ(q.fraction, digits.substr(0, std::min(k, kLimit)));
      }
    }
  }
}

// The short first try is made for dividends up to about (F - 288) / 7
// digits: around there, quotients that end early and ones that do not.
TEST(QuotientRunTest, FirstTryBoundary) {
  std::mt19937_64 rng(21);
  for (std::size_t length = 1380; length <= 1392; ++length) {
    std::string a = RandomRun(rng, length, Kind::kRandom);
    for (const char* b : {"8", "7", "1024", "3125"}) {
      SCOPED_TRACE(std::to_string(length) + " digits / " + b);
      QuotientDigits expected = LongDivide(a, b, 9999);
      QuotientDigits got = QuotientRun(a, b, 9999);
      EXPECT_EQ(got.integer, expected.integer);
      EXPECT_EQ(got.fraction, expected.fraction);
    }
  }
}

// Random operands around the schoolbook and recursive division sizes, with
// quotients of one to several blocks of the divisor's length.
TEST(QuotientRunTest, RandomOperandsAsLongDivisionGivesThem) {
  std::mt19937_64 rng(99);
  std::vector<std::size_t> divisors = {1, 5, 18, 19, 36, 40};
  for (std::size_t d : AroundWords(kRecursiveDivisionWords)) divisors.push_back(d);
  for (std::size_t d : AroundWords(2 * kRecursiveDivisionWords + 1)) divisors.push_back(d);
  const Kind kinds[] = {Kind::kRandom, Kind::kNines, Kind::kPowerOfTen};
  for (std::size_t nb : divisors) {
    for (std::size_t quotient_digits : {std::size_t{0}, std::size_t{1}, nb / 2, nb, 3 * nb + 5}) {
      for (Kind kind : kinds) {
        // Long quotients of long divisors: one kind is enough (and quick).
        if (nb > 500 && quotient_digits > nb && kind != Kind::kRandom) continue;
        std::size_t limit = rng() % 3 == 0 ? 0 : rng() % 60;
        std::size_t na = std::max<std::size_t>(1, nb + quotient_digits - std::min(limit, nb));
        Kind divisor_kind = rng() % 4 == 0 ? kinds[rng() % 3] : Kind::kRandom;
        ExpectLongDivision({RandomRun(rng, na, kind), RandomRun(rng, nb, divisor_kind), limit});
      }
    }
  }
  // Recursion three levels deep, and a quotient of two blocks and a part.
  ExpectLongDivision(
      {RandomRun(rng, 3300, Kind::kRandom), RandomRun(rng, 1150, Kind::kRandom), 40});
}

// A quotient of nq words by a divisor of nb words is first found from the
// divisor's leading words when nq + 2 < nb: random quotients around that
// boundary, and exact and nearly exact ones (B C, B C + 1, B C - 1, 10^k C),
// where the leading words cannot settle the quotient and the full division
// must.
TEST(QuotientRunTest, QuotientsFromTheDivisorsLeadingWords) {
  std::mt19937_64 rng(31);
  // Quotients of kRecursiveDivisionWords - kLeadingExtraWords words and more
  // are estimated with a guard word rather than divided exactly.
  const std::size_t estimated = kRecursiveDivisionWords - 2;
  const std::size_t quotient_words[] = {1, 2, 3, 4, 5, 6, 7, 8, estimated - 1, estimated, 30, 42};
  for (std::size_t nb : {4, 5, 10, 30, 45}) {
    for (std::size_t nq : quotient_words) {
      if (nq + 1 >= nb) continue;
      for (int variant = 0; variant < 6; ++variant) {
        const std::size_t limit = rng() % 50;
        const std::size_t b_digits = nb * kWordDigits - rng() % kWordDigits;
        // A 10^limit of na = nq + nb - 1 words, its top word random.
        const std::size_t a_total = (nq + nb - 1) * kWordDigits - rng() % kWordDigits;
        if (a_total <= limit) continue;
        std::string b = RandomRun(rng, b_digits, variant == 5 ? Kind::kPowerOfTen : Kind::kRandom);
        std::string a;
        if (variant < 2) {
          a = RandomRun(rng, a_total - limit, Kind::kRandom);
        } else {
          // B C, about a_total - limit digits long.
          const std::size_t a_digits = a_total - limit;
          std::size_t c_digits = a_digits > b_digits ? a_digits - b_digits + 1 : 1;
          a = LongMultiply(b, RandomRun(rng, c_digits, Kind::kRandom));
          a.erase(0, a.find_first_not_of('0'));
          if (variant == 3) a.back() = a.back() == '9' ? '8' : static_cast<char>(a.back() + 1);
          if (variant == 4) a = Subtract(a, "1");
        }
        SCOPED_TRACE("variant " + std::to_string(variant) + ", nq " + std::to_string(nq));
        ExpectLongDivision({a, b, limit});
      }
    }
  }
}

// Divisors ending in zeros are divided without them: fewer zeros than the
// fraction digits (the dividend takes fewer), as many, and more (the
// dividend loses its last digits, zeros or not, or all of them), exact and
// not.
TEST(QuotientRunTest, DivisorsEndingInZeros) {
  const DivisionCase fixed[] = {
      {"5", "1000", 2},        {"5", "1000", 3},    {"1200", "300", 0},
      {"1201", "300", 0},      {"1201", "300", 1},  {"1201", "300", 2},
      {"36", "12000", 0},      {"12", "4000", 1},   {"12", "4000", 3},
      {"7", "10", 0},          {"70", "10", 0},     {"123456789", "1000000000000", 5},
      {"3000000000", "30", 0}, {"99", "900", 9999},
  };
  for (const DivisionCase& c : fixed) {
    SCOPED_TRACE(c.a + " / " + c.b + ", " + std::to_string(c.limit));
    ExpectLongDivision(c);
  }
  std::mt19937_64 rng(47);
  for (std::size_t z : {1, 5, 17, 18, 19, 36, 40}) {
    for (std::size_t b_digits : {1, 7, 30, 400}) {
      for (int variant = 0; variant < 6; ++variant) {
        std::string b = RandomRun(rng, b_digits, Kind::kRandom) + std::string(z, '0');
        const std::size_t limits[] = {0, z - 1, z, z + 1, 3, 50};
        const std::size_t limit = limits[variant];
        std::string a;
        if (variant % 2 == 0) {
          a = RandomRun(rng, 1 + rng() % (b.size() + 40), Kind::kRandom);
        } else {
          // B C, or B C with zeros or non-zero digits in its last places.
          a = LongMultiply(b, RandomRun(rng, 1 + rng() % 30, Kind::kRandom));
          a.erase(0, a.find_first_not_of('0'));
          if (variant == 3) a.back() = '7';
        }
        SCOPED_TRACE(a + " / " + b + ", " + std::to_string(limit));
        ExpectLongDivision({a, b, limit});
      }
    }
  }
}

// Divisors of kLowHalfMinWords words or more have the quotient's low half
// found from their leading words when the quotient has more words than half
// the divisor: around both sizes, random quotients and exact and nearly
// exact ones (B C, B C + 1, B C - 1), where the leading words cannot settle
// the low half and the full division must.
TEST(QuotientRunTest, LowHalfFromTheDivisorsLeadingWords) {
  std::mt19937_64 rng(53);
  for (std::size_t nb : {kLowHalfMinWords - 1, kLowHalfMinWords, kLowHalfMinWords + 1}) {
    for (std::size_t nq : {nb / 2, nb / 2 + 1, nb / 2 + 2, nb + 3}) {
      for (int variant = 0; variant < 4; ++variant) {
        const std::size_t limit = rng() % 40;
        const std::size_t b_digits = nb * kWordDigits - rng() % kWordDigits;
        const std::size_t a_total = (nq + nb - 1) * kWordDigits - rng() % kWordDigits;
        std::string b = RandomRun(rng, b_digits, Kind::kRandom);
        b.back() = '1';  // no zeros to take off
        std::string a;
        if (variant == 0) {
          a = RandomRun(rng, a_total - limit, Kind::kRandom);
        } else {
          a = LongMultiply(b, RandomRun(rng, a_total - limit - b_digits + 1, Kind::kRandom));
          a.erase(0, a.find_first_not_of('0'));
          if (variant == 2) a.back() = a.back() == '9' ? '8' : static_cast<char>(a.back() + 1);
          if (variant == 3) a = Subtract(a, "1");
        }
        SCOPED_TRACE("nb " + std::to_string(nb) + ", nq " + std::to_string(nq) + ", variant " +
                     std::to_string(variant));
        ExpectLongDivision({a, b, limit});
      }
    }
  }
}

// Whole quotients through the blockwise division of the fraction's zeros:
// divisors of a few digits to about kShiftedMaxWords words, fractions
// around kShiftedMinZeros words, dividends short and long.
TEST(QuotientRunTest, FractionsByBlocksAsLongDivisionGivesThem) {
  std::mt19937_64 rng(41);
  const std::size_t zeros = kShiftedMinZeros * kWordDigits;
  const std::size_t limits[] = {zeros - 1, zeros + kWordDigits, zeros + 1000};
  const std::size_t divisors[] = {19, 40, 37 * kWordDigits, (kShiftedMaxWords - 1) * kWordDigits};
  for (std::size_t nb : divisors) {
    for (std::size_t limit : limits) {
      for (std::size_t na : {std::size_t{3}, nb + 25}) {
        SCOPED_TRACE(std::to_string(na) + " / " + std::to_string(nb) +
                     " digits, F = " + std::to_string(limit));
        ExpectLongDivision(
            {RandomRun(rng, na, Kind::kRandom), RandomRun(rng, nb, Kind::kRandom), limit});
      }
    }
  }
}

// The quotient's words are written as digits in groups (two, then four
// times four per word): a dividend divided by 1 comes back digit for digit,
// for words whose groups hold 0, 9999 and the values in between.
TEST(QuotientRunTest, WordsComeBackDigitForDigit) {
  std::vector<std::string> runs = {"1", std::string(18, '9'), std::string(36, '9'),
                                   "1" + std::string(17, '0'), "1" + std::string(35, '0')};
  for (std::size_t group = 0; group < 5; ++group) {
    // One group of a word all nines, the others zeros, and the reverse.
    std::string nines(18, '0'), zeros(18, '9');
    const std::size_t from = group == 0 ? 0 : 2 + 4 * (group - 1);
    const std::size_t to = group == 0 ? 2 : from + 4;
    for (std::size_t i = from; i < to; ++i) nines[i] = '9', zeros[i] = '0';
    runs.push_back("1" + nines + nines);
    runs.push_back("1" + zeros + zeros);
  }
  std::mt19937_64 rng(5);
  for (int i = 0; i < 20; ++i) runs.push_back(RandomRun(rng, 1 + rng() % 100, Kind::kRandom));
  for (const std::string& a : runs) {
    // 36 fraction digits: the quotient's words are the dividend's, shifted by two.
    QuotientDigits q = QuotientRun(a, "1", 36);
    EXPECT_EQ(q.integer, a);
    EXPECT_EQ(q.fraction, "");
  }
}

// Dividends below, equal to and multiples of the divisor.
TEST(QuotientRunTest, ExactAndSmallerDividends) {
  std::mt19937_64 rng(3);
  for (std::size_t nb : {std::size_t{7}, std::size_t{300}, std::size_t{700}}) {
    std::string b = RandomRun(rng, nb, Kind::kRandom);
    std::string c = RandomRun(rng, nb / 2 + 1, Kind::kRandom);
    QuotientDigits equal = QuotientRun(b, b, 9999);
    EXPECT_EQ(equal.integer, "1");
    EXPECT_EQ(equal.fraction, "");
    QuotientDigits exact = QuotientRun(LongMultiply(b, c), b, 9999);
    EXPECT_EQ(exact.integer, c);
    EXPECT_EQ(exact.fraction, "");
    QuotientDigits one = QuotientRun(b, "1", 9999);
    EXPECT_EQ(one.integer, b);
    EXPECT_EQ(one.fraction, "");
    // A below B: the integer part 0.
    ExpectLongDivision({c, b, 50});
    // B longer than A 10^F: zeros only, all F of them.
    QuotientDigits tiny = QuotientRun("20", b + std::string(50, '0'), 30);
    EXPECT_EQ(tiny.integer, "0");
    EXPECT_EQ(tiny.fraction, std::string(30, '0'));
  }
}

// ---------------------------------------------------------------------------
// Division of double words by one word.

// (hi 2^64 + lo) / d and the remainder, one bit at a time, for hi < d.
std::uint64_t BitwiseDivide(std::uint64_t hi, std::uint64_t lo, std::uint64_t d,
                            std::uint64_t* rem) {
  std::uint64_t q = 0;
  for (int i = 0; i < 64; ++i) {
    const bool top = (hi >> 63) != 0;
    hi = (hi << 1) | (lo >> 63);
    lo <<= 1;
    q <<= 1;
    if (top || hi >= d) {
      hi -= d;
      q |= 1;
    }
  }
  *rem = hi;
  return q;
}

// WideDivisor's reciprocal, found at construction, against division bit by
// bit: divisors at the ends of each shift (2^k, 2^(k+1) - 1), the word bases
// and their neighbours, all ones, and random ones of every length; dividends
// at the ends of their range (hi = d - 1 with all-ones low words, zero) and
// random. A wrong reciprocal puts the quotient out by more than its two
// corrections can mend.
TEST(WideDivisorTest, QuotientsAsBitwiseDivisionGivesThem) {
  std::mt19937_64 rng(17);
  std::vector<std::uint64_t> divisors = {1,
                                         2,
                                         3,
                                         kWordBase - 1,
                                         kWordBase,
                                         kWordBase + 1,
                                         kWord16Base,
                                         kWordBase / 2,
                                         ~std::uint64_t{0},
                                         ~std::uint64_t{0} - 1,
                                         (std::uint64_t{1} << 63) + 1};
  for (int k = 1; k < 64; ++k) {
    divisors.push_back(std::uint64_t{1} << k);
    divisors.push_back((std::uint64_t{1} << k) - 1);
    divisors.push_back((std::uint64_t{1} << k) | (rng() >> (64 - k)));
  }
  for (std::uint64_t d : divisors) {
    SCOPED_TRACE(d);
    const WideDivisor by(d);
    ASSERT_EQ(by.divisor(), d);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> dividends = {
        {0, 0}, {0, d - 1}, {0, ~std::uint64_t{0}}, {d - 1, ~std::uint64_t{0}}, {d - 1, 0}};
    for (int i = 0; i < 200; ++i) dividends.push_back({rng() % d, rng()});
    for (const auto& [hi, lo] : dividends) {
      std::uint64_t rem = 0, expected_rem = 0;
      const std::uint64_t q = by.DivRem(MakeU128(hi, lo), &rem);
      ASSERT_EQ(q, BitwiseDivide(hi, lo, d, &expected_rem)) << hi << " " << lo;
      ASSERT_EQ(rem, expected_rem) << hi << " " << lo;
    }
  }
}

// ---------------------------------------------------------------------------
// The word divisions.

// q b + r == a and r < b.
void ExpectDivision(const WordVector& a, const WordVector& b, const WordVector& q,
                    const WordVector& r) {
  ASSERT_LT(CompareWords(r.data(), b.data(), b.size()), 0);
  WordVector back(q.size() + b.size());
  MulWords(back.data(), q.data(), q.size(), b.data(), b.size());
  Word carry = AddWords(back.data(), back.data(), back.size(), r.data(), r.size());
  EXPECT_EQ(carry, 0u);
  back.resize(a.size(), 0);
  EXPECT_EQ(back, a);
}

// a m + c by one word against the schoolbook product by {m}, in place and
// not, with the largest words (every split at its top, the carry at its
// most), zeros and random words; DivWord takes it back when c < m.
TEST(WordDivisionTest, MulWordAddAndDivWordAgreeWithTheProduct) {
  std::mt19937_64 rng(15);
  constexpr Word kTop = kWordBase - 1;
  const struct {
    std::size_t n;
    int words;  // 0 random, 1 all 10^18 - 1, 2 all zero
    Word m, c;
  } cases[] = {
      {1, 1, kTop, kTop}, {7, 1, kTop, kTop}, {7, 1, kTop, 0},  {7, 2, kTop, kTop},
      {1, 0, 1, 0},       {9, 0, 2, 1},       {64, 0, kTop, 5}, {301, 0, kWordBase / 2 + 1, kTop},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(std::to_string(t.n) + " words, kind " + std::to_string(t.words) + ", m " +
                 std::to_string(t.m) + ", c " + std::to_string(t.c));
    WordVector a = RandomWords(rng, t.n, t.words == 1);
    if (t.words == 2) std::fill(a.begin(), a.end(), Word{0});
    WordVector expected(t.n + 1);
    const Word m[] = {t.m};
    MulSchoolbook(expected.data(), a.data(), t.n, m, 1);
    const Word c[] = {t.c};
    ASSERT_EQ(AddWords(expected.data(), expected.data(), t.n + 1, c, 1), 0u);
    WordVector r(t.n);
    EXPECT_EQ(MulWordAdd(r.data(), a.data(), t.n, t.m, t.c), expected[t.n]);
    EXPECT_TRUE(std::equal(r.begin(), r.end(), expected.begin()));
    WordVector in_place = a;
    MulWordAdd(in_place.data(), in_place.data(), t.n, t.m, t.c);
    EXPECT_EQ(in_place, r);
    if (t.c < t.m) {  // then c is the remainder
      WordVector back(t.n + 1);
      EXPECT_EQ(DivWord(back.data(), expected.data(), t.n + 1, t.m), t.c);
      EXPECT_TRUE(std::equal(a.begin(), a.end(), back.begin()));
      EXPECT_EQ(back[t.n], 0u);
    }
  }
}

// The estimated quotient lies between the quotient and the bound above it,
// at and around the size where the recursion starts, for long and short
// quotients, divisors with all words 10^18 - 1 and with a top word of
// 10^18 / 2 over zeros (no normalising, the top words' quotient furthest
// off); and it is off often enough that the bound is what keeps it right.
TEST(WordDivisionTest, EstimatesBoundTheQuotient) {
  std::mt19937_64 rng(16);
  const std::size_t sizes[][2] = {
      {2 * kRecursiveDivisionWords - 2, kRecursiveDivisionWords - 1},
      {2 * kRecursiveDivisionWords, kRecursiveDivisionWords},
      {2 * kRecursiveDivisionWords + 3, kRecursiveDivisionWords + 1},
      {kRecursiveDivisionWords + 3, kRecursiveDivisionWords + 1},
      {100, 41},
      {163, 81},
      {700, 350},
      {1000, 300},
  };
  int off = 0;
  for (const auto& size : sizes) {
    for (int variant = 0; variant < 4; ++variant) {
      const std::size_t na = size[0], nb = size[1];
      SCOPED_TRACE(std::to_string(na) + " / " + std::to_string(nb) + " words, variant " +
                   std::to_string(variant));
      const WordVector a = RandomWords(rng, na, variant == 1);
      WordVector b = RandomWords(rng, nb, variant == 1);
      if (variant == 2) {
        std::fill(b.begin(), b.end(), Word{0});
        b[nb - 1] = kWordBase / 2;
      }
      if (variant == 3) b[nb - 1] = 1;  // the largest normalising factor
      WordVector q(na - nb + 1), r(nb), estimate(na - nb + 1);
      DivideWords(q.data(), r.data(), a.data(), na, b.data(), nb);
      const Word bound = DivideWordsEstimate(estimate.data(), a.data(), na, b.data(), nb);
      EXPECT_LT(bound, 64u);
      if (nb < kRecursiveDivisionWords) {
        EXPECT_EQ(bound, 0u);
      }
      WordVector over(na - nb + 1);
      ASSERT_EQ(SubWords(over.data(), estimate.data(), over.size(), q.data(), q.size()), 0u);
      EXPECT_EQ(SignificantWords(over.data() + 1, over.size() - 1), 0u);
      EXPECT_LE(over[0], bound);
      off += over[0] != 0;
    }
  }
  EXPECT_GT(off, 0);
}

TEST(WordDivisionTest, RoutesAgreeAndCheckOut) {
  std::mt19937_64 rng(11);
  const std::size_t sizes[][2] = {
      {1, 1},
      {5, 1},
      {2, 2},
      {40, 3},
      {kRecursiveDivisionWords * 2, kRecursiveDivisionWords - 1},
      {kRecursiveDivisionWords * 2, kRecursiveDivisionWords},
      {kRecursiveDivisionWords * 3 + 1, kRecursiveDivisionWords + 1},
      {200, 67},
      {260, 130},
      {kRecursiveDivisionWords * 5, 2 * kRecursiveDivisionWords + 3},
  };
  for (const auto& size : sizes) {
    for (int variant = 0; variant < 5; ++variant) {
      const std::size_t na = size[0], nb = size[1];
      SCOPED_TRACE(std::to_string(na) + " / " + std::to_string(nb) + " words, variant " +
                   std::to_string(variant));
      // Variants 3 and 4 take every word of the divisor, and of the dividend
      // too in 4, at 10^18 - 1: the largest products of a quotient word by a
      // divisor word and the widest borrows.
      WordVector a = RandomWords(rng, na, variant == 1 || variant == 4);
      WordVector b = RandomWords(rng, nb, variant >= 3);
      if (variant == 2) b[nb - 1] = kWordBase / 2;  // normalised already: the factor is 1
      if (variant == 3) a[na - 1] = kWordBase / 3;
      WordVector q(na - nb + 1), r(nb), q2(na - nb + 1), r2(nb);
      DivideWords(q.data(), r.data(), a.data(), na, b.data(), nb);
      DivideWordsSchoolbook(q2.data(), r2.data(), a.data(), na, b.data(), nb);
      EXPECT_EQ(q, q2);
      EXPECT_EQ(r, r2);
      ExpectDivision(a, b, q, r);
    }
  }
}

// The quotient word estimated from the top two words of the remainder and the
// top two of the divisor is one too large only when the divisor's lower
// words make the product exceed the remainder: here 3 (10^18 / 2) 10^36 over
// (10^18 / 2) 10^36 + 10^18 - 1, which the schoolbook method must fix by
// adding the divisor back.
TEST(WordDivisionTest, EstimateOneTooLargeIsCorrected) {
  const WordVector a = {0, 0, kWordBase / 2, 1};
  const WordVector b = {kWordBase - 1, 0, kWordBase / 2};
  WordVector q(2), r(3);
  DivideWordsSchoolbook(q.data(), r.data(), a.data(), a.size(), b.data(), b.size());
  EXPECT_EQ(q, (WordVector{2, 0}));
  ExpectDivision(a, b, q, r);
}

// Dividends ending in zero words, divided blockwise by a reciprocal of the
// divisor (DivideShifted) for divisors of kShiftedMinWords to
// kShiftedMaxWords - 1 words and kShiftedMinZeros zero words or more, and in
// several runs at once for one-word divisors and kShiftedOneWordZeros zero
// words or more: around each of these sizes, around kThinProductWords (the
// blocks' products column by column) and for blocks of one, several and part
// of kShiftedBlockWords, against the schoolbook route. Divisors of all nines
// and of one followed by zeros put the reciprocal's estimate at its bounds.
TEST(WordDivisionTest, ZeroTailsAgreeWithSchoolbook) {
  std::mt19937_64 rng(13);
  const std::size_t divisor_words[] = {1,
                                       kShiftedMinWords,
                                       kShiftedMinWords + 1,
                                       kThinProductWords,
                                       kThinProductWords + 1,
                                       kShiftedBlockWords - 1,
                                       kShiftedMaxWords - 1,
                                       kShiftedMaxWords};
  const std::size_t zero_words[] = {
      kShiftedOneWordZeros - 1, kShiftedOneWordZeros, kShiftedOneWordZeros + 7,
      kShiftedMinZeros - 1,     kShiftedMinZeros,     kShiftedMinZeros + kShiftedBlockWords / 2 + 1,
      5 * kShiftedBlockWords};
  for (std::size_t nb : divisor_words) {
    for (std::size_t z : zero_words) {
      for (int variant = 0; variant < 4; ++variant) {
        SCOPED_TRACE(std::to_string(nb) + " words, " + std::to_string(z) + " zeros, variant " +
                     std::to_string(variant));
        // Upper words: fewer than, as many as and more than the divisor's.
        const std::size_t nu = variant == 0 ? 1 : variant == 1 ? nb : nb + 1 + rng() % 40;
        WordVector b = RandomWords(rng, nb, variant == 2);
        if (variant == 3) {
          std::fill(b.begin(), b.end(), Word{0});
          b[nb - 1] = 1;
        }
        if (z + nu < nb) continue;
        WordVector a = RandomWords(rng, nu, variant == 2);
        a.insert(a.begin(), z, Word{0});
        WordVector q(a.size() - nb + 1), r(nb), q2(a.size() - nb + 1), r2(nb);
        DivideWords(q.data(), r.data(), a.data(), a.size(), b.data(), nb);
        DivideWordsSchoolbook(q2.data(), r2.data(), a.data(), a.size(), b.data(), nb);
        EXPECT_EQ(q, q2);
        EXPECT_EQ(r, r2);
      }
    }
  }
}

// Divisions whose temporaries outgrow the scratch arena part-way take the
// rest from the heap, in any order: arenas from none to just short of what
// the division needs, against the schoolbook route.
TEST(WordDivisionTest, ArenasTooSmallForTheDivision) {
  std::mt19937_64 rng(14);
  const std::size_t sizes[][2] = {{600, 300}, {1100, 556}, {700, 20}};
  for (const auto& size : sizes) {
    const std::size_t na = size[0], nb = size[1];
    const WordVector a = RandomWords(rng, na, false);
    const WordVector b = RandomWords(rng, nb, false);
    WordVector q2(na - nb + 1), r2(nb);
    DivideWordsSchoolbook(q2.data(), r2.data(), a.data(), na, b.data(), nb);
    std::size_t needed;
    {
      ScratchArena probe(DivisionScratchWords(na, nb));
      WordVector q(na - nb + 1), r(nb);
      DivideWords(q.data(), r.data(), a.data(), na, b.data(), nb);
      needed = probe.peak();
    }
    ASSERT_GT(needed, 0u);
    ASSERT_LE(needed, DivisionScratchWords(na, nb));
    for (std::size_t words : {std::size_t{1}, nb, needed / 3, needed / 2, needed - 1}) {
      SCOPED_TRACE(std::to_string(na) + " / " + std::to_string(nb) + " words, arena of " +
                   std::to_string(words));
      ScratchArena arena(words);
      WordVector q(na - nb + 1), r(nb);
      DivideWords(q.data(), r.data(), a.data(), na, b.data(), nb);
      EXPECT_EQ(q, q2);
      EXPECT_EQ(r, r2);
    }
  }
}

// Long operands through the transform products, by the identity alone.
TEST(WordDivisionTest, LongDivisionsCheckOut) {
  std::mt19937_64 rng(12);
  const std::size_t sizes[][2] = {{3600, 1207}, {4803, 2400}};
  for (const auto& size : sizes) {
    WordVector a = RandomWords(rng, size[0], false);
    WordVector b = RandomWords(rng, size[1], false);
    WordVector q(size[0] - size[1] + 1), r(size[1]);
    DivideWords(q.data(), r.data(), a.data(), a.size(), b.data(), b.size());
    ExpectDivision(a, b, q, r);
  }
}

}  // namespace
}  // namespace corvelanth::internal
