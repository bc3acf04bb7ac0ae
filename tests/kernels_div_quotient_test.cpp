// The quotient of words without its remainder (DivideWordsQuotient and
// Newton's NewtonQuotient) and the recursive division at other bases
// (RecursiveDivideFrom), against DivideWords, the schoolbook division and
// quotients built in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "kernels/div.h"
#include "kernels/div_steps.h"
#include "kernels/mul.h"
#include "kernels/scratch.h"
#include "kernels/thresholds.h"
#include "kernels/words.h"
#include "support/kernel_cases.h"
#include "support/thread_count_scope.h"

namespace corvelanth::internal {
namespace {

// The quotient alone at and around the divisors' lengths where it is
// estimated (kRecursiveDivisionWords to kNewtonDivisionWords), balanced and
// unbalanced, below and above them (DivideWords' own routes), equal to
// DivideWords' quotient; the longest shapes on 1 and 4 threads alike.
TEST(QuotientAloneTest, AgreesWithDivideWords) {
  std::mt19937_64 rng(61);
  const std::size_t r = kRecursiveDivisionWords, t = kNewtonDivisionWords;
  const std::size_t shapes[][2] = {
      {2 * r - 2, r - 1},
      {2 * r, r},
      {2 * r + 1, r + 1},
      {r + 1, r},
      {r, r},
      {556, 278},
      {557, 278},
      {1000, 60},
      {300, 278},
      {2 * t - 2, t - 1},
      {2 * t - 1, t - 1},
      {2 * t, t},
      {t + 100, t - 1},
      {40, 3},
      {3 * r + 7, 2 * r + 1},
      // Newton's shapes: a quotient of two thirds of the divisor and one
      // word less, one of two more words than the divisor, a short quotient
      // of a long divisor, and 100,000 / 50,000 digits (three blocks).
      {t + 2 * t / 3 - 1, t},
      {t + 2 * t / 3 - 2, t},
      {2 * t + 1, t},
      {kNewtonShortQuotientWords + 99, kNewtonShortQuotientWords},
      {2 * 2778, 2778},
      {56, 28},
      {57, 28},
  };
  for (const auto& shape : shapes) {
    for (int variant = 0; variant < 6; ++variant) {
      const std::size_t na = shape[0], nb = shape[1], nq = na - nb + 1;
      SCOPED_TRACE(std::to_string(na) + " / " + std::to_string(nb) + " words, variant " +
                   std::to_string(variant));
      const auto [a, b] = HardDivision(rng, na, nb, variant);
      WordVector q(nq), rem(nb);
      DivideWords(q.data(), rem.data(), a.data(), na, b.data(), nb);
      for (unsigned threads : {1u, 4u}) {
        if (threads > 1 && nb < t - 1) continue;
        testing::ThreadCountScope scope(threads);
        WordVector alone(nq + 1, Word{7});  // one word past the quotient, left alone
        DivideWordsQuotient(alone.data(), a.data(), na, b.data(), nb);
        EXPECT_EQ(alone[nq], Word{7}) << threads << " threads";
        alone.resize(nq);
        EXPECT_EQ(alone, q) << threads << " threads";
      }
    }
  }
}

// NewtonQuotient on dividends V Q + R built with the quotient's lowest word
// at and beside the boundary (0, 1, b - 2, b - 1 and random) and remainders
// of 0, 1, V - 1 and random, so that the last block's estimate (Q or Q - 1)
// ends in b - 1, and its remainder is found, or not, and left out: the
// quotient Q, or Q less one in the lowest word only where the remainder was
// left out, and left out whenever Q's lowest word is neither 0 nor b - 1.
// Small shapes with a reciprocal of many Newton steps in one to four blocks,
// the remainders by full products and modulo 10^D - 1; long ones around
// kNewtonCyclicEstimateWords and kNewtonDivisionWords, and 10,000 words
// whose transforms run on threads, on 1 and 4; random divisors, all-high
// words and a top word over zeros.
TEST(NewtonQuotientTest, GuardWordAtAndBesideTheBoundary) {
  std::mt19937_64 rng(63);
  const std::size_t never = ~std::size_t{0}, c = kNewtonCyclicWords, t = kNewtonDivisionWords;
  struct Shape {
    std::size_t n, nq, base, blocks, cyclic;
    bool every_case;
  };
  std::vector<Shape> shapes;
  for (std::size_t n = 2; n <= 40; n += 1 + n / 5) {
    for (std::size_t nq : {std::size_t{1}, n / 2 + 1, n + 1, n + 2}) {
      for (std::size_t cyclic : {never, std::size_t{2}}) {
        shapes.push_back({n, nq, 3, 1 + (n + nq) % 4, cyclic, true});
      }
    }
  }
  // Reciprocals of one word below, at and above kNewtonCyclicEstimateWords
  // (the estimates from I's transforms) in two blocks, then the lengths by
  // kNewtonDivisionWords.
  const std::size_t e = kNewtonCyclicEstimateWords, tq = kNewtonQuotientTwoBlockWords;
  const Shape longer[] = {{900, 2 * e - 4, kNewtonReciprocalWords, 2, c, false},
                          {900, 2 * e - 2, kNewtonReciprocalWords, 2, c, false},
                          {900, 2 * e, kNewtonReciprocalWords, 2, c, false},
                          {t - 1, t + 1, kNewtonReciprocalWords, 0, c, false},
                          {t, t + 2, kNewtonReciprocalWords, 0, c, false},
                          {2000, 2002, kNewtonReciprocalWords, 2, c, false},
                          {2778, 2780, kNewtonReciprocalWords, 0, c, false},
                          {10000, 10002, kNewtonReciprocalWords, 0, c, false},
                          // Three blocks, then two (kNewtonQuotientTwoBlockWords).
                          {tq - 2, tq - 1, kNewtonReciprocalWords, 0, c, false},
                          {tq - 1, tq, kNewtonReciprocalWords, 0, c, false}};
  shapes.insert(shapes.end(), std::begin(longer), std::end(longer));
  const Word b = kWordBase;
  const Word lows[] = {0, 1, b - 2, b - 1, 12345};
  std::size_t left_out = 0, found = 0;
  for (const Shape& shape : shapes) {
    const std::size_t n = shape.n, nq = shape.nq;
    for (int divisor = 0; divisor < 3; ++divisor) {
      for (std::size_t low = 0; low < std::size(lows); ++low) {
        for (int remainder = 0; remainder < 4; ++remainder) {
          // The long shapes on a diagonal of the cases.
          if (!shape.every_case &&
              (remainder != static_cast<int>(low % 4) || (n >= 10000 && divisor != 0))) {
            continue;
          }
          SCOPED_TRACE(std::to_string(n) + " words by a quotient of " + std::to_string(nq) + ", " +
                       std::to_string(shape.blocks) + " blocks, cyclic from " +
                       std::to_string(shape.cyclic) + ", divisor " + std::to_string(divisor) +
                       ", lowest word " + std::to_string(lows[low]) + ", remainder " +
                       std::to_string(remainder));
          WordVector v = RandomWords(rng, n, divisor == 1);
          if (divisor == 2) {
            std::fill(v.begin(), v.end(), Word{0});
            v[n - 1] = b / 2;
          }
          v[n - 1] = std::max(v[n - 1], b / 2);
          WordVector quotient = RandomWords(rng, nq, false);
          quotient[0] = lows[low];
          WordVector r(n, 0);
          if (remainder == 1) r[0] = 1;
          if (remainder == 2) {
            r = v;
            SubWordInPlace(r.data(), n, 1);
          }
          if (remainder == 3) {
            r = RandomWords(rng, n, false);
            r[n - 1] %= v[n - 1];
          }
          WordVector u(n + nq);
          MulWords(u.data(), quotient.data(), nq, v.data(), n);
          ASSERT_EQ(AddWords(u.data(), u.data(), n + nq, r.data(), n), 0u);
          for (unsigned threads : {1u, 4u}) {
            if (threads > 1 && n < 10000) continue;
            testing::ThreadCountScope scope(threads);
            WordVector q(nq), dividend = u;
            const bool out = NewtonQuotientCyclic(q.data(), dividend.data(), n + nq, v.data(), n,
                                                  shape.base, shape.blocks, shape.cyclic);
            WordVector gap(nq);
            ASSERT_EQ(SubWords(gap.data(), quotient.data(), nq, q.data(), nq), 0u);
            EXPECT_EQ(SignificantWords(gap.data(), nq), out ? gap[0] : 0u) << threads;
            EXPECT_LE(gap[0], 1u) << threads;
            EXPECT_TRUE(std::equal(q.begin() + 1, q.end(), quotient.begin() + 1)) << threads;
            if (lows[low] != 0 && lows[low] != b - 1) {
              EXPECT_TRUE(out) << threads;
            }
            ++(out ? left_out : found);
          }
        }
      }
    }
  }
  EXPECT_GT(left_out, 0u);
  EXPECT_GT(found, 0u);
}

// The recursive division with its halving stopped at other bases (the
// measurement's sizes, the smallest base, and bases on both sides of
// kBlockDivisionWords), quotient and remainder as the schoolbook division
// gives them, and the estimate within its bound.
TEST(QuotientAloneTest, RecursiveBasesAgreeWithSchoolbook) {
  std::mt19937_64 rng(62);
  const std::size_t shapes[][2] = {{2 * 128, 128}, {2 * 97, 97}, {300, 130}, {2 * 278, 278}};
  const std::size_t bases[] = {2, kBlockDivisionWords - 1, kBlockDivisionWords, 40, 72, 96};
  for (const auto& shape : shapes) {
    for (std::size_t base : bases) {
      for (int variant = 0; variant < 6; ++variant) {
        const std::size_t na = shape[0], nb = shape[1], nq = na - nb + 1;
        SCOPED_TRACE(std::to_string(na) + " / " + std::to_string(nb) + " words, base " +
                     std::to_string(base) + ", variant " + std::to_string(variant));
        const auto [a, b] = HardDivision(rng, na, nb, variant);
        WordVector q(nq), rem(nb);
        DivideWordsSchoolbook(q.data(), rem.data(), a.data(), na, b.data(), nb);
        ScratchArena arena(DivisionScratchWords(na, nb));
        Normalised n(a.data(), na, b.data(), nb);
        WordVector q2(nq), u(n.u.data(), n.u.data() + na + 1);
        EXPECT_EQ(RecursiveDivideFrom(q2.data(), u.data(), na + 1, n.v.data(), nb, false, base),
                  0u);
        EXPECT_EQ(q2, q);
        WordVector r2(nb);
        EXPECT_EQ(DivWord(r2.data(), u.data(), nb, n.f), 0u);
        EXPECT_EQ(r2, rem);
        WordVector estimate(nq), u2(n.u.data(), n.u.data() + na + 1);
        const Word bound =
            RecursiveDivideFrom(estimate.data(), u2.data(), na + 1, n.v.data(), nb, true, base);
        WordVector over(nq);
        ASSERT_EQ(SubWords(over.data(), estimate.data(), nq, q.data(), nq), 0u);
        EXPECT_EQ(SignificantWords(over.data() + 1, nq - 1), 0u);
        EXPECT_LE(over[0], bound);
      }
    }
  }
}

}  // namespace
}  // namespace corvelanth::internal
