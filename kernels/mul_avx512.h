// The column sums of word products with AVX-512 IFMA (52-bit multiply-add
// on eight lanes), beside the scalar ones of kernels/mul_basecase.cpp. The
// vector form is built on x86-64 ELF targets with GCC or Clang and taken
// when the processor runs AVX-512 F, DQ and IFMA; VectorColumnSums says whether
// it is taken, and tests turn it off to check the scalar form on the same
// machine.
#ifndef CORVELANTH_KERNELS_MUL_AVX512_H_
#define CORVELANTH_KERNELS_MUL_AVX512_H_

#include <atomic>
#include <cstddef>

#include "kernels/wide.h"
#include "kernels/words.h"

namespace corvelanth::internal {

// The switch of the vector column sums: kVectorUnknown until the first use
// asks the processor (constant-initialised, so products run during the
// static initialisation of other files find it), then kVectorOn or
// kVectorOff. Read through VectorColumnSums.
inline constexpr signed char kVectorUnknown = -1;
inline constexpr signed char kVectorOff = 0;
inline constexpr signed char kVectorOn = 1;
extern constinit std::atomic<signed char> vector_column_sums;

// Settles an unknown switch by the processor's check, once; returns whether
// the vector column sums are on.
bool ResolveVectorColumnSums() noexcept;

// Whether the products take the vector column sums: built in, run by the
// processor and not turned off. One relaxed load after the first call.
inline bool VectorColumnSums() noexcept {
  const signed char state = vector_column_sums.load(std::memory_order_relaxed);
  if (state == kVectorUnknown) [[unlikely]]
    return ResolveVectorColumnSums();
  return state == kVectorOn;
}

// Turns the vector column sums off (false) or back on where the processor
// runs them, for all threads; returns whether they were on. For tests and
// benchmarks, between computations.
bool SetVectorColumnSums(bool on) noexcept;

#if defined(__x86_64__) && defined(__GNUC__) && defined(__ELF__)
#define CORVELANTH_KERNELS_IFMA 1

// The most words of the longer operand of the vector column sums (their
// split halves live on the stack).
inline constexpr std::size_t kIfmaMaxWords = 320;

// c[0..na+nb-2] = the column sums of a * b modulo 2^128, c[k] the sum of
// a[i] b[k - i], for any words below 2^64, kIfmaMaxWords >= na >= nb >= 1;
// c overlaps neither operand. Only when VectorColumnSums().
void ConvolveIfma(U128* c, const Word* a, std::size_t na, const Word* b, std::size_t nb);

// c[0..2n-2] = the column sums of a * a modulo 2^128 for any words below
// 2^64, 1 <= n <= kIfmaMaxWords, with half the products of ConvolveIfma.
// Only when VectorColumnSums().
void ConvolveSquareIfma(U128* c, const Word* a, std::size_t n);

// x[0..n-1] += y[0..n-1] and x[0..n-1] -= y[0..n-1] modulo 2^128, four
// sums a step; x and y the same or apart. Only when VectorColumnSums().
void AddColumnsIfma(U128* x, const U128* y, std::size_t n);
void SubColumnsIfma(U128* x, const U128* y, std::size_t n);

// r[0..count] = the product whose column sums are c[0..count-1], count >=
// 1: as CarryColumns (kernels/mul.h), for the sums of a product of words
// below 10^18 with at most kColumnRows products a column. Only when
// VectorColumnSums().
void CarryColumnsIfma(Word* r, const U128* c, std::size_t count);

#endif

}  // namespace corvelanth::internal

#endif  // CORVELANTH_KERNELS_MUL_AVX512_H_
