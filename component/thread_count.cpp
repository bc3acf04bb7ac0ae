// SetThreadCount and GetThreadCount: the kernels' process-wide count.
#include "corvelanth/threads.h"
#include "kernels/parallel.h"

namespace corvelanth {

static_assert(kMaxThreadCount == internal::kMaxThreads);

void SetThreadCount(unsigned n) noexcept { internal::SetThreadCountTo(n); }

unsigned GetThreadCount() noexcept { return internal::ThreadCount(); }

}  // namespace corvelanth
