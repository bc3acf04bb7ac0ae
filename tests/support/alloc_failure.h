// The allocation-failure seam: makes operator new fail on demand, so that the
// out-of-memory paths can be reached.
#ifndef CORVELANTH_TESTS_SUPPORT_ALLOC_FAILURE_H_
#define CORVELANTH_TESTS_SUPPORT_ALLOC_FAILURE_H_

namespace corvelanth::testing {

// Which allocations a countdown refuses once its successes are used up:
// every later one, or only the next one (those after it succeed again, as
// when memory comes free while a failure is being handled).
enum class Refusal { kEveryLater, kOnlyNext };

// While alive, the first `successes` allocations succeed and the later ones
// that `refusal` names throw std::bad_alloc (or return null for the nothrow
// forms).
class AllocationFailure {
 public:
  explicit AllocationFailure(long successes, Refusal refusal = Refusal::kEveryLater);
  ~AllocationFailure();
  AllocationFailure(const AllocationFailure&) = delete;
  AllocationFailure& operator=(const AllocationFailure&) = delete;

  // Whether some allocation was refused.
  bool Triggered() const;
};

// The number of blocks handed out by operator new (any of its replaceable
// forms but the aligned ones) and not yet given back to operator delete, over
// the whole program. A difference of two readings around a piece of work
// that leaves nothing behind is zero.
long LiveAllocations();

// For n = 0, 1, 2, ...: calls `run()` with allocations failing after n
// successes, then, with allocation working again, `check(n, refused)`, where
// refused tells whether some allocation was refused during the run. Stops
// after the first run without a refusal and returns the number of runs.
template <typename Run, typename Check>
long ForEachAllocationFailure(Run&& run, Check&& check, Refusal refusal = Refusal::kEveryLater) {
  for (long n = 0;; ++n) {
    bool refused;
    {
      AllocationFailure failure(n, refusal);
      run();
      refused = failure.Triggered();
    }
    check(n, refused);
    if (!refused) return n + 1;
  }
}

}  // namespace corvelanth::testing

#endif  // CORVELANTH_TESTS_SUPPORT_ALLOC_FAILURE_H_
