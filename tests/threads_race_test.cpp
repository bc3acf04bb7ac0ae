// Threaded operations from several client threads while another changes the
// thread count: each result must be the one-thread result. Built and run
// under ThreadSanitizer by ./run-tests, where any data race fails it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "corvelanth/decimal.h"
#include "corvelanth/math_operator.h"
#include "corvelanth/threads.h"
#include "kernels/mul.h"
#include "kernels/thresholds.h"
#include "kernels/words.h"

namespace corvelanth::internal {
namespace {

// A product long enough for the transform's threads (above
// kNttThreadsMinLength coefficients), short enough for the sanitizer.
constexpr std::size_t kWords = kNttThreadsMinLength;

// Requires n of at least 1. Setting the low bit of the last word keeps it from being zero, so the
// factor really has n words.
WordVector RandomWords(std::mt19937_64& rng, std::size_t n) {
  WordVector w(n);
  for (Word& x : w) x = rng() % kWordBase;
  w[n - 1] |= 1;
  return w;
}

std::string Digits(std::mt19937_64& rng, std::size_t n) {
  std::string s(n, '0');
  for (char& c : s) c = static_cast<char>('0' + rng() % 10);
  // A nonzero first digit makes the number exactly n digits long.
  s[0] = '9';
  return s;
}

struct Work {
  WordVector a, b, product;
  std::string x, y, quotient;
};

// Computes the expected results at the thread count in force, so it has to run while that count is
// still 1.
Work MakeWork(unsigned seed) {
  std::mt19937_64 rng(seed);
  Work w;
  w.a = RandomWords(rng, kWords);
  // Seeds 1 to 4 give each client a second factor of another length, always shorter than the
  // first.
  w.b = RandomWords(rng, kWords - seed);
  w.product.resize(w.a.size() + w.b.size());
  MulWords(w.product.data(), w.a.data(), w.a.size(), w.b.data(), w.b.size());
  w.x = Digits(rng, 18 * kWords);
  w.y = Digits(rng, 9 * kWords);
  MathOperator m;
  m.FirstNum(w.x);
  m.SecondNum(w.y);
  m.Division();
  w.quotient = m.Result();
  return w;
}

TEST(ThreadsRaceTest, ClientsComputeWhileTheCountChanges) {
  constexpr unsigned kClients = 4;
  constexpr int kRounds = 3;
  std::vector<Work> work;
  for (unsigned i = 0; i < kClients; ++i) work.push_back(MakeWork(i + 1));

  std::atomic<bool> done{false};
  std::thread changer([&] {
    const unsigned counts[] = {4, 1, 7, 2, 0, 3};
    // Runs until the clients are joined, going round the six counts; 0 selects the hardware's
    // count, which reads back as at least 1.
    for (std::size_t i = 0; !done.load(); ++i) {
      SetThreadCount(counts[i % 6]);
      EXPECT_GE(GetThreadCount(), 1u);
      std::this_thread::yield();
    }
  });
  std::vector<std::thread> clients;
  std::atomic<int> mismatches{0};
  for (unsigned i = 0; i < kClients; ++i) {
    // The index is captured by value because the loop goes on changing it; the shared operands are
    // only read.
    clients.emplace_back([&, i] {
      const Work& w = work[i];
      for (int round = 0; round < kRounds; ++round) {
        WordVector r(w.product.size());
        MulWords(r.data(), w.a.data(), w.a.size(), w.b.data(), w.b.size());
        // Counted here and checked once after the joins; at most 4 * 3 * 2 = 24.
        if (r != w.product) mismatches.fetch_add(1);
        MathOperator m;
        m.FirstNum(w.x);
        m.SecondNum(w.y);
        m.Division();
        if (m.Result() != w.quotient) mismatches.fetch_add(1);
      }
    });
  }
  // Clients are joined before the flag is set, so the count keeps changing while they compute.
  // Joining the changer before setting it would never return.
  for (std::thread& t : clients) t.join();
  done.store(true);
  changer.join();
  SetThreadCount(1);
  EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
}  // namespace corvelanth::internal
