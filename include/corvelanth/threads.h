// Corvelanth: the threads of the longest operations.
//
//   #include <corvelanth/threads.h>
//   corvelanth::SetThreadCount(4);   // products of 10^7 digits on four cores
//
// Products, squares and divisions of numbers above about a hundred thousand
// digits (of MathOperator and of Decimal alike) can split their transforms
// over worker threads. The count is process-wide and 1 by default: until it
// is raised, and until an operation long enough runs after that, no thread
// is started. The workers, once started, wait idle between operations and
// end when the process exits.
//
// SetThreadCount may be called from any thread at any time, also while other
// threads compute: an operation under way finishes with the counts its steps
// read when they began. Results are the same for every count. Where the
// library is built without threads (the Windows component), operations run
// on the calling thread whatever the count.
#ifndef CORVELANTH_THREADS_H_
#define CORVELANTH_THREADS_H_

#include "corvelanth/export.h"

namespace corvelanth {

// The most threads an operation uses.
inline constexpr unsigned kMaxThreadCount = 256;

// Sets the number of threads, the caller's included, that an operation may
// use: 0 means one for each processor the system reports, counts above
// kMaxThreadCount mean kMaxThreadCount, 1 (the default) none but the caller.
CORVELANTH_API void SetThreadCount(unsigned n) noexcept;

// The number of threads in effect, 1 to kMaxThreadCount (0 set is read back
// as the processors' count).
CORVELANTH_API unsigned GetThreadCount() noexcept;

}  // namespace corvelanth

#endif  // CORVELANTH_THREADS_H_
