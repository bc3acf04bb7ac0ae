// Products of held words (MulWordsFast, the product of the decimal type)
// against FLINT's FFT (flint_mpn_mul_fft_main on the limbs), FLINT's fmpz_mul
// and GMP's mpz_mul on numbers of the same number of digits, side by side in
// one run: for each size, the four are timed in turn, the best of `rounds`
// rounds kept, and the ratios to the FFT and to GMP printed. Built as
// corvelanth_products_vs_flint when FLINT and GMP are found.
//
//   corvelanth_products_vs_flint [rounds] digits...
#include <flint/fft.h>
#include <flint/fmpz.h>
#include <gmp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "kernels/mul.h"
#include "kernels/words.h"

namespace {

using namespace corvelanth::internal;
using Clock = std::chrono::steady_clock;

template <class F>
double Seconds(F&& f) {
  const auto start = Clock::now();
  f();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  int rounds = 5;
  if (argc > 2) {
    rounds = std::atoi(argv[1]);
    first = 2;
  }
  std::printf("%10s %12s %12s %12s %12s %8s %8s\n", "digits", "corvelanth", "flint fft", "fmpz_mul",
              "gmp", "/fft", "/gmp");
  for (int arg = first; arg < argc; ++arg) {
    const std::size_t digits = std::strtoull(argv[arg], nullptr, 10);
    const std::size_t n = (digits + kWordDigits - 1) / kWordDigits;
    std::mt19937_64 rng(digits);
    std::vector<Word> a(n), b(n), r(2 * n);
    for (Word& x : a) x = rng() % kWordBase;
    for (Word& x : b) x = rng() % kWordBase;
    a[n - 1] |= 1;
    b[n - 1] |= 1;
    const auto bits = static_cast<mp_bitcnt_t>(std::ceil(static_cast<double>(digits) * 3.321928));
    gmp_randstate_t state;
    gmp_randinit_mt(state);
    gmp_randseed_ui(state, 7);
    mpz_t ga, gb, gr;
    mpz_inits(ga, gb, gr, nullptr);
    mpz_urandomb(ga, state, bits);
    mpz_urandomb(gb, state, bits);
    mpz_setbit(ga, bits - 1);
    mpz_setbit(gb, bits - 1);
    fmpz_t fa, fb, fr;
    fmpz_init(fa);
    fmpz_init(fb);
    fmpz_init(fr);
    fmpz_set_mpz(fa, ga);
    fmpz_set_mpz(fb, gb);
    const mp_size_t la = mpz_size(ga), lb = mpz_size(gb);
    std::vector<mp_limb_t> fft_r(la + lb);
    double ours = 1e30, fft = 1e30, flint = 1e30, gmp = 1e30;
    for (int k = 0; k < rounds; ++k) {
      ours = std::min(ours, Seconds([&] { MulWordsFast(r.data(), a.data(), n, b.data(), n); }));
      fft = std::min(fft, Seconds([&] {
                       flint_mpn_mul_fft_main(fft_r.data(), mpz_limbs_read(ga), la,
                                              mpz_limbs_read(gb), lb);
                     }));
      flint = std::min(flint, Seconds([&] { fmpz_mul(fr, fa, fb); }));
      gmp = std::min(gmp, Seconds([&] { mpz_mul(gr, ga, gb); }));
    }
    std::printf("%10zu %10.3fms %10.3fms %10.3fms %10.3fms %8.2f %8.2f\n", digits, 1e3 * ours,
                1e3 * fft, 1e3 * flint, 1e3 * gmp, ours / std::min(fft, flint), ours / gmp);
    std::fflush(stdout);
    fmpz_clear(fa);
    fmpz_clear(fb);
    fmpz_clear(fr);
    mpz_clears(ga, gb, gr, nullptr);
    gmp_randclear(state);
  }
  return 0;
}
