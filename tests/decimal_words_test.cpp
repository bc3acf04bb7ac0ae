// The decimal type's own word routines: the long sums and differences (four
// carry chains, and AVX2 where the processor has it) against the word
// layer's one-chain AddWords and SubWords, and the integer square root.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "decimal/natural.h"
#include "decimal/word_add_avx2.h"

namespace {

using corvelanth::internal::kWordBase;
using corvelanth::internal::Natural;
using corvelanth::internal::Word;

// n words: random, with runs of 10^18 - 1 and of 0 planted so that carries
// and borrows run across groups of four, blocks of 64 and the quarters.
std::vector<Word> Words(std::mt19937_64& rng, std::size_t n, Word fill) {
  std::vector<Word> w(n);
  for (Word& x : w) x = rng() % kWordBase;
  for (int runs = 0; runs < 6 && n > 0; ++runs) {
    std::size_t start = rng() % n;
    std::size_t length = rng() % (n / 3 + 2);
    for (std::size_t i = start; i < n && i < start + length; ++i) w[i] = fill;
  }
  return w;
}

TEST(DecimalWordsTest, SumsAndDifferencesAgreeWithOneChain) {
  std::mt19937_64 rng(42);
  for (std::size_t n : {1u, 3u, 4u, 63u, 64u, 65u, 255u, 256u, 257u, 259u, 1000u, 4099u}) {
    for (int round = 0; round < 20; ++round) {
      std::vector<Word> a = Words(rng, n, kWordBase - 1);
      std::vector<Word> b = Words(rng, n, round % 2 ? 0 : kWordBase - 1);
      if (round % 3 == 0) b = a;  // differences of zero: borrows never start
      std::vector<Word> expected(n);
      Word carry = corvelanth::internal::AddWords(expected.data(), a.data(), n, b.data(), n);
      std::vector<Word> r(n);
      EXPECT_EQ(corvelanth::internal::AddWordsFourChains(r.data(), a.data(), b.data(), n), carry);
      EXPECT_EQ(r, expected) << n;
      EXPECT_EQ(corvelanth::internal::AddWordsChained(r.data(), a.data(), b.data(), n), carry);
      EXPECT_EQ(r, expected) << n;
#if defined(CORVELANTH_DECIMAL_AVX2)
      if (corvelanth::internal::HasAvx2()) {
        EXPECT_EQ(corvelanth::internal::AddWordsAvx2(r.data(), a.data(), b.data(), n), carry);
        EXPECT_EQ(r, expected) << n;
      }
#endif
      Word borrow = corvelanth::internal::SubWords(expected.data(), a.data(), n, b.data(), n);
      EXPECT_EQ(corvelanth::internal::SubWordsFourChains(r.data(), a.data(), b.data(), n), borrow);
      EXPECT_EQ(r, expected) << n;
      // In place, as the routines allow.
      std::vector<Word> in_place = a;
      EXPECT_EQ(
          corvelanth::internal::SubWordsChained(in_place.data(), in_place.data(), b.data(), n),
          borrow);
      EXPECT_EQ(in_place, expected) << n;
#if defined(CORVELANTH_DECIMAL_AVX2)
      if (corvelanth::internal::HasAvx2()) {
        EXPECT_EQ(corvelanth::internal::SubWordsAvx2(r.data(), a.data(), b.data(), n), borrow);
        EXPECT_EQ(r, expected) << n;
      }
#endif
    }
  }
}

// x + y 10^s and |x - y 10^s| in one pass against y brought up first
// (ShiftUp) and then added or subtracted. Shifts of 0, 1, 17, 18, 19 and 37
// digits and past a block of words; x shorter and longer than the shifted y;
// words all 10^18 - 1 or all 0, so that carries and borrows run through the
// blocks; y 10^s equal to x.
struct ShiftedCase {
  std::size_t nx;
  std::size_t ny;
  std::uint64_t shift;
};

class ShiftedSumTest : public ::testing::TestWithParam<ShiftedCase> {};

TEST_P(ShiftedSumTest, AgreesWithShiftingFirst) {
  const ShiftedCase c = GetParam();
  std::mt19937_64 rng(c.nx * 1000 + c.ny + c.shift);
  for (int round = 0; round < 12; ++round) {
    Natural x = Words(rng, c.nx, round % 2 ? 0 : kWordBase - 1);
    Natural y = Words(rng, c.ny, round % 3 ? kWordBase - 1 : 0);
    if (round == 0) std::fill(x.begin(), x.end(), kWordBase - 1);
    if (round == 1) std::fill(y.begin(), y.end(), kWordBase - 1);
    corvelanth::internal::Trim(x);
    corvelanth::internal::Trim(y);
    const Natural up = corvelanth::internal::ShiftUp(y, c.shift);
    if (round == 2) x = up;  // a difference of zero
    EXPECT_EQ(corvelanth::internal::AddShiftedNatural(x, y, c.shift),
              corvelanth::internal::AddNatural(x, up))
        << round;
    bool shifted_larger = true;
    const Natural difference =
        corvelanth::internal::SubShiftedNatural(x, y, c.shift, &shifted_larger);
    const int order = corvelanth::internal::CompareNatural(x, up);
    EXPECT_EQ(shifted_larger, order < 0) << round;
    EXPECT_EQ(difference, order < 0 ? corvelanth::internal::SubNatural(up, x)
                                    : corvelanth::internal::SubNatural(x, up))
        << round;
  }
}

INSTANTIATE_TEST_SUITE_P(
    DecimalWordsTest, ShiftedSumTest,
    ::testing::Values(ShiftedCase{1, 1, 1}, ShiftedCase{3, 2, 17}, ShiftedCase{5, 3, 18},
                      ShiftedCase{5, 3, 19}, ShiftedCase{2, 4, 37}, ShiftedCase{0, 4, 5},
                      ShiftedCase{4, 0, 5}, ShiftedCase{600, 600, 0}, ShiftedCase{600, 600, 1},
                      ShiftedCase{1300, 1200, 17}, ShiftedCase{1200, 1300, 18},
                      ShiftedCase{1025, 1024, 19}, ShiftedCase{513, 511, 18 * 2 + 9},
                      ShiftedCase{700, 100, 18 * 520 + 3}, ShiftedCase{20, 700, 18 * 600 + 11},
                      ShiftedCase{2000, 3, 18 * 1500}));

TEST(DecimalWordsTest, SquareRootAndRemainder) {
  std::mt19937_64 rng(7);
  for (std::size_t n : {1u, 2u, 3u, 4u, 5u, 17u, 64u, 301u}) {
    for (int round = 0; round < 10; ++round) {
      Natural a(n);
      for (Word& x : a) x = rng() % kWordBase;
      if (round % 2) a.back() = 1 + rng() % 9;  // a top word far below 10^18 / 4
      corvelanth::internal::Trim(a);
      if (a.empty()) continue;
      Natural r;
      Natural s = corvelanth::internal::SqrtRemNatural(a, &r);
      // s^2 + r = a and r <= 2 s.
      Natural back = corvelanth::internal::AddNatural(corvelanth::internal::MulNatural(s, s), r);
      EXPECT_EQ(back, a) << n;
      EXPECT_LE(corvelanth::internal::CompareNatural(r, corvelanth::internal::AddNatural(s, s)), 0)
          << n;
    }
  }
}

}  // namespace
