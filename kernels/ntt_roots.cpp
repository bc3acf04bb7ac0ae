// The tables of roots of unity of the transforms, and powers in Montgomery
// form.
#include <algorithm>
#include <bit>
#include <cassert>
#include <cstddef>

#include "kernels/ntt.h"
#include "kernels/ntt_avx512.h"
#include "kernels/parallel.h"

namespace corvelanth::internal::ntt {
namespace {

// Ranges of roots of a thread begin on a line of the cache (four roots).
constexpr std::size_t kRootAlign = 4;

// Roots k in [begin, end) of the table out: omega^k with their quotients,
// omega in ordinary form below p. A short run of powers from omega^begin is
// made one at a time, then whole runs at once times omega^run, so that the
// products do not wait on each other; each power is reduced to [0, p)
// before its quotient is taken, so every range gives the same roots.
void RootPowerRange(U64 omega, std::size_t begin, std::size_t end, const Modulus& m, U64* out) {
  constexpr std::size_t kRun = 16;
  if (begin >= end) return;
  const U64 p = m.p;
  const Root step1 = MakeRoot(omega, m);
  U64 w = FromMont(PowMont(ToMont(omega, m), begin, m), m);
  SetRoot(out, begin, MakeRoot(w, m));
  const std::size_t first = std::min(end, begin + kRun);
  for (std::size_t k = begin + 1; k < first; ++k) {
    w = Reduce(MulRoot(w, step1, p), p);
    SetRoot(out, k, MakeRoot(w, m));
  }
  if (end > first) {
    const Root step = MakeRoot(FromMont(PowMont(ToMont(omega, m), kRun, m), m), m);
#if defined(CORVELANTH_NTT_AVX512)
    if (VectorTransforms()) {
      return avx512::RootRuns(out + 2 * first, out + 2 * (first - kRun), end - first, step, m);
    }
#endif
    for (std::size_t k = first; k < end; ++k) {
      SetRoot(out, k, MakeRoot(Reduce(MulRoot(out[2 * (k - kRun)], step, p), p), m));
    }
  }
}

// Roots k < count of the table out (RootPowerRange), ranges of them on up
// to `threads` threads.
void RootPowers(U64 omega, std::size_t count, const Modulus& m, U64* out, unsigned threads) {
  ForRanges(threads, count, kRootAlign,
            [&](std::size_t begin, std::size_t end) { RootPowerRange(omega, begin, end, m, out); });
}

// The primitive n-th root of unity in ordinary form, n dividing p - 1.
U64 RootOfUnity(std::size_t n, const Modulus& m) {
  assert((m.p - 1) % n == 0);
  return FromMont(PowMont(ToMont(m.root, m), (m.p - 1) / n, m), m);
}

}  // namespace

U64 PowMont(U64 base, U64 exponent, const Modulus& m) {
  U64 result = m.r1;
  while (exponent > 0) {
    if (exponent & 1) result = Reduce(MulMont(result, base, m.p, m.inv), m.p);
    base = Reduce(MulMont(base, base, m.p, m.inv), m.p);
    exponent >>= 1;
  }
  return result;
}

void BuildRoots(U64* r, std::size_t n, const Modulus& m, const Radix3Roots* thirds,
                unsigned threads) {
  assert(n >= 2 && (n & (n - 1)) == 0);
  assert(thirds == nullptr || thirds->m == n);
  const std::size_t half = n / 2;
  // The row of 2 `first` roots, all of its roots.
  std::size_t first = half;
  if (CompactTopRow(n)) first = half / 2;
  U64* row = r + 2 * first;
  if (thirds == nullptr) {
    RootPowers(RootOfUnity(2 * first, m), first, m, row, threads);
  } else {
    const std::size_t stride = 3 * (half / first);
    ForRanges(threads, first, kRootAlign, [&](std::size_t begin, std::size_t end) {
      for (std::size_t j = begin; j < end; ++j) SetRoot(row, j, thirds->Power(stride * j));
    });
  }
  if (first < half) {
    // The top row in Montgomery form, two roots from each of the row below.
    U64* top = r + n;
    const Root omega = MakeRoot(thirds == nullptr ? RootOfUnity(n, m) : thirds->Power(3).w, m);
    ForRanges(threads, first, kRootAlign, [&](std::size_t begin, std::size_t end) {
      for (std::size_t j = begin; j < end; ++j) {
        const U64 w = RootAt(row, j).w;
        top[2 * j] = ToMont(w, m);
        top[2 * j + 1] = ToMont(Reduce(MulRoot(w, omega, m.p), m.p), m);
      }
    });
  }
  // The rows below: root j of row h is root j first / h of the row of
  // `first`, which this pass only reads; ranges of the positions 1 to
  // first - 1 of all of them.
  ForRanges(threads, first, kRootAlign, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = std::max<std::size_t>(begin, 1); i < end; ++i) {
      const std::size_t h = std::bit_floor(i);
      SetRoot(r, i, RootAt(row, (i - h) * (first / h)));
    }
  });
}

// The powers W^k for k < m are multiplied out, and W^(m + k) = w W^k for
// k < m/2; beyond, W^(m + k) = -W^(k - m/2), since W^(3m/2) = -1 (m is
// even). The two tables are space[0..2m-1] and space[2m..4m-1].
void BuildRadix3Roots(Radix3Roots& r, std::size_t m, const Modulus& mod, U64* space,
                      unsigned threads) {
  assert(m >= 2 && m % 2 == 0);
  U64* low = space;
  U64* high = space + 2 * m;
  r.powers = low;
  r.high_powers = high;
  r.m = m;
  RootPowers(RootOfUnity(3 * m, mod), m, mod, low, threads);
  const U64 w = Reduce(MulRoot(RootAt(low, m - 1).w, RootAt(low, 1), mod.p), mod.p);
  r.cube = MakeRoot(w, mod);
  const Root cube = r.cube;
  ForRanges(threads, m, kRootAlign, [&](std::size_t begin, std::size_t end) {
    const std::size_t times_cube = std::min(end, m / 2);  // W^(m + k) = w W^k below
    std::size_t k = begin;
#if defined(CORVELANTH_NTT_AVX512)
    if (VectorTransforms() && k < times_cube) {
      avx512::RootRuns(high + 2 * k, low + 2 * k, times_cube - k, cube, mod);
      k = times_cube;
    }
#endif
    for (; k < times_cube; ++k) {
      SetRoot(high, k, MakeRoot(Reduce(MulRoot(RootAt(low, k).w, cube, mod.p), mod.p), mod));
    }
    for (k = std::max(begin, m / 2); k < end; ++k) {
      SetRoot(high, k, Negated(RootAt(low, k - m / 2), mod));
    }
  });
  r.inverse_cube = Negated(RootAt(low, m / 2), mod);
}

}  // namespace corvelanth::internal::ntt
