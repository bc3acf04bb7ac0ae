// The decimal type's own word routines: the long sums and differences (four
// carry chains, and AVX2 and AVX-512 where the processor has them) against the word
// layer's one-chain AddWords and SubWords, and the integer square root.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "decimal/natural.h"
#include "decimal/word_add_avx2.h"
#include "decimal/word_add_avx512.h"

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
  for (std::size_t n :
       {1u, 3u, 4u, 7u, 8u, 9u, 15u, 17u, 63u, 64u, 65u, 255u, 256u, 257u, 259u, 1000u, 4099u}) {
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
#if defined(CORVELANTH_DECIMAL_AVX512)
      if (corvelanth::internal::HasAvx512()) {
        EXPECT_EQ(corvelanth::internal::AddWordsAvx512(r.data(), a.data(), b.data(), n), carry);
        EXPECT_EQ(r, expected) << n;
        std::vector<Word> sum_in_place = b;
        EXPECT_EQ(corvelanth::internal::AddWordsAvx512(sum_in_place.data(), a.data(),
                                                       sum_in_place.data(), n),
                  carry);
        EXPECT_EQ(sum_in_place, expected) << n;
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
#if defined(CORVELANTH_DECIMAL_AVX512)
      if (corvelanth::internal::HasAvx512()) {
        EXPECT_EQ(corvelanth::internal::SubWordsAvx512(r.data(), a.data(), b.data(), n), borrow);
        EXPECT_EQ(r, expected) << n;
        std::vector<Word> difference_in_place = b;
        EXPECT_EQ(corvelanth::internal::SubWordsAvx512(difference_in_place.data(), a.data(),
                                                       difference_in_place.data(), n),
                  borrow);
        EXPECT_EQ(difference_in_place, expected) << n;
      }
#endif
    }
  }
}

// x + y 10^s and |x - y 10^s| in one pass against y brought up first
// (ShiftUp) and then added or subtracted. Shifts of 0, 1, 17, 18, 19 and 37
// digits and past a block of words (also within a word: the one pass at
// any length); runs of 7 to 17 words (the split one
// word at a time, eight at a time, and with a part group); x shorter and longer than the shifted y;
// words all 10^18 - 1 or all 0, so that carries and borrows run through the
// blocks; y 10^s equal to x, and one above or below it.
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
    const std::vector<Word> wx = Words(rng, c.nx, round % 2 ? 0 : kWordBase - 1);
    const std::vector<Word> wy = Words(rng, c.ny, round % 3 ? kWordBase - 1 : 0);
    Natural x(wx.begin(), wx.end());
    Natural y(wy.begin(), wy.end());
    if (round == 0) std::fill(x.begin(), x.end(), kWordBase - 1);
    if (round == 1) std::fill(y.begin(), y.end(), kWordBase - 1);
    corvelanth::internal::Trim(x);
    corvelanth::internal::Trim(y);
    const Natural up = corvelanth::internal::ShiftUp(y, c.shift);
    if (round == 2) x = up;  // a difference of zero
    // Differences of one either way: x as long as y 10^s, its top word
    // smaller or larger by borrows through every word.
    const Natural one = corvelanth::internal::NaturalFromU64(1);
    if (round == 3 && !up.empty()) x = corvelanth::internal::SubNatural(up, one);
    if (round == 4) x = corvelanth::internal::AddNatural(up, one);
    // x below y 10^s by its top word, above it in the bottom one: the
    // borrow runs from the bottom word into the top.
    if (round == 5 && up.size() >= 2) {
      x = up;
      --x.back();
      x[0] = kWordBase - 1;
      corvelanth::internal::Trim(x);
    }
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
                      ShiftedCase{4, 0, 5}, ShiftedCase{7, 7, 1}, ShiftedCase{8, 8, 1},
                      ShiftedCase{9, 9, 3}, ShiftedCase{16, 17, 15}, ShiftedCase{600, 600, 0},
                      ShiftedCase{600, 600, 1}, ShiftedCase{1300, 1200, 17},
                      ShiftedCase{1200, 1300, 18}, ShiftedCase{1025, 1024, 19},
                      ShiftedCase{513, 511, 18 * 2 + 9}, ShiftedCase{700, 100, 18 * 520 + 3},
                      ShiftedCase{20, 700, 18 * 600 + 11}, ShiftedCase{2000, 3, 18 * 1500},
                      ShiftedCase{1200, 1300, 5}, ShiftedCase{20, 700, 3}, ShiftedCase{700, 20, 9},
                      ShiftedCase{4099, 4100, 10}));

// x + y 10^s at every gap s of 1 to 18 digits (18: one whole word, the
// general walk), y of lengths around the AVX-512 group of eight words and
// the stack block of 512, x shorter than, as long as and longer than the
// shifted y (and of 7 and 8 words, around the one-pass sum's least
// overlap), with words all 10^18 - 1 so that the carry leaves the top
// word, and zero for x; against the shift written out first.
TEST(DecimalWordsTest, ShortShiftedSumsAtEveryGap) {
  std::mt19937_64 rng(23);
  for (std::uint64_t s = 1; s <= 18; ++s) {
    for (std::size_t ny : {1u, 7u, 8u, 9u, 15u, 16u, 17u, 24u, 25u, 56u, 57u, 511u, 512u}) {
      for (std::size_t nx : {std::size_t{0}, std::size_t{7}, std::size_t{8}, ny - 1, ny, ny + 1,
                             ny + 2, ny + 9, 2 * ny + 8}) {
        for (bool nines : {false, true}) {
          std::vector<Word> wx = Words(rng, nx, kWordBase - 1);
          std::vector<Word> wy = Words(rng, ny, kWordBase - 1);
          if (nines) {
            std::fill(wx.begin(), wx.end(), kWordBase - 1);
            std::fill(wy.begin(), wy.end(), kWordBase - 1);
          }
          Natural x(wx.begin(), wx.end());
          Natural y(wy.begin(), wy.end());
          corvelanth::internal::Trim(x);
          corvelanth::internal::Trim(y);
          EXPECT_EQ(corvelanth::internal::AddShiftedNatural(x, y, s),
                    corvelanth::internal::AddNatural(x, corvelanth::internal::ShiftUp(y, s)))
              << "s " << s << " nx " << nx << " ny " << ny << " nines " << nines;
        }
      }
    }
  }
}

// The split of words by 10^(18 - k), one word at a time and eight at a
// time with AVX-512, against the plain division, on words at and around
// multiples of 10^(18 - k) (where the estimate in double precision is
// corrected), 0 and 10^18 - 1, for every k each serves and runs of 0 to 19
// words and a long one (partial groups).
using ShiftWordsFn = Word (*)(Word*, const Word*, std::size_t, std::size_t, Word);
struct SplitCase {
  const char* name;
  ShiftWordsFn split;
  std::size_t max_k;
};

class ShiftWordsTest : public ::testing::TestWithParam<SplitCase> {};

// The split by plain division, the reference: *expected gets y's words
// brought up by 10^k, with `carried` below; returns the top left over.
Word SplitByDivision(const std::vector<Word>& y, std::size_t k, Word carried,
                     std::vector<Word>* expected) {
  const Word low = corvelanth::internal::Pow10Word(18 - k);
  const Word high = corvelanth::internal::Pow10Word(k);
  expected->resize(y.size());
  Word top = carried;
  for (std::size_t t = 0; t < y.size(); ++t) {
    (*expected)[t] = (y[t] % low) * high + top;
    top = y[t] / low;
  }
  return top;
}

TEST_P(ShiftWordsTest, AgreesWithDivision) {
  const SplitCase c = GetParam();
  if (c.split == nullptr) GTEST_SKIP() << "not on this processor";
  std::mt19937_64 rng(11);
  for (std::size_t k = 1; k <= c.max_k; ++k) {
    const Word low = corvelanth::internal::Pow10Word(18 - k);
    const Word high = corvelanth::internal::Pow10Word(k);
    for (std::size_t n : {0u, 1u, 7u, 8u, 9u, 16u, 19u, 1000u}) {
      std::vector<Word> y(n);
      for (Word& v : y) {
        switch (rng() % 4) {
          case 0:
            v = rng() % kWordBase;
            break;
          case 1: {  // a multiple of low, or one off it
            Word m = (rng() % high) * low;
            Word off = rng() % 3;
            v = off == 1 && m > 0 ? m - 1 : (off == 2 && m + 1 < kWordBase ? m + 1 : m);
            break;
          }
          case 2:
            v = kWordBase - 1 - rng() % 2;
            break;
          default:
            v = rng() % 2;
        }
      }
      const Word carried = rng() % high;
      std::vector<Word> expected;
      const Word top = SplitByDivision(y, k, carried, &expected);
      std::vector<Word> out(n);
      EXPECT_EQ(c.split(out.data(), y.data(), n, k, carried), top) << k << " " << n;
      EXPECT_EQ(out, expected) << k << " " << n;
    }
  }
}

// The splits on the words where the top's estimate is closest to the
// next integer, for every k: T 10^(18 - k) and one below it, for the
// smallest and largest T and many random ones.
TEST_P(ShiftWordsTest, ExactAtTheMultiplesEdges) {
  const SplitCase c = GetParam();
  if (c.split == nullptr) GTEST_SKIP() << "not on this processor";
  std::mt19937_64 rng(13);
  for (std::size_t k = 1; k <= c.max_k; ++k) {
    const Word low = corvelanth::internal::Pow10Word(18 - k);
    const Word high = corvelanth::internal::Pow10Word(k);
    std::vector<Word> tops = {1, 2, 3, high / 2 - 1, high / 2, high / 2 + 1, high - 2, high - 1};
    while (tops.size() < 2048) tops.push_back(1 + rng() % (high - 1));
    std::vector<Word> y;
    for (Word t : tops) {
      y.push_back(t * low);
      y.push_back(t * low - 1);
    }
    std::vector<Word> expected;
    const Word top = SplitByDivision(y, k, 0, &expected);
    std::vector<Word> out(y.size());
    EXPECT_EQ(c.split(out.data(), y.data(), y.size(), k, 0), top) << k;
    EXPECT_EQ(out, expected) << k;
  }
}

#if defined(CORVELANTH_DECIMAL_AVX512)
// The split inside AddShiftedWordsAvx512, read out by a sum with zero
// words.
Word FusedSplit(Word* out, const Word* y, std::size_t n, std::size_t k, Word carried) {
  std::fill(out, out + n, Word{0});
  EXPECT_EQ(corvelanth::internal::AddShiftedWordsAvx512(out, out, y, n, k, carried), 0u);
  return n == 0 ? carried : y[n - 1] / corvelanth::internal::Pow10Word(18 - k);
}
#endif

const SplitCase kSplits[] = {
    {"Portable", corvelanth::internal::ShiftWordsPortable, 17},
#if defined(CORVELANTH_DECIMAL_AVX512)
    {"Avx512", corvelanth::internal::HasAvx512() ? corvelanth::internal::ShiftWordsAvx512 : nullptr,
     corvelanth::internal::kShiftAvx512MaxDigits},
    {"FusedAvx512", corvelanth::internal::HasAvx512() ? FusedSplit : nullptr,
     corvelanth::internal::kShiftAvx512MaxDigits},
#endif
};

INSTANTIATE_TEST_SUITE_P(DecimalWordsTest, ShiftWordsTest, ::testing::ValuesIn(kSplits),
                         [](const ::testing::TestParamInfo<SplitCase>& info) {
                           return std::string(info.param.name);
                         });

#if defined(CORVELANTH_DECIMAL_AVX512)
// The split and the sum in one pass against the split written out first
// and added by one chain: every k it serves, runs around the groups of
// eight, x's words all 10^18 - 1 so that the carry runs through every lane
// and group, a carried top, and the sum written over x.
TEST(DecimalWordsTest, FusedShiftedSumAgreesWithSplitThenSum) {
  if (!corvelanth::internal::HasAvx512()) GTEST_SKIP() << "not on this processor";
  std::mt19937_64 rng(29);
  for (std::size_t k = 1; k <= corvelanth::internal::kShiftAvx512MaxDigits; ++k) {
    for (std::size_t n : {0u, 1u, 2u, 7u, 8u, 9u, 15u, 16u, 17u, 23u, 24u, 25u, 56u, 57u, 1000u}) {
      for (int round = 0; round < 4; ++round) {
        std::vector<Word> x = Words(rng, n, kWordBase - 1);
        const std::vector<Word> y = Words(rng, n, round % 2 ? 0 : kWordBase - 1);
        if (round == 0) std::fill(x.begin(), x.end(), kWordBase - 1);
        const Word carried = round == 3 ? 0 : rng() % corvelanth::internal::Pow10Word(k);
        std::vector<Word> shifted(n);
        corvelanth::internal::ShiftWordsPortable(shifted.data(), y.data(), n, k, carried);
        std::vector<Word> expected(n);
        const Word expected_carry =
            corvelanth::internal::AddWords(expected.data(), x.data(), n, shifted.data(), n);
        std::vector<Word> r(n);
        EXPECT_EQ(corvelanth::internal::AddShiftedWordsAvx512(r.data(), x.data(), y.data(), n, k,
                                                              carried),
                  expected_carry)
            << k << " " << n << " " << round;
        EXPECT_EQ(r, expected) << k << " " << n << " " << round;
        EXPECT_EQ(corvelanth::internal::AddShiftedWordsAvx512(x.data(), x.data(), y.data(), n, k,
                                                              carried),
                  expected_carry);
        EXPECT_EQ(x, expected) << k << " " << n << " " << round;
      }
    }
  }
}
#endif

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
