// Seconds since local midnight.
//
// Converting to local time is costly (time zone rules, a lock), so each thread
// keeps the instant of its last local midnight and reads only the system
// clock in between. The base is worked out again once a minute, which follows
// a change of the zone offset (summer time) within a minute, and whenever the
// reading reaches the next midnight.
#include "component/clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace corvelanth::internal {
namespace {

constexpr std::int64_t kRefreshNanos = 60'000'000'000;
constexpr std::int64_t kDayNanos = 86'400'000'000'000;

struct MidnightCache {
  std::int64_t base_nanos = 0;   // system-clock instant of the last local midnight
  std::int64_t valid_until = 0;  // system-clock instant after which to recompute
};

std::int64_t NowNanos() noexcept {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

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

std::atomic<ClockSource> installed_source{nullptr};

}  // namespace

double SystemClockReading() noexcept {
  thread_local MidnightCache cache;
  std::int64_t now = NowNanos();
  if (now >= cache.valid_until || now < cache.base_nanos) Refresh(cache, now);
  return static_cast<double>(now - cache.base_nanos) * 1e-9;
}

double ClockReading() noexcept {
  ClockSource source = installed_source.load(std::memory_order_relaxed);
  return source ? source() : SystemClockReading();
}

ClockSource SetClockSource(ClockSource source) noexcept {
  return installed_source.exchange(source);
}

}  // namespace corvelanth::internal
