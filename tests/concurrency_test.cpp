// Objects used on several threads at once, each object by one thread: the
// results and error records must be those of the same calls made on one
// thread. What the threads share is the process-wide state of the library:
// the per-thread clock caches, the installed clock source and the message
// box sink. Built with ThreadSanitizer as well (./run-tests), where any data
// race fails the run.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "base/clock.h"
#include "base/message_box.h"
#include "corvelanth/math_operator.h"
#include "support/bc_oracle.h"
#include "support/fields_util.h"

namespace corvelanth::testing {
namespace {

constexpr int kThreads = 8;
constexpr int kObjectsPerThread = 3;
constexpr int kSteps = 10000;

// Two sinks that count the boxes they are shown; the sequences switch
// between them.
std::atomic<long> boxes_shown[2];
void CountInFirst(std::string_view) { boxes_shown[0].fetch_add(1, std::memory_order_relaxed); }
void CountInSecond(std::string_view) { boxes_shown[1].fetch_add(1, std::memory_order_relaxed); }

double FixedClock() { return 43200.0; }

// An operand text: mostly plain decimals of up to 40 digits, some long
// enough for the word kernels (Karatsuba, the transform, recursive
// division), some refused (empty or spaces) and some junk.
std::string OperandText(std::mt19937_64& rng) {
  int kind = static_cast<int>(rng() % 100);
  if (kind < 70) return RandomOperand(rng, RandomLength(rng, 40) - 1, RandomLength(rng, 20) - 1);
  if (kind < 82) return RandomOperand(rng, RandomLength(rng, 12'000), RandomLength(rng, 3'000));
  if (kind < 88) return std::string(rng() % 3, ' ');
  std::string junk;
  for (int n = static_cast<int>(rng() % 30); n > 0; --n) junk += static_cast<char>(rng() % 256);
  return junk;
}

// What a sequence saw: one entry per call, with the error record after each
// guarded call.
struct Sequence {
  std::vector<std::string> trace;
  long boxes = 0;  // boxes this sequence showed
};

std::string Record(const MathOperator& calc) {
  return " [" + std::to_string(calc.ErrNum()) + " " + calc.ErrDescription() + "]";
}

// The calls of thread `thread`'s sequence on objects of its own. The calls
// and operands depend on the seed alone, never on what the calls return.
// Thread 0 also switches the message box sink and the clock source, which
// every thread uses.
Sequence RunSequence(int thread) {
  std::mt19937_64 rng(0xC0FFEE00u + static_cast<unsigned>(thread));
  std::vector<MathOperator> calcs(kObjectsPerThread);
  Sequence run;
  for (int step = 0; step < kSteps; ++step) {
    MathOperator& calc = calcs[rng() % kObjectsPerThread];
    int what = static_cast<int>(rng() % 100);
    std::string entry;
    if (what < 18) {
      std::string text = OperandText(rng);
      calc.FirstNum(text);
      entry = "FirstNum" + Record(calc);
    } else if (what < 36) {
      std::string text = OperandText(rng);
      calc.SecondNum(text);
      entry = "SecondNum" + Record(calc);
    } else if (what < 46) {
      entry = std::string("Addtion ") + (calc.Addtion() ? "True" : "False") + Record(calc);
    } else if (what < 56) {
      entry = std::string("Subtraction ") + (calc.Subtraction() ? "True" : "False") + Record(calc);
    } else if (what < 64) {
      calc.Multiply();
      entry = "Multiply" + Record(calc);
    } else if (what < 70) {
      calc.Division();
      entry = "Division" + Record(calc);
    } else if (what < 90) {
      try {
        entry = "Result " + calc.Result();
      } catch (const Error& e) {
        entry = "Result failed " + std::to_string(e.Number());
      }
    } else if (what < 93) {
      // Timing is not compared, but it is read like any other member.
      double elapsed = calc.ExpeledTime();
      entry = std::isnan(elapsed) ? "ExpeledTime NaN" : "ExpeledTime";
    } else if (what < 94) {
      entry = "About " + std::to_string(calc.About().size());
    } else if (what < 96) {
      calcs[rng() % kObjectsPerThread] = calc;
      entry = "copied";
    } else if (what < 98) {
      internal::ShowMessageBox("The Error No is = 7 Error Description = Out of memory");
      ++run.boxes;
      entry = "box";
    } else {
      if (thread == 0) {
        SetMessageBoxSink(rng() % 2 ? &CountInFirst : &CountInSecond);
        internal::SetClockSource(rng() % 2 ? &FixedClock : nullptr);
      }
      entry = "switched";
    }
    run.trace.push_back(std::move(entry));
  }
  if (thread == 0) internal::SetClockSource(nullptr);
  return run;
}

long BoxesShown() { return boxes_shown[0].load() + boxes_shown[1].load(); }

TEST(ConcurrencyTest, ThreadsGiveTheResultsOfOneThread) {
  MessageBoxSink previous = SetMessageBoxSink(&CountInFirst);
  std::vector<Sequence> expected;
  for (int t = 0; t < kThreads; ++t) expected.push_back(RunSequence(t));

  long boxes_before = BoxesShown();
  std::vector<Sequence> got(kThreads);
  std::atomic<int> waiting{kThreads};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // All threads start together, so that their calls overlap.
      waiting.fetch_sub(1);
      while (waiting.load() > 0) std::this_thread::yield();
      got[t] = RunSequence(t);
    });
  }
  for (std::thread& thread : threads) thread.join();
  SetMessageBoxSink(previous);

  long boxes = 0;
  for (int t = 0; t < kThreads; ++t) {
    SCOPED_TRACE("thread " + std::to_string(t));
    const std::vector<std::string>& want = expected[t].trace;
    const std::vector<std::string>& have = got[t].trace;
    ASSERT_EQ(have.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      if (have[i] != want[i]) {
        ADD_FAILURE() << "call " << i << ": " << have[i].substr(0, 200) << "\nexpected "
                      << want[i].substr(0, 200);
        break;
      }
    }
    boxes += got[t].boxes;
  }
  EXPECT_EQ(BoxesShown() - boxes_before, boxes);
  EXPECT_GT(boxes, 0);
}

// Copies of one object, each on a thread of its own, share the long whole
// operands' digits with it and with each other (the flattened operands hold
// the operand arrays' storage): every thread changing its copy gives the
// results of the same calls on one thread, and the original is untouched.
TEST(ConcurrencyTest, CopiesSharingDigitsOnManyThreads) {
  std::mt19937_64 rng(0x5EED);
  MathOperator original;
  original.FirstNum(RandomOperand(rng, 9'000, 0));
  original.SecondNum(RandomOperand(rng, 6'000, 0));
  original.Multiply();
  const std::string product = original.Result();
  auto calls = [](MathOperator& calc, int thread) {
    std::string trace = calc.Result();
    calc.Division();
    trace += " " + calc.Result();
    if (thread % 2 == 0) calc.FirstNum(std::to_string(thread + 2) + ".5");
    trace += " " + std::to_string(calc.Addtion()) + calc.Result();
    calc.Multiply();
    return trace + " " + calc.Result();
  };
  std::vector<std::string> expected;
  for (int t = 0; t < kThreads; ++t) {
    MathOperator copy = original;
    expected.push_back(calls(copy, t));
  }
  std::vector<MathOperator> copies(kThreads, original);
  ASSERT_TRUE(FieldsOf(copies[1]).FirstInt.SharesWith(FieldsOf(original).FirstDigits));
  ASSERT_TRUE(FieldsOf(copies[1]).SecondInt.SharesWith(FieldsOf(copies[2]).SecondDigits));
  std::vector<std::string> got(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] { got[t] = calls(copies[t], t); });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_TRUE(got[t] == expected[t]) << "thread " << t;
  EXPECT_EQ(original.Result(), product);
}

// The clock of timed calls on many threads at once: every reading on a
// thread is seconds since midnight and, but across midnight, does not go
// back.
TEST(ConcurrencyTest, ClockReadingsOnManyThreads) {
  std::atomic<int> waiting{kThreads};
  std::atomic<long> backwards{0}, out_of_range{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      waiting.fetch_sub(1);
      while (waiting.load() > 0) std::this_thread::yield();
      double previous = internal::ClockReading();
      for (int i = 0; i < 20'000; ++i) {
        double reading = internal::ClockReading();
        if (reading < previous && previous - reading < 80'000) backwards.fetch_add(1);
        if (reading < 0 || reading >= 90'000) out_of_range.fetch_add(1);
        previous = reading;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(backwards.load(), 0);
  EXPECT_EQ(out_of_range.load(), 0);
}

}  // namespace
}  // namespace corvelanth::testing
