// The worker threads: the pool's tasks and their exceptions, the public
// thread count, and products, squares and divisions that come out the same
// for every count, at and around the length from which the transforms use
// threads and far above it.
#include "corvelanth/threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <new>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "corvelanth/decimal.h"
#include "corvelanth/math_operator.h"
#include "kernels/div.h"
#include "kernels/mul.h"
#include "kernels/ntt.h"
#include "kernels/parallel.h"
#include "kernels/thresholds.h"
#include "kernels/words.h"
#include "support/alloc_failure.h"
#include "support/thread_count_scope.h"

namespace corvelanth::internal {
namespace {

using testing::ThreadCountScope;

constexpr unsigned kCounts[] = {2, 3, 4, 7};

// ---------------------------------------------------------------------------
// The count.

TEST(ThreadCountTest, IsOneUntilSetAndTakesZeroAndLargeCountsAsDocumented) {
  EXPECT_EQ(GetThreadCount(), 1u);
  {
    ThreadCountScope scope(0);
    EXPECT_EQ(GetThreadCount(), std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads));
  }
  {
    ThreadCountScope scope(kMaxThreadCount + 1);
    EXPECT_EQ(GetThreadCount(), kMaxThreadCount);
  }
  {
    ThreadCountScope scope(~0u);
    EXPECT_EQ(GetThreadCount(), kMaxThreadCount);
  }
  {
    ThreadCountScope scope(5);
    EXPECT_EQ(GetThreadCount(), 5u);
  }
  EXPECT_EQ(GetThreadCount(), 1u);
}

// ---------------------------------------------------------------------------
// The pool.

TEST(RunTasksTest, RunsEveryTaskOnceForEveryCount) {
  for (unsigned threads : {1u, 2u, 3u, 4u, 7u, 300u}) {
    for (std::size_t count : {0, 1, 2, 5, 64, 1000}) {
      std::vector<std::atomic<int>> runs(count);
      RunTasks(threads, count, [&](std::size_t i) { runs[i].fetch_add(1); });
      for (std::size_t i = 0; i < count; ++i) {
        ASSERT_EQ(runs[i].load(), 1) << "threads " << threads << ", task " << i << " of " << count;
      }
    }
  }
}

TEST(RunTasksTest, TasksMayRunTasks) {
  std::atomic<int> inner{0};
  RunTasks(4, 6, [&](std::size_t) {
    RunTasks(3, 5, [&](std::size_t) { RunTasks(2, 2, [&](std::size_t) { inner.fetch_add(1); }); });
  });
  EXPECT_EQ(inner.load(), 6 * 5 * 2);
}

TEST(RunTasksTest, WorkersTakeTasks) {
  // Each task waits until two threads have run tasks (or ten seconds): the
  // caller alone would wait for ever.
  std::mutex mutex;
  std::set<std::thread::id> seen;
  RunTasks(4, 8, [&](std::size_t) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      seen.insert(std::this_thread::get_id());
    }
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(mutex);
        if (seen.size() >= 2) return;
      }
      if (std::chrono::steady_clock::now() > give_up) return;
      std::this_thread::yield();
    }
  });
  EXPECT_GE(seen.size(), 2u);
}

TEST(RunTasksTest, ExceptionsReachTheCallerAndThePoolGoesOn) {
  // Every task throws, so some throw on workers; tasks not begun are dropped.
  std::atomic<int> begun{0};
  EXPECT_THROW(RunTasks(4, 100,
                        [&](std::size_t) {
                          begun.fetch_add(1);
                          throw std::bad_alloc();
                        }),
               std::bad_alloc);
  EXPECT_LT(begun.load(), 100);
  EXPECT_THROW(RunTasks(3, 10,
                        [](std::size_t i) {
                          if (i == 7) throw std::length_error("task 7");
                        }),
               std::length_error);
  std::atomic<int> runs{0};
  RunTasks(4, 10, [&](std::size_t) { runs.fetch_add(1); });
  EXPECT_EQ(runs.load(), 10);
}

TEST(RangesTest, CutsIntoAlignedRangesThatCoverTheWhole) {
  for (unsigned threads : {1u, 3u, 4u, 7u}) {
    for (std::size_t n : {0, 1, 7, 8, 9, 100, 4096, 4099}) {
      const Ranges ranges(threads, n, 8);
      ASSERT_GE(ranges.parts, 1u);
      ASSERT_LE(ranges.parts, std::max<std::size_t>(1, threads));
      std::size_t next = 0;
      for (std::size_t k = 0; k < ranges.parts; ++k) {
        ASSERT_EQ(ranges.Begin(k), next);
        ASSERT_GE(ranges.End(k), ranges.Begin(k));
        if (k + 1 < ranges.parts) {
          ASSERT_EQ(ranges.End(k) % 8, 0u);
        }
        next = ranges.End(k);
      }
      ASSERT_EQ(next, n);
    }
  }
}

// ---------------------------------------------------------------------------
// The tables of roots on every count: every row is cut into ranges (the
// rows below the top one from the top one), at lengths whose rows end
// inside a range and with and without the radix-3 roots.
TEST(ThreadedTablesTest, RootTablesAreTheSameOnEveryCount) {
  for (std::size_t m :
       {std::size_t{4}, std::size_t{64}, std::size_t{1} << 12, std::size_t{1} << 15}) {
    for (std::size_t n : {m, 3 * m}) {
      for (const ntt::Modulus& mod : ntt::kModuli) {
        auto tables = [&](unsigned threads) {
          std::vector<ntt::U64> roots(ntt::RootTableWords(m), 0), roots3(4 * m, 0);
          ntt::Radix3Roots r3;
          if (n != m) ntt::BuildRadix3Roots(r3, m, mod, roots3.data(), threads);
          ntt::BuildRoots(roots.data(), m, mod, n != m ? &r3 : nullptr, threads);
          roots.insert(roots.end(), roots3.begin(), roots3.end());
          return roots;
        };
        const std::vector<ntt::U64> one = tables(1);
        for (unsigned threads : kCounts) {
          ASSERT_EQ(tables(threads), one) << "length " << n << " on " << threads << " threads";
        }
      }
    }
  }
}

// The transforms on every count, at lengths whose rows of columns are taken
// in groups smaller than a thread's range (and ranges that end inside a
// group): the same values, and the inverse of the forward transform n x.
TEST(ThreadedTablesTest, TransformsAreTheSameOnEveryCountAndInvert) {
  std::mt19937_64 rng(19);
  for (std::size_t n : {std::size_t{1} << 18, std::size_t{3} << 17}) {
    const std::size_t m = n % 3 == 0 ? n / 3 : n;
    const ntt::Modulus& mod = ntt::kModuli[1];
    const ntt::RootConstants c(mod);
    std::vector<ntt::U64> roots(ntt::RootTableWords(m)), roots3(n != m ? 4 * m : 0);
    ntt::Radix3Roots r3;
    if (n != m) ntt::BuildRadix3Roots(r3, m, mod, roots3.data(), 1);
    ntt::BuildRoots(roots.data(), m, mod, n != m ? &r3 : nullptr, 1);
    std::vector<ntt::U64> x(n);
    for (ntt::U64& v : x) v = rng() % mod.p;
    auto forward = [&](unsigned threads) {
      std::vector<ntt::U64> y = x;
      ntt::Forward(y.data(), n, m, roots.data(), r3, c, threads);
      return y;
    };
    const std::vector<ntt::U64> one = forward(1);
    for (unsigned threads : kCounts) {
      std::vector<ntt::U64> y = forward(threads);
      ASSERT_EQ(y, one) << "length " << n << " on " << threads << " threads";
      ntt::Inverse(y.data(), n, m, roots.data(), r3, c, threads);
      const ntt::Root length = ntt::MakeRoot(n % mod.p, mod);
      for (std::size_t i = 0; i < n; ++i) {
        ASSERT_EQ(y[i] % mod.p, ntt::Reduce(ntt::MulRoot(x[i], length, mod.p), mod.p) % mod.p)
            << "length " << n << " at " << i << " on " << threads << " threads";
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Products, squares and divisions on every count.

WordVector RandomWords(std::mt19937_64& rng, std::size_t n, Word base = kWordBase) {
  WordVector w(n);
  for (Word& x : w) x = rng() % base;
  w[n - 1] = std::max<Word>(w[n - 1], 1);
  return w;
}

using MulFunction = void (*)(Word*, const Word*, std::size_t, const Word*, std::size_t);

// The product by `mul` on the current count.
WordVector Product(MulFunction mul, const WordVector& a, const WordVector& b, bool square) {
  WordVector r(2 * a.size() + (square ? 0 : b.size() - a.size()));
  if (square) {
    mul(r.data(), a.data(), a.size(), a.data(), a.size());
  } else {
    mul(r.data(), a.data(), a.size(), b.data(), b.size());
  }
  return r;
}

struct ProductCase {
  const char* name;
  MulFunction mul;
  std::size_t na, nb;
  Word base = kWordBase;  // of the words: 10^16 for MulNtt16
};

// Words of a transform length around kNttThreadsMinLength: chunks of three
// words in four, 24-digit chunks from kNttChunkedMinWords on.
constexpr std::size_t kWordsAtThreshold = kNttThreadsMinLength * 2 / 3;

const ProductCase kProductCases[] = {
    {"chunks below", ntt::MulChunks, kWordsAtThreshold - 900, kWordsAtThreshold - 900},
    {"chunks at", ntt::MulChunks, kWordsAtThreshold, kWordsAtThreshold},
    {"chunks above", ntt::MulChunks, kWordsAtThreshold + 700, kWordsAtThreshold + 300},
    {"chunks unbalanced", ntt::MulChunks, 3 * kWordsAtThreshold, kWordsAtThreshold / 3},
    {"words", ntt::MulWordValues, kNttThreadsMinLength / 2 + 5, kNttThreadsMinLength / 2},
    {"sixteen digits", MulNtt16, kNttThreadsMinLength / 2 + 3, kNttThreadsMinLength / 2 + 1,
     kWord16Base},
    {"sixteen digits long", MulNtt16, 60'000, 45'000, kWord16Base},
    {"MulWords large", MulWords, 120'000, 90'001},
    {"MulWordsFast", MulWordsFast, 30'000, 29'999},
};

class ThreadedProductTest : public ::testing::TestWithParam<ProductCase> {};

TEST_P(ThreadedProductTest, ProductsAndSquaresAreTheSameOnEveryCount) {
  const ProductCase& p = GetParam();
  std::mt19937_64 rng(p.na * 31 + p.nb);
  const WordVector a = RandomWords(rng, p.na, p.base), b = RandomWords(rng, p.nb, p.base);
  for (bool square : {false, true}) {
    const WordVector one = Product(p.mul, a, b, square);
    for (unsigned threads : kCounts) {
      ThreadCountScope scope(threads);
      ASSERT_EQ(Product(p.mul, a, b, square), one)
          << p.name << (square ? " square" : "") << " on " << threads << " threads";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ThreadedProductTest, ::testing::ValuesIn(kProductCases),
                         [](const ::testing::TestParamInfo<ProductCase>& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

// The product over the factors' words on every count: the second factor's
// coefficients loaded on the threads when its words lie past them (na >= nb)
// and in one pass when they are the first (na < nb).
TEST(ThreadedProductTest, ProductsOverTheWordsAreTheSameOnEveryCount) {
  std::mt19937_64 rng(23);
  for (const auto& [na, nb] : {std::pair{kWordsAtThreshold + 5, kWordsAtThreshold + 5},
                               std::pair{3 * kWordsAtThreshold, kWordsAtThreshold + 1},
                               std::pair{kWordsAtThreshold + 1, 3 * kWordsAtThreshold}}) {
    const WordVector a = RandomWords(rng, na), b = RandomWords(rng, nb);
    WordVector words(na + nb);
    auto product = [&] {
      std::copy(a.begin(), a.end(), words.begin());
      std::copy(b.begin(), b.end(), words.begin() + na);
      ntt::MulNttOver(words.data(), na, nb);
      return words;
    };
    const WordVector one = Product(MulNtt, a, b, false);
    for (unsigned threads : kCounts) {
      ThreadCountScope scope(threads);
      ASSERT_EQ(product(), one) << na << " x " << nb << " words on " << threads << " threads";
    }
  }
}

// Carries across the ranges of the recombination: factors of all nines give
// coefficients whose words carry through long runs.
TEST(ThreadedProductTest, CarriesRunAcrossTheRanges) {
  struct Case {
    MulFunction mul;
    Word base;
    std::size_t n;
  };
  for (const Case& k : {Case{ntt::MulChunks, kWordBase, kWordsAtThreshold + 1},
                        Case{ntt::MulChunks, kWordBase, 3 * kWordsAtThreshold},
                        Case{MulNtt16, kWord16Base, kNttThreadsMinLength / 2 + 1},
                        Case{MulNtt16, kWord16Base, 3 * kNttThreadsMinLength}}) {
    const WordVector a(k.n, k.base - 1);
    WordVector b(k.n, k.base - 1);
    b[0] = k.base - 2;
    // (B^n - 1)(B^n - 2) = B^n (B^n - 3) + 2.
    WordVector want(2 * k.n, 0);
    want[0] = 2;
    want[k.n] = k.base - 3;
    std::fill(want.begin() + k.n + 1, want.end(), k.base - 1);
    ASSERT_EQ(Product(k.mul, a, b, false), want) << k.n << " words";
    for (unsigned threads : kCounts) {
      ThreadCountScope scope(threads);
      ASSERT_EQ(Product(k.mul, a, b, false), want) << k.n << " words, " << threads;
    }
  }
}

TEST(ThreadedDivisionTest, QuotientsAndRemaindersAreTheSameOnEveryCount) {
  std::mt19937_64 rng(18);
  for (std::size_t nb : {kWordsAtThreshold, std::size_t{60'000}}) {
    const WordVector a = RandomWords(rng, 2 * nb), b = RandomWords(rng, nb);
    auto divide = [&] {
      WordVector q(a.size() - b.size() + 1), r(b.size());
      DivideWords(q.data(), r.data(), a.data(), a.size(), b.data(), b.size());
      q.insert(q.end(), r.begin(), r.end());
      return q;
    };
    const WordVector one = divide();
    for (unsigned threads : kCounts) {
      ThreadCountScope scope(threads);
      ASSERT_EQ(divide(), one) << nb << " divisor words on " << threads << " threads";
    }
  }
}

// ---------------------------------------------------------------------------
// Through the public types.

std::string DigitText(std::mt19937_64& rng, std::size_t n) {
  std::string s(n, '0');
  for (char& c : s) c = static_cast<char>('0' + rng() % 10);
  s[0] = '7';
  return s;
}

TEST(ThreadedOperationsTest, MathOperatorAndDecimalGiveTheSameOnEveryCount) {
  std::mt19937_64 rng(7);
  const std::string x = DigitText(rng, 400'000) + "." + DigitText(rng, 1000);
  const std::string y = "-" + DigitText(rng, 250'000);
  auto compute = [&] {
    MathOperator m;
    m.FirstNum(x);
    m.SecondNum(y);
    std::vector<std::string> results;
    m.Multiply();
    results.push_back(m.Result());
    m.Division();
    results.push_back(m.Result());
    const Decimal a = Decimal::Parse(x), b = Decimal::Parse(y);
    results.push_back((a * b).ToString());
    results.push_back((a * a).ToString());
    results.push_back(Divide(a, b, 50).ToString());
    return results;
  };
  const std::vector<std::string> one = compute();
  for (unsigned threads : {4u, 7u}) {
    ThreadCountScope scope(threads);
    ASSERT_EQ(compute(), one) << threads << " threads";
  }
}

// Exhausted memory on several threads fails as on one: error 7 on the
// object, and the result afterwards unchanged.
TEST(ThreadedOperationsTest, AllocationFailureIsErrorSevenOnSeveralThreads) {
  std::mt19937_64 rng(9);
  const std::string x = DigitText(rng, 320'000), y = DigitText(rng, 300'000);
  MathOperator reference;
  reference.FirstNum(x);
  reference.SecondNum(y);
  reference.Multiply();
  const std::string want = reference.Result();
  ThreadCountScope scope(4);
  long failures = 0;
  // The operands are read with memory to spare; only the product is short.
  std::optional<MathOperator> m;
  auto fresh = [&] {
    m.emplace();
    m->FirstNum(x);
    m->SecondNum(y);
  };
  fresh();
  testing::ForEachAllocationFailure([&] { m->Multiply(); },
                                    [&](long, bool) {
                                      if (m->ErrNum() == 7) {
                                        ++failures;
                                      } else {
                                        ASSERT_EQ(m->ErrNum(), 0);
                                        ASSERT_TRUE(m->Result() == want);
                                      }
                                      fresh();
                                    },
                                    testing::Refusal::kOnlyNext);
  EXPECT_GT(failures, 0);
}

}  // namespace
}  // namespace corvelanth::internal
