// The scratch arena and the buffers that draw on it: where their words come
// from, the order they go back in, and the paths where the arena cannot
// serve (full, not set up, out of memory, unwinding).
#include "kernels/scratch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <stdexcept>

#include "support/alloc_failure.h"

namespace corvelanth::internal {
namespace {

using testing::AllocationFailure;
using testing::LiveAllocations;

TEST(ScratchArenaTest, BuffersTakeTheArenaInOrderAndTheHeapWhenItIsFull) {
  ScratchArena arena(100);
  const long before = LiveAllocations();
  std::uint64_t* start;
  {
    WordBuffer<4> a(30);
    WordBuffer<4> b(50);
    start = a.data();
    EXPECT_EQ(b.data(), a.data() + 30);
    WordBuffer<4> small(4);  // on the stack
    {
      WordBuffer<4> c(30);  // 20 words left: from the heap
      EXPECT_EQ(LiveAllocations(), before + 1);
      WordBuffer<4> d(20);  // the rest of the arena
      EXPECT_EQ(d.data(), b.data() + 50);
      d[19] = 7;
      c[29] = 8;
    }
    EXPECT_EQ(LiveAllocations(), before);
    WordBuffer<4> e(20);  // d's words again
    EXPECT_EQ(e.data(), b.data() + 50);
  }
  EXPECT_EQ(arena.peak(), 100u);
  WordBuffer<4> again(100);
  EXPECT_EQ(again.data(), start);
  EXPECT_EQ(LiveAllocations(), before);
}

TEST(ScratchArenaTest, InnerArenasAndEmptyOnesSetUpNothing) {
  {
    const long before = LiveAllocations();
    ScratchArena empty(0);
    EXPECT_EQ(LiveAllocations(), before);
    WordBuffer<1> x(10);  // no arena: the heap
    EXPECT_EQ(LiveAllocations(), before + 1);
  }
  ScratchArena outer(64);
  WordBuffer<1> first(8);
  const long before = LiveAllocations();
  {
    ScratchArena inner(1000);
    EXPECT_EQ(LiveAllocations(), before);
    WordBuffer<1> second(8);  // still from the outer arena
    EXPECT_EQ(second.data(), first.data() + 8);
  }
  WordBuffer<1> third(8);
  EXPECT_EQ(third.data(), first.data() + 8);
}

// Arenas take what they are asked for up to kArenaMaxWords, that many up to
// twice as many, and what they are asked for past that.
TEST(ScratchArenaTest, ArenaWordsKeepToTheLargestBlockUpToTwiceIt) {
  const std::size_t k = kArenaMaxWords;
  const std::size_t sizes[][2] = {
      {0, 0}, {100, 100}, {k, k}, {k + 1, k}, {2 * k, k}, {2 * k + 1, 2 * k + 1}, {5 * k, 5 * k}};
  for (const auto& size : sizes) EXPECT_EQ(ArenaWords(size[0]), size[1]) << size[0];
  EXPECT_LT(kArenaMaxWords * 8 + 4096, std::size_t{32} << 20);
}

// An arena asked for more than kArenaMaxWords (up to twice as many) takes
// that many: the arrays past them come from the heap. (The words are not
// touched: no pages.)
TEST(ScratchArenaTest, ArenasTakeAtMostTheLargestBlock) {
  ScratchArena arena(kArenaMaxWords + 1000);
  const long before = LiveAllocations();
  {
    WordBuffer<1> all(kArenaMaxWords);
    EXPECT_EQ(LiveAllocations(), before);
    EXPECT_EQ(ScratchArena::Take(1), nullptr);
    WordBuffer<1> past(1000);  // from the heap
    EXPECT_EQ(LiveAllocations(), before + 1);
  }
  EXPECT_EQ(arena.peak(), kArenaMaxWords);
}

TEST(ScratchArenaTest, UnwindingGivesTheWordsBack) {
  ScratchArena arena(64);
  std::uint64_t* start = nullptr;
  try {
    WordBuffer<1> a(16);
    start = a.data();
    WordBuffer<1> b(16);
    throw std::runtime_error("unwind");
  } catch (const std::runtime_error&) {
  }
  WordBuffer<1> c(64);
  EXPECT_EQ(c.data(), start);
}

TEST(ScratchArenaTest, AnArenaThatCannotBeAllocatedThrowsAndLeavesNoneSetUp) {
  const long before = LiveAllocations();
  {
    AllocationFailure failure(0);
    EXPECT_THROW(ScratchArena arena(100), std::bad_alloc);
    EXPECT_TRUE(failure.Triggered());
  }
  EXPECT_EQ(LiveAllocations(), before);
  // A later arena is set up and serves.
  ScratchArena arena(100);
  WordBuffer<1> a(10);
  WordBuffer<1> b(10);
  EXPECT_EQ(b.data(), a.data() + 10);
}

}  // namespace
}  // namespace corvelanth::internal
