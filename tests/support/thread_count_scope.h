// The process-wide thread count set for one scope of a test.
#ifndef CORVELANTH_TESTS_SUPPORT_THREAD_COUNT_SCOPE_H_
#define CORVELANTH_TESTS_SUPPORT_THREAD_COUNT_SCOPE_H_

#include "corvelanth/threads.h"

namespace corvelanth::testing {

// Sets the process-wide count for one scope and puts 1 back after.
class ThreadCountScope {
 public:
  explicit ThreadCountScope(unsigned n) { SetThreadCount(n); }
  ~ThreadCountScope() { SetThreadCount(1); }
  ThreadCountScope(const ThreadCountScope&) = delete;
  ThreadCountScope& operator=(const ThreadCountScope&) = delete;
};

}  // namespace corvelanth::testing

#endif  // CORVELANTH_TESTS_SUPPORT_THREAD_COUNT_SCOPE_H_
