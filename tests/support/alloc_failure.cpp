// Replacement global allocation functions with a failure countdown.
#include "support/alloc_failure.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Plain variables, unlike live below, so a countdown may be armed only while no other thread
// allocates.
bool armed = false;
long remaining = 0;
bool only_next = false;
bool triggered = false;
// Relaxed: only the count matters, not what it orders.
std::atomic<long> live{0};

void* Allocate(std::size_t size) noexcept {
  // With only_next the first refusal switches the countdown off. Otherwise remaining stays at 0
  // and each later call fails too: from 2, two calls succeed and the third and later ones get
  // null.
  if (armed && !(only_next && triggered)) {
    if (remaining == 0) {
      triggered = true;
      return nullptr;
    }
    --remaining;
  }
  // malloc(0) may return null, which callers would take for a refusal.
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p != nullptr) live.fetch_add(1, std::memory_order_relaxed);
  return p;
}

void Release(void* p) noexcept {
  // Null was never counted, so deleting it must not lower live.
  if (p == nullptr) return;
  live.fetch_sub(1, std::memory_order_relaxed);
  std::free(p);
}

void* AllocateOrThrow(std::size_t size) {
  void* p = Allocate(size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

namespace corvelanth::testing {

// The countdown is global, so these objects must not nest: an inner one overwrites the outer's
// count, and its destructor disarms both.
AllocationFailure::AllocationFailure(long successes, Refusal refusal) {
  remaining = successes;
  only_next = refusal == Refusal::kOnlyNext;
  triggered = false;
  armed = true;
}

AllocationFailure::~AllocationFailure() { armed = false; }

bool AllocationFailure::Triggered() const { return triggered; }

long LiveAllocations() { return live.load(std::memory_order_relaxed); }

}  // namespace corvelanth::testing

// These forms all share Allocate and Release, which keeps malloc paired with free and live
// balanced.
void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
