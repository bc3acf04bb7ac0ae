// The thread's scratch arena.
#include "kernels/scratch.h"

#include <algorithm>
#include <cassert>

namespace corvelanth::internal {
namespace {

// The arena set up on this thread, if any.
thread_local ScratchArena* current_arena = nullptr;

}  // namespace

ScratchArena::ScratchArena(std::size_t words) {
  if (current_arena != nullptr || words == 0) return;
  words = ArenaWords(words);
  block_.reset(new std::uint64_t[words]);
  top_ = block_.get();
  end_ = top_ + words;
  // Set only once the allocation has succeeded: if new throws, no destructor runs to clear the
  // pointer.
  current_arena = this;
}

ScratchArena::~ScratchArena() {
  // False for an arena that set up nothing, so its end leaves the outer one registered.
  if (current_arena == this) {
    assert(top_ == block_.get());
    current_arena = nullptr;
  }
}

std::uint64_t* ScratchArena::Take(std::size_t n) {
  ScratchArena* a = current_arena;
  // Compares n with the room left before moving top_, so a refused request changes nothing.
  if (a == nullptr || static_cast<std::size_t>(a->end_ - a->top_) < n) return nullptr;
  std::uint64_t* p = a->top_;
  a->top_ += n;
  a->peak_ = std::max(a->peak_, static_cast<std::size_t>(a->top_ - a->block_.get()));
  return p;
}

void ScratchArena::Give(std::uint64_t* p, std::size_t n) {
  ScratchArena* a = current_arena;
  // After takes of 100 and 50 words, giving back the 100 first would release the 50 still in use.
  assert(a != nullptr && p + n == a->top_);
  (void)n;
  a->top_ = p;
}

}  // namespace corvelanth::internal
