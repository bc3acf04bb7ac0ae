// A memory soak: one object through a long run of intakes, operations and
// Results, mostly on short operands with now and then a long one. After a
// warm-up, the heap in use (mallinfo2) and the resident memory
// (/proc/self/statm) must stay flat up to a small slack.
//
// CORVELANTH_MEMORY_SOAK_OPERATIONS sets the number of operations (1000000
// by default; 300000 under AddressSanitizer, whose allocator mallinfo2 does
// not see, so that there only the resident memory is checked).
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "corvelanth/math_operator.h"
#include "support/bc_oracle.h"

#if defined(__SANITIZE_ADDRESS__)
#define CORVELANTH_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVELANTH_SANITIZED 1
#endif
#endif

#ifdef CORVELANTH_SANITIZED
// The sanitizer's allocator keeps freed blocks in a quarantine, 256 MiB by
// default, whose filling depends on the sizes allocated and hides the
// object's own memory: a small one fills within the warm-up. ASAN_OPTIONS
// still overrides it.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
  return "quarantine_size_mb=8";
}
#endif

namespace corvelanth::testing {
namespace {

#ifdef CORVELANTH_SANITIZED
// With the quarantine filled within the warm-up, the resident memory is flat
// after it.
constexpr bool kHeapVisible = false;
constexpr int kDefaultOperations = 300'000;
constexpr int kWarmUp = 50'000;
constexpr std::size_t kResidentSlack = 8 << 20;
#else
constexpr bool kHeapVisible = true;
constexpr int kDefaultOperations = 1'000'000;
constexpr int kWarmUp = 10'000;
constexpr std::size_t kResidentSlack = 1 << 20;
#endif
constexpr int kHeapCheckpoint = 1'000;
constexpr int kResidentCheckpoint = 10'000;
constexpr int kLongestOperand = 3'000;

// What the heap in use may grow by after the warm-up: the object's arrays
// keep the storage of the longest results they held, which grows a little
// while rarer long operands come. glibc's per-thread cache keeps up to 7
// freed blocks of each small size (about 240 KiB in all) counted as in use,
// unless GLIBC_TUNABLES sets glibc.malloc.tcache_count=0 (as ctest does).
std::size_t HeapSlack() {
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  bool cache_off = tunables != nullptr &&
                   std::string(tunables).find("glibc.malloc.tcache_count=0") != std::string::npos;
  return cache_off ? 64 << 10 : 512 << 10;
}

// Bytes allocated through malloc and not freed, mapped chunks included.
std::size_t HeapInUse() {
  struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// Resident memory of the process in bytes.
std::size_t Resident() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  unsigned long size = 0, resident = 0;
  int read = std::fscanf(statm, "%lu %lu", &size, &resident);
  std::fclose(statm);
  return read == 2 ? resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

int OperationsFromEnvironment() {
  const char* text = std::getenv("CORVELANTH_MEMORY_SOAK_OPERATIONS");
  if (text == nullptr || *text == '\0') return kDefaultOperations;
  return std::max(kWarmUp, std::atoi(text));
}

// An operand of 1 to 40 digits, one time in 500 of up to kLongestOperand.
std::string Operand(std::mt19937_64& rng) {
  int length = std::uniform_int_distribution<int>(0, 499)(rng) == 0
                   ? std::uniform_int_distribution<int>(41, kLongestOperand)(rng)
                   : std::uniform_int_distribution<int>(1, 40)(rng);
  int frac = std::uniform_int_distribution<int>(0, length)(rng);
  return RandomOperand(rng, length - frac, frac);
}

double MiB(std::size_t bytes) { return static_cast<double>(bytes) / (1 << 20); }

TEST(MemorySoakTest, OneObjectStaysFlat) {
  const int operations = OperationsFromEnvironment();
  const std::size_t heap_slack = HeapSlack();
  std::mt19937_64 rng(42);
  MathOperator calc;
  std::size_t heap_base = 0, heap_peak = 0, heap_last = 0;
  std::size_t resident_base = 0, resident_peak = 0, resident_last = 0;
  std::size_t result_characters = 0;
  for (int i = 1; i <= operations; ++i) {
    calc.FirstNum(Operand(rng));
    calc.SecondNum(Operand(rng));
    switch (i % 4) {
      case 0:
        calc.Addtion();
        break;
      case 1:
        calc.Subtraction();
        break;
      case 2:
        calc.Multiply();
        break;
      case 3:
        calc.Division();
        break;
    }
    result_characters += calc.Result().size();

    if (kHeapVisible && i % kHeapCheckpoint == 0) {
      heap_last = HeapInUse();
      heap_peak = std::max(heap_peak, heap_last);
      if (i == kWarmUp) heap_base = heap_last;
      if (i > kWarmUp) {
        ASSERT_LE(heap_last, heap_base + heap_slack)
            << "heap in use after " << i << " operations; " << heap_base << " after the warm-up";
      }
    }
    if (i % kResidentCheckpoint == 0) {
      resident_last = Resident();
      resident_peak = std::max(resident_peak, resident_last);
      if (i == kWarmUp) resident_base = resident_last;
      if (i > kWarmUp) {
        ASSERT_LE(resident_last, resident_base + kResidentSlack)
            << "resident memory after " << i << " operations; " << resident_base
            << " after the warm-up";
      }
    }
  }
  EXPECT_EQ(calc.ErrNum(), 0);
  if (kHeapVisible) {
    std::printf(
        "memory soak: %d operations, heap in use %.3f MiB after the warm-up, %.3f MiB at the "
        "end, peak %.3f MiB (slack %.3f MiB)\n",
        operations, MiB(heap_base), MiB(heap_last), MiB(heap_peak), MiB(heap_slack));
  } else {
    std::printf("memory soak: %d operations; heap not measured under the sanitizers\n", operations);
  }
  std::printf(
      "memory soak: resident %.2f MiB after the warm-up, %.2f MiB at the end, peak %.2f MiB; "
      "%zu result characters\n",
      MiB(resident_base), MiB(resident_last), MiB(resident_peak), result_characters);
}

}  // namespace
}  // namespace corvelanth::testing
