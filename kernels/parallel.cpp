// The worker pool: one queue of jobs (the task lists of RunTaskRefs under
// way), workers that take their tasks one at a time, and callers that take
// tasks of their own job until none is left and then wait for the rest.
//
// A job lives on its caller's stack. It is in the queue while it has tasks
// nobody has taken, and its caller returns only when every task taken has
// finished, so a worker touches a job only under the lock or while running
// one of its tasks. A caller never waits for a task nobody runs: it takes
// every task no worker has, so nested calls (a task running RunTaskRefs) and
// a pool whose workers are all busy both make progress. The workers are
// started when a job first asks for them and stopped and joined by the
// pool's destructor when the process exits. (A child made by fork has no
// workers; its callers run their tasks themselves.)
//
// The steps of a long product follow each other within microseconds, and a
// thread woken from its condition variable takes tens to hundreds of them to
// run: a worker without a job, and a caller whose tasks are all taken, first
// look again for kSpin, yielding the processor between looks, before they
// sleep.
#include "kernels/parallel.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace corvelanth::internal {
namespace {

// How long a thread looks for work, or for its tasks to finish, before it
// sleeps. A sleeping thread can take a few hundred microseconds to run again
// once woken (measured on a virtual machine: the caller of a recombination
// of 833,333 chunks on 4 threads ran on 0.2 to 0.37 ms after its last task
// ended, with 100 us here), and the caller's serial steps between the
// passes of a product take up to a few tenths of a millisecond. 1 ms
// against 100 us (BM_Threaded*, 4 threads, the builds alternated four
// times): the 10^7-digit product 0.87 times the time, its square 0.94, the
// 5 10^6-digit division 0.95; 4 ms against 1 ms gave 0.97, 0.97 and 1.01.
constexpr std::chrono::microseconds kSpin{1000};

// Whether done() became true within kSpin, yielding between looks.
template <class Done>
bool SpinFor(const Done& done) {
  const auto until = std::chrono::steady_clock::now() + kSpin;
  for (;;) {
    for (int i = 0; i < 16; ++i) {
      if (done()) return true;
      std::this_thread::yield();
    }
    if (std::chrono::steady_clock::now() > until) return done();
  }
}

struct Job {
  Job(TaskRef t, std::size_t n, unsigned allowed)
      : task(t), count(n), helpers_allowed(allowed), unfinished(n) {}
  TaskRef task;
  std::size_t count;
  unsigned helpers_allowed;             // workers that may run its tasks at once
  unsigned helpers = 0;                 // workers running one now
  std::size_t next = 0;                 // the first task not taken
  std::atomic<std::size_t> unfinished;  // tasks taken or not, not finished; written under the lock
  std::exception_ptr error;             // the first exception of a task
  Job* later = nullptr;                 // the next job in the queue
};

class Pool {
 public:
  static Pool& Instance() {
    static Pool pool;
    return pool;
  }

  ~Pool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    work_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }

  void Run(unsigned threads, std::size_t count, TaskRef task) {
    Job job(task, count, threads - 1);
    std::unique_lock<std::mutex> lock(mutex_);
    Grow(threads - 1);
    Enqueue(&job);
    lock.unlock();
    // As many sleeping workers woken as the job takes (those looking find it
    // themselves).
    for (unsigned i = 0; i < job.helpers_allowed; ++i) work_.notify_one();
    lock.lock();
    while (job.next < job.count) {
      const std::size_t i = Take(&job);
      lock.unlock();
      std::exception_ptr error = RunOne(job, i);
      lock.lock();
      Finish(&job, error);
    }
    if (job.unfinished != 0) {
      lock.unlock();
      SpinFor([&] { return job.unfinished.load(std::memory_order_acquire) == 0; });
      lock.lock();
      done_.wait(lock, [&] { return job.unfinished == 0; });
    }
    if (job.error) std::rethrow_exception(job.error);
  }

 private:
  Pool() = default;

  // Starts workers until there are `wanted` (or as many as the system gives).
  void Grow(unsigned wanted) {
    if (workers_.size() >= wanted) return;
    try {
      workers_.reserve(wanted);
      while (workers_.size() < wanted) workers_.emplace_back([this] { Work(); });
    } catch (...) {
      // No more threads or no memory for them: the callers do the work of
      // the missing ones.
    }
  }

  void Enqueue(Job* job) {
    queued_.fetch_add(1, std::memory_order_release);
    if (last_ == nullptr) {
      first_ = job;
    } else {
      last_->later = job;
    }
    last_ = job;
  }

  void Unlink(Job* job) {
    queued_.fetch_sub(1, std::memory_order_release);
    Job** link = &first_;
    Job* previous = nullptr;
    while (*link != job) {
      previous = *link;
      link = &(*link)->later;
    }
    *link = job->later;
    if (last_ == job) last_ = previous;
    job->later = nullptr;
  }

  // The next task of `job`, which has one; the job leaves the queue with its
  // last. Under the lock.
  std::size_t Take(Job* job) {
    const std::size_t i = job->next++;
    if (job->next == job->count) Unlink(job);
    return i;
  }

  static std::exception_ptr RunOne(const Job& job, std::size_t i) {
    try {
      job.task(i);
    } catch (...) {
      return std::current_exception();
    }
    return nullptr;
  }

  // Task of `job` done, with its exception if any: the first is kept and the
  // tasks not taken are dropped. Under the lock.
  void Finish(Job* job, std::exception_ptr error) {
    if (error) {
      if (!job->error) job->error = error;
      if (job->next < job->count) {
        job->unfinished -= job->count - job->next;
        job->next = job->count;
        Unlink(job);
      }
    }
    if (--job->unfinished == 0) done_.notify_all();
  }

  // The first job in the queue that takes another worker, or null.
  Job* Available() const {
    for (Job* job = first_; job != nullptr; job = job->later) {
      if (job->helpers < job->helpers_allowed) return job;
    }
    return nullptr;
  }

  void Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    bool spin = true;  // whether to look for a job a while before sleeping
    for (;;) {
      Job* job = Available();
      if (job == nullptr) {
        if (stopping_) return;
        if (spin) {
          spin = false;
          lock.unlock();
          SpinFor([&] { return queued_.load(std::memory_order_acquire) != 0; });
          lock.lock();
        } else {
          // A job enqueued from now on is announced under the lock, after
          // this thread waits. Woken for a job others took, it waits again.
          work_.wait(lock);
        }
        continue;
      }
      spin = true;
      const std::size_t i = Take(job);
      ++job->helpers;
      lock.unlock();
      std::exception_ptr error = RunOne(*job, i);
      lock.lock();
      --job->helpers;
      Finish(job, error);
    }
  }

  std::mutex mutex_;
  std::condition_variable work_;  // workers wait here for jobs
  std::condition_variable done_;  // callers wait here for their tasks
  Job* first_ = nullptr;
  Job* last_ = nullptr;
  std::atomic<std::size_t> queued_{0};  // jobs in the queue; written under the lock
  std::vector<std::thread> workers_;
  bool stopping_ = false;
};

}  // namespace

unsigned HardwareThreads() noexcept {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : n;
}

void RunTaskRefs(unsigned threads, std::size_t count, TaskRef task) {
  threads = std::min(threads, kMaxThreads);
  if (threads <= 1 || count <= 1) {
    for (std::size_t i = 0; i < count; ++i) task(i);
    return;
  }
  Pool::Instance().Run(static_cast<unsigned>(std::min<std::size_t>(threads, count)), count, task);
}

}  // namespace corvelanth::internal
