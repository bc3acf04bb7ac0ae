// Worker threads for the longest operations: "run these k tasks, wait for
// all", the calling thread taking its share.
//
// The process-wide thread count (kernels/thread_count.cpp) is 1 until it is
// set; nothing is started while it is. RunTasks starts the workers it needs
// the first time it runs with more than one thread and keeps them, idle,
// until the process exits (kernels/parallel.cpp); where the standard library
// has no threads (MinGW-w64's win32 model) the tasks run one after another on
// the caller (kernels/parallel_serial.cpp). Tasks must not depend on each
// other's order: results are the same for every count.
#ifndef CORVELANTH_KERNELS_PARALLEL_H_
#define CORVELANTH_KERNELS_PARALLEL_H_

#include <algorithm>
#include <cassert>
#include <cstddef>

namespace corvelanth::internal {

// The most threads an operation uses: larger counts are taken as this.
inline constexpr unsigned kMaxThreads = 256;

// The process-wide count of threads an operation may use, 1 to kMaxThreads;
// read and written atomically, so that any thread may set it while others
// compute (each parallel step reads it once, when it starts).
unsigned ThreadCount() noexcept;

// The threads of an operation of `size` (in its own unit): the process-wide
// count, read once, from `min_size` on; the caller alone below it.
inline unsigned ThreadsFrom(std::size_t size, std::size_t min_size) noexcept {
  return size >= min_size ? ThreadCount() : 1;
}

// Sets the count: 0 means the number of processors (HardwareThreads), counts
// above kMaxThreads mean kMaxThreads.
void SetThreadCountTo(unsigned n) noexcept;

// The number of processors the system reports, at least 1 (1 where threads
// are not built).
unsigned HardwareThreads() noexcept;

// A task to run for indices 0 to count - 1: a function pointer and the
// object it is called on, so that nothing is allocated to hold it.
struct TaskRef {
  void (*call)(const void* object, std::size_t index);
  const void* object;
  void operator()(std::size_t index) const { call(object, index); }
};

// Runs task(i) for every i < count, on at most `threads` threads (the caller
// one of them), and returns when all have finished. A task that throws has
// its first exception rethrown here once the tasks under way have ended (a
// std::bad_alloc stays a std::bad_alloc); those not yet begun are dropped. When no
// worker can be started the caller runs them all. Tasks may call RunTasks
// themselves.
void RunTaskRefs(unsigned threads, std::size_t count, TaskRef task);

// RunTaskRefs for any callable f(std::size_t index).
template <class F>
void RunTasks(unsigned threads, std::size_t count, const F& f) {
  const TaskRef task{[](const void* object, std::size_t i) { (*static_cast<const F*>(object))(i); },
                     &f};
  if (threads <= 1 || count <= 1) {
    for (std::size_t i = 0; i < count; ++i) f(i);
    return;
  }
  RunTaskRefs(threads, count, task);
}

// [0, n) cut into `parts` ranges of about the same length, each but the
// last a multiple of `align` (>= 1) long: at most `threads` of them, and
// at least one.
struct Ranges {
  std::size_t n;
  std::size_t align;
  std::size_t parts;
  Ranges(unsigned threads, std::size_t length, std::size_t alignment)
      : n(length), align(alignment) {
    assert(alignment >= 1);
    const std::size_t units = (n + align - 1) / align;
    parts = std::max<std::size_t>(1, std::min<std::size_t>(threads, units));
  }
  std::size_t Begin(std::size_t k) const { return std::min(n, Units() * k / parts * align); }
  std::size_t End(std::size_t k) const { return k + 1 == parts ? n : Begin(k + 1); }

 private:
  std::size_t Units() const { return (n + align - 1) / align; }
};

// Runs f(begin, end) for each of the ranges with RunTasks: on the caller
// alone when there is one.
template <class F>
void ForRanges(const Ranges& ranges, const F& f) {
  if (ranges.parts <= 1) {
    f(std::size_t{0}, ranges.n);
    return;
  }
  RunTasks(static_cast<unsigned>(ranges.parts), ranges.parts,
           [&](std::size_t k) { f(ranges.Begin(k), ranges.End(k)); });
}

// ForRanges on [0, n) cut for `threads` threads, ranges aligned to `align`.
template <class F>
void ForRanges(unsigned threads, std::size_t n, std::size_t align, const F& f) {
  ForRanges(Ranges(threads, n, align), f);
}

}  // namespace corvelanth::internal

#endif  // CORVELANTH_KERNELS_PARALLEL_H_
