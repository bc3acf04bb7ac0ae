// Seconds since local midnight.
//
// Converting to local time is costly (time zone rules, a lock), so each thread
// keeps the instant of its last local midnight and reads only the system
// clock in between. The base is worked out again once a minute, which follows
// a change of the zone offset (summer time) within a minute, and whenever the
// reading reaches the next midnight.
//
// On x86-64 Linux the system clock itself is read through the processor's
// time-stamp counter between calibrations: a counter read costs a third of a
// clock_gettime call, and a calculation job stamps eight readings. Every few
// milliseconds the counter is set against the system clock again, and its
// rate is measured over at least ten milliseconds, so an extrapolated reading
// is off by nanoseconds. Readings never go backwards on a thread unless the
// system clock is set back. An extrapolated reading takes one thread-local
// lookup, the counter, one comparison and the arithmetic: the window in which
// the counter is trusted also ends before the midnight base is due again.
#include "base/clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

#if defined(__x86_64__) && defined(__linux__)
#include <x86intrin.h>
#define CORVELANTH_CLOCK_USES_TSC 1
#endif

namespace corvelanth::internal {
namespace {

constexpr std::int64_t kRefreshNanos = 60'000'000'000;
constexpr std::int64_t kDayNanos = 86'400'000'000'000;

std::int64_t SystemNanos() noexcept {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

struct MidnightCache {
  std::int64_t base_nanos = 0;   // system-clock instant of the last local midnight
  std::int64_t valid_until = 0;  // system-clock instant after which to recompute
};

// The local time of day at `now_nanos`, in whole seconds.
std::int64_t LocalSecondsOfDay(std::int64_t now_nanos) noexcept {
  std::time_t seconds = static_cast<std::time_t>(now_nanos / 1'000'000'000);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &seconds);
#else
  localtime_r(&seconds, &local);
#endif
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

void Refresh(MidnightCache& cache, std::int64_t now) noexcept {
  std::int64_t whole = now - now % 1'000'000'000;
  cache.base_nanos = whole - LocalSecondsOfDay(now) * 1'000'000'000;
  std::int64_t next_midnight = cache.base_nanos + kDayNanos;
  std::int64_t refresh = now + kRefreshNanos;
  cache.valid_until = next_midnight < refresh ? next_midnight : refresh;
}

// Seconds since local midnight of the system-clock instant `now`, the base
// worked out again when due.
double SecondsSinceMidnight(MidnightCache& cache, std::int64_t now) noexcept {
  if (now >= cache.valid_until || now < cache.base_nanos) Refresh(cache, now);
  return static_cast<double>(now - cache.base_nanos) * 1e-9;
}

#ifdef CORVELANTH_CLOCK_USES_TSC

// The system clock extrapolated from the time-stamp counter, as seconds since
// local midnight.
class CounterClock {
 public:
  double Seconds() noexcept {
    std::uint64_t tsc = __rdtsc();
    if (tsc >= anchor_tsc_ && tsc < valid_until_tsc_) {
      // A window holds far fewer than 2^63 ticks: a signed conversion.
      double elapsed = static_cast<double>(static_cast<std::int64_t>(tsc - anchor_tsc_)) * rate_;
      std::int64_t now = anchor_nanos_ + static_cast<std::int64_t>(elapsed);
      // A reading behind the last one can only be the extrapolation starting
      // behind the calibration's own reading, held up to it: it is held too.
      if (now < last_) now = last_;
      last_ = now;
      return static_cast<double>(now - midnight_.base_nanos) * 1e-9;
    }
    return SecondsOutsideWindow();
  }

 private:
  static constexpr std::int64_t kWindowNanos = 4'000'000;        // extrapolate this long
  static constexpr std::int64_t kMinSpanNanos = 10'000'000;      // measure the rate this long
  static constexpr std::int64_t kMaxSpanNanos = 60'000'000'000;  // then start a new span

  // Reads the system clock and the counter as one pair: the counter is read
  // before and after the clock, and of a few tries the one with the closest
  // two counter readings is kept, so a thread switched out in between does
  // not skew the pair.
  static void ReadPair(std::int64_t& nanos, std::uint64_t& tsc) noexcept {
    std::uint64_t best_gap = ~std::uint64_t{0};
    for (int attempt = 0; attempt < 4; ++attempt) {
      std::uint64_t before = __rdtsc();
      std::int64_t system = SystemNanos();
      std::uint64_t after = __rdtsc();
      if (after >= before && after - before < best_gap) {
        best_gap = after - before;
        nanos = system;
        tsc = before + (after - before) / 2;
      }
    }
    if (best_gap == ~std::uint64_t{0}) {  // the counter went backwards: no pair
      nanos = SystemNanos();
      tsc = __rdtsc();
    }
  }

  // A reading outside the window: while the rate is still being measured the
  // system clock as it is, otherwise a new calibration. Kept out of line, so
  // that the extrapolating path stays short.
  [[gnu::noinline]] double SecondsOutsideWindow() noexcept {
    std::int64_t now;
    if (std::int64_t system = SystemNanos(); rate_ == 0 && span_tsc_ != 0 &&
                                             system >= span_nanos_ &&
                                             system - span_nanos_ < kMinSpanNanos) {
      now = system;
    } else {
      now = Recalibrate();
    }
    // An extrapolated reading may run a little ahead of the next calibrated
    // one; a larger step back is the system clock being set, and is kept.
    if (now < last_ && last_ - now < kWindowNanos) now = last_;
    last_ = now;
    double seconds = SecondsSinceMidnight(midnight_, now);
    // The window ends before the midnight base is due again (a nanosecond
    // early, against rounding): readings at or past that instant come here.
    if (rate_ > 0 && midnight_.valid_until - anchor_nanos_ <= kWindowNanos) {
      std::int64_t left = midnight_.valid_until - 1 - anchor_nanos_;
      valid_until_tsc_ =
          left > 0 ? anchor_tsc_ + static_cast<std::uint64_t>(static_cast<double>(left) / rate_)
                   : 0;
    }
    return seconds;
  }

  std::int64_t Recalibrate() noexcept {
    std::int64_t nanos;
    std::uint64_t tsc;
    ReadPair(nanos, tsc);
    std::int64_t span = nanos - span_nanos_;
    if (span_tsc_ == 0 || tsc <= span_tsc_ || span < 0 || span > kMaxSpanNanos) {
      span_tsc_ = tsc;
      span_nanos_ = nanos;
      rate_ = 0;
    } else if (span >= kMinSpanNanos) {
      rate_ = static_cast<double>(span) / static_cast<double>(tsc - span_tsc_);
    }
    anchor_tsc_ = tsc;
    anchor_nanos_ = nanos;
    valid_until_tsc_ =
        rate_ > 0 ? tsc + static_cast<std::uint64_t>(static_cast<double>(kWindowNanos) / rate_) : 0;
    return nanos;
  }

  // Read on every call.
  std::uint64_t anchor_tsc_ = 0;
  std::uint64_t valid_until_tsc_ = 0;  // extrapolate from anchor_tsc_ up to here; 0: never
  std::int64_t anchor_nanos_ = 0;
  double rate_ = 0;  // nanoseconds per tick; 0 while not yet measured
  std::int64_t last_ = 0;
  MidnightCache midnight_;
  // Read when calibrating.
  std::uint64_t span_tsc_ = 0;
  std::int64_t span_nanos_ = 0;
};

#endif

std::atomic<ClockSource> installed_source{nullptr};

}  // namespace

double SystemClockReading() noexcept {
#ifdef CORVELANTH_CLOCK_USES_TSC
  thread_local CounterClock clock;
  return clock.Seconds();
#else
  thread_local MidnightCache cache;
  return SecondsSinceMidnight(cache, SystemNanos());
#endif
}

double ClockReading() noexcept {
  ClockSource source = installed_source.load(std::memory_order_relaxed);
  return source ? source() : SystemClockReading();
}

ClockSource SetClockSource(ClockSource source) noexcept {
  return installed_source.exchange(source);
}

}  // namespace corvelanth::internal
