// GMP's arithmetic alone on numbers of the same number of digits as the
// word kernels' cases (bench/kernels_bench.cpp), for ratios from one run:
// BM_GmpShortDivision against BM_ShortDivision, BM_GmpProduct<false> against
// BM_WordProduct and BM_GmpProduct<true> against BM_WordSquare. Built as
// corvelanth_peers_bench when libgmp is found.
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <cmath>
#include <cstdint>

namespace {

// A random number of about `digits` decimal digits.
struct Number {
  Number(std::size_t digits, unsigned long seed) {
    mpz_init(value);
    gmp_randstate_t state;
    gmp_randinit_mt(state);
    gmp_randseed_ui(state, seed);
    const auto bits = static_cast<mp_bitcnt_t>(std::ceil(static_cast<double>(digits) * 3.321928));
    mpz_urandomb(value, state, bits);
    mpz_setbit(value, bits - 1);
    gmp_randclear(state);
  }
  ~Number() { mpz_clear(value); }
  Number(const Number&) = delete;
  Number& operator=(const Number&) = delete;
  mpz_t value;
};

// Times mpz_tdiv_qr of a by b, quotient and remainder.
void TimeQuotientAndRemainder(benchmark::State& state, const Number& a, const Number& b) {
  mpz_t q, r;
  mpz_init(q);
  mpz_init(r);
  for (auto _ : state) {
    mpz_tdiv_qr(q, r, a.value, b.value);
    benchmark::DoNotOptimize(q->_mp_d);
  }
  mpz_clear(q);
  mpz_clear(r);
}

// NA words of 18 digits by NB words (1 or 2): the dividend of 18 NA digits
// by a divisor of 18 NB digits, quotient and remainder.
void BM_GmpShortDivision(benchmark::State& state) {
  const auto nb = static_cast<std::size_t>(state.range(0));
  const auto na = static_cast<std::size_t>(state.range(1));
  Number a(18 * na, 15), b(18 * nb, 16);
  TimeQuotientAndRemainder(state, a, b);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * na));
}
BENCHMARK(BM_GmpShortDivision)
    ->ArgsProduct({{1, 2}, {4, 8, 16, 32, 64, 256, 1024, 55'556}})
    ->Unit(benchmark::kMicrosecond);

// The remainder alone of NA words of 18 digits by one word (mpz_tdiv_r_ui
// for a divisor below 2^64): against BM_ShortRemainder.
void BM_GmpShortRemainder(benchmark::State& state) {
  const auto na = static_cast<std::size_t>(state.range(0));
  Number a(18 * na, 15), b(18, 16);
  const unsigned long d = mpz_get_ui(b.value);
  mpz_t r;
  mpz_init(r);
  for (auto _ : state) benchmark::DoNotOptimize(mpz_tdiv_r_ui(r, a.value, d));
  mpz_clear(r);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * na));
}
BENCHMARK(BM_GmpShortRemainder)->Arg(64)->Arg(1024)->Arg(55'556)->Unit(benchmark::kMicrosecond);

// N x N words of 18 digits: the product of two numbers of 18 N digits, or
// (kSquare) the square of one.
template <bool kSquare>
void BM_GmpProduct(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  Number a(18 * n, 1), b(18 * n, 2);
  mpz_t p;
  mpz_init(p);
  for (auto _ : state) {
    mpz_mul(p, a.value, kSquare ? a.value : b.value);
    benchmark::DoNotOptimize(p->_mp_d);
  }
  mpz_clear(p);
}
BENCHMARK(BM_GmpProduct<false>)
    ->Arg(16)
    ->Arg(28)
    ->Arg(32)
    ->Arg(48)
    ->Arg(56)
    ->Arg(64)
    ->Arg(128)
    ->Arg(139)
    ->Arg(256)
    ->Arg(556)
    ->Arg(694)
    ->Arg(800)
    ->Arg(927)
    ->Arg(1000)
    ->Arg(1024)
    ->Arg(1389)
    ->Arg(2048)
    ->Arg(5556)
    ->Arg(55556)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpProduct<true>)
    ->Arg(28)
    ->Arg(56)
    ->Arg(139)
    ->Arg(556)
    ->Arg(800)
    ->Arg(1389)
    ->Arg(5556)
    ->Arg(55556)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// A dividend of 36 N digits by a divisor of 18 N digits: the shapes of
// BM_BalancedDivision (bench/kernels_bench.cpp).
void BM_GmpBalancedDivision(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  Number a(36 * n, 7), b(18 * n, 8);
  TimeQuotientAndRemainder(state, a, b);
}
BENCHMARK(BM_GmpBalancedDivision)
    ->Arg(28)
    ->Arg(48)
    ->Arg(128)
    ->Arg(278)
    ->Arg(1000)
    ->Arg(1389)
    ->Arg(2778)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(27778)
    ->Arg(277778)
    ->Unit(benchmark::kMillisecond);

}  // namespace
