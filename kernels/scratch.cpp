// The thread's scratch arena.
#include "kernels/scratch.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace corvelanth::internal {
namespace {

// The arena set up on this thread, if any.
thread_local ScratchArena* current_arena = nullptr;

// The block KeptBlock keeps, with its size in its first word while it is
// kept; null when none is. Exchanged whole, so that threads that take and
// give blocks at the same time each get a block of their own.
std::atomic<std::uint64_t*> kept_block{nullptr};

// Frees the kept block when the process exits.
struct KeptBlockOwner {
  ~KeptBlockOwner() { KeptBlock::Release(); }
} kept_block_owner;

}  // namespace

ScratchArena::ScratchArena(std::size_t words) {
  if (current_arena != nullptr || words == 0) return;
  block_.reset(new std::uint64_t[words]);
  top_ = block_.get();
  end_ = top_ + words;
  current_arena = this;
}

ScratchArena::~ScratchArena() {
  if (current_arena == this) {
    assert(top_ == block_.get());
    current_arena = nullptr;
  }
}

std::uint64_t* ScratchArena::Take(std::size_t n) {
  ScratchArena* a = current_arena;
  if (a == nullptr || static_cast<std::size_t>(a->end_ - a->top_) < n) return nullptr;
  std::uint64_t* p = a->top_;
  a->top_ += n;
  a->peak_ = std::max(a->peak_, static_cast<std::size_t>(a->top_ - a->block_.get()));
  return p;
}

namespace {

// The size of a block while it is kept.
std::size_t KeptWords(const std::uint64_t* block) { return static_cast<std::size_t>(block[0]); }

// Keeps `block` (of `words` words), or the larger of it and the one kept
// now; the other is freed.
void Keep(std::uint64_t* block, std::size_t words) noexcept {
  block[0] = words;
  std::uint64_t* old = kept_block.exchange(block, std::memory_order_acq_rel);
  if (old != nullptr && KeptWords(old) > words)
    old = kept_block.exchange(old, std::memory_order_acq_rel);
  delete[] old;
}

}  // namespace

std::uint64_t* KeptBlock::Take(std::size_t n, std::size_t* words) {
  assert(n >= kKeptBlockMinWords);
  std::uint64_t* block = kept_block.exchange(nullptr, std::memory_order_acq_rel);
  if (block != nullptr) {
    const std::size_t size = KeptWords(block);
    if (size >= n && size / 2 <= n) {
      *words = size;
      return block;
    }
    if (size < n) {
      delete[] block;  // before the new one: both are never held at once
    } else {
      Keep(block, size);  // for a larger array to come
    }
  }
  std::uint64_t* fresh = new std::uint64_t[n];
  *words = n;
  return fresh;
}

void KeptBlock::Give(std::uint64_t* p, std::size_t words) noexcept {
  assert(p != nullptr && words >= kKeptBlockMinWords);
  if (words > kKeptBlockMaxWords) {
    delete[] p;
    return;
  }
  Keep(p, words);
}

void KeptBlock::Release() noexcept {
  delete[] kept_block.exchange(nullptr, std::memory_order_acq_rel);
}

void ScratchArena::Give(std::uint64_t* p, std::size_t n) {
  ScratchArena* a = current_arena;
  assert(a != nullptr && p + n == a->top_);
  (void)n;
  a->top_ = p;
}

}  // namespace corvelanth::internal
