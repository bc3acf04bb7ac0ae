// Replacement global allocation functions with a failure countdown.
#include "support/alloc_failure.h"

#include <cstdlib>
#include <new>

namespace {

bool armed = false;
long remaining = 0;
bool triggered = false;

void* Allocate(std::size_t size) noexcept {
  if (armed) {
    if (remaining == 0) {
      triggered = true;
      return nullptr;
    }
    --remaining;
  }
  return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(std::size_t size) {
  void* p = Allocate(size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

namespace corvelanth::testing {

AllocationFailure::AllocationFailure(long successes) {
  remaining = successes;
  triggered = false;
  armed = true;
}

AllocationFailure::~AllocationFailure() { armed = false; }

bool AllocationFailure::Triggered() const { return triggered; }

}  // namespace corvelanth::testing

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
