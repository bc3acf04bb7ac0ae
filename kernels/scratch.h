// Working storage for the word kernels.
//
// A long division or product makes many temporary arrays, nested like the
// calls that make them. A ScratchArena takes one block for all of them, for
// as long as the computation runs on its thread: the arrays are handed out
// from its top and given back in the reverse order, so the heap sees one
// allocation instead of hundreds. (Heaps give the top of a freed region back
// to the system and take it again a moment later, and the fresh pages cost
// more than the arithmetic on them.) WordBuffer draws on the arena when one
// is set up and has room, and on the heap otherwise, so the arena's size is
// a matter of speed only.
#ifndef CORVELANTH_KERNELS_SCRATCH_H_
#define CORVELANTH_KERNELS_SCRATCH_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace corvelanth::internal {

// The words of the largest arena taken as asked for less: a block 8 KiB
// under 32 MiB. The heaps keep a freed block of up to about that size for
// the next one (glibc hands a block of its own pages back to the system as
// it is freed, and serves blocks up to that size from the heap after; its
// largest such size is 32 MiB, which a block of exactly 32 MiB passes with
// its header), so a computation run again takes the same pages instead of
// fresh ones from the system, zeroed, for every run.
inline constexpr std::size_t kArenaMaxWords = (std::size_t{32} << 20) / 8 - 1024;

// The words of an arena asked for `words`. The sizes asked for are bounds:
// a balanced division of 10^7 by 5 10^6 digits asks for 7.8 M words and
// takes 3.3 M at most, so up to twice kArenaMaxWords an arena takes
// kArenaMaxWords, and the arrays past them, if any, come from the heap.
// Past that the arena takes what it is asked for: the computation takes
// more than the heap keeps whatever its blocks, and arrays from the heap
// beside an arena whose pages were touched before would add to the peak
// (the 10^8 by 5 10^7-digit division's rose from 526 to 540 MiB).
constexpr std::size_t ArenaWords(std::size_t words) {
  return words <= 2 * kArenaMaxWords ? std::min(words, kArenaMaxWords) : words;
}

// One block of words for the calling thread's temporary arrays, from
// construction to destruction, of ArenaWords(words) words. While an arena
// is set up on the thread, a second one sets up nothing (the first keeps
// serving), so routines that may be called on their own or from a longer
// computation can each make one. An arena of no words sets up nothing
// either. Construction allocates (std::bad_alloc when it cannot).
class ScratchArena {
 public:
  explicit ScratchArena(std::size_t words);
  ~ScratchArena();
  ScratchArena(const ScratchArena&) = delete;
  ScratchArena& operator=(const ScratchArena&) = delete;

  // n words from the top of the thread's arena, or nullptr when there is
  // none or it has less room. Not initialised.
  static std::uint64_t* Take(std::size_t n);
  // Gives back the n words last taken, at p.
  static void Give(std::uint64_t* p, std::size_t n);

  // The most words this arena had handed out at once, for measuring sizes.
  std::size_t peak() const { return peak_; }

 private:
  std::unique_ptr<std::uint64_t[]> block_;
  std::uint64_t* top_ = nullptr;
  std::uint64_t* end_ = nullptr;
  std::size_t peak_ = 0;
};

// Storage for n words: on the stack up to N words, else from the thread's
// arena or the heap. The words are not initialised.
template <std::size_t N>
class WordBuffer {
  static_assert(N >= 1);

 public:
  explicit WordBuffer(std::size_t n) : n_(n) {
    if (n <= N) {
      data_ = local_;
    } else if ((data_ = ScratchArena::Take(n)) != nullptr) {
      from_arena_ = true;
    } else {
      heap_.reset(new std::uint64_t[n]);
      data_ = heap_.get();
    }
  }
  ~WordBuffer() {
    if (from_arena_) ScratchArena::Give(data_, n_);
  }
  WordBuffer(const WordBuffer&) = delete;
  WordBuffer& operator=(const WordBuffer&) = delete;

  std::uint64_t* data() { return data_; }
  std::uint64_t& operator[](std::size_t i) { return data_[i]; }

 private:
  std::size_t n_;
  std::uint64_t* data_;
  bool from_arena_ = false;
  std::unique_ptr<std::uint64_t[]> heap_;
  std::uint64_t local_[N];
};

}  // namespace corvelanth::internal

#endif  // CORVELANTH_KERNELS_SCRATCH_H_
