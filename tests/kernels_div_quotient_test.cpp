// The quotient of words without its remainder (DivideWordsQuotient) and the
// recursive division at other bases (RecursiveDivideFrom), against
// DivideWords and the schoolbook division.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <utility>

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
      {2 * r - 2, r - 1}, {2 * r, r}, {2 * r + 1, r + 1}, {r + 1, r}, {r, r},
      {556, 278},         {557, 278}, {1000, 60},         {300, 278}, {2 * t - 2, t - 1},
      {2 * t - 1, t - 1}, {2 * t, t}, {t + 100, t - 1},   {40, 3},    {3 * r + 7, 2 * r + 1},
      {56, 28},           {57, 28},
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
