// The process-wide thread count of the kernels.
#include <atomic>

#include "kernels/parallel.h"

namespace corvelanth::internal {
namespace {

// Relaxed: the count orders nothing else; a step reads it once and keeps
// what it read.
std::atomic<unsigned> thread_count{1};

}  // namespace

unsigned ThreadCount() noexcept { return thread_count.load(std::memory_order_relaxed); }

void SetThreadCountTo(unsigned n) noexcept {
  if (n == 0) n = HardwareThreads();
  thread_count.store(std::clamp(n, 1u, kMaxThreads), std::memory_order_relaxed);
}

}  // namespace corvelanth::internal
