// RunTaskRefs where the standard library has no threads (MinGW-w64's win32
// thread model): the tasks one after another on the caller; an exception
// ends the run, as the pool drops the tasks not yet begun.
#include "kernels/parallel.h"

namespace corvelanth::internal {

unsigned HardwareThreads() noexcept { return 1; }

void RunTaskRefs(unsigned, std::size_t count, TaskRef task) {
  for (std::size_t i = 0; i < count; ++i) task(i);
}

}  // namespace corvelanth::internal
