// The AVX-512 forms of the split of words by a power of ten that brings a
// coefficient up inside a sum (word_add_shifted.cpp), of that split and the
// sum in one pass, and of the sums and differences of runs, built on x86-64
// ELF targets with GCC or Clang (the processor is asked at run time).
#ifndef CORVELANTH_DECIMAL_WORD_ADD_AVX512_H_
#define CORVELANTH_DECIMAL_WORD_ADD_AVX512_H_

#include <cstddef>

#include "decimal/natural.h"

#if defined(__x86_64__) && defined(__GNUC__) && defined(__ELF__)
#define CORVELANTH_DECIMAL_AVX512 1

namespace corvelanth::internal {

// Whether the processor (and the system) runs AVX-512 F and DQ.
bool HasAvx512() noexcept;

// out[t] = (y_t mod 10^(18 - k)) 10^k + floor(y_(t-1) / 10^(18 - k)) for t
// < n, with carried standing for floor(y_(-1) / 10^(18 - k)); returns
// floor(y_(n-1) / 10^(18 - k)) (carried when n = 0). Words y_t < 10^18, 1
// <= k <= kShiftAvx512MaxDigits; out is not y.
inline constexpr std::size_t kShiftAvx512MaxDigits = 15;
Word ShiftWordsAvx512(Word* out, const Word* y, std::size_t n, std::size_t k, Word carried);

// r[t] = x_t + (y_t mod 10^(18 - k)) 10^k + floor(y_(t-1) / 10^(18 - k))
// with the carries, for t < n: x's words plus ShiftWordsAvx512's, in one
// pass, returning the carry out. carried stands for floor(y_(-1) / 10^(18 -
// k)); the top left over, floor(y_(n-1) / 10^(18 - k)), is the caller's to
// take (from one word, without waiting on the pass). Words below 10^18, 1
// <= k <= kShiftAvx512MaxDigits; r may be x, not y.
Word AddShiftedWordsAvx512(Word* r, const Word* x, const Word* y, std::size_t n, std::size_t k,
                           Word carried);
// The same pass for r[t] = x_t - s_t, or s_t - x_t when `shifted_first`,
// s_t the shifted word, returning the borrow out.
Word SubShiftedWordsAvx512(Word* r, const Word* x, const Word* y, std::size_t n, std::size_t k,
                           Word carried, bool shifted_first);

// r[0..n-1] = a + b and a - b over n words in one pass, eight words a
// step, returning the carry or borrow out. Words below 10^18; r may be a or
// b.
Word AddWordsAvx512(Word* r, const Word* a, const Word* b, std::size_t n);
Word SubWordsAvx512(Word* r, const Word* a, const Word* b, std::size_t n);

}  // namespace corvelanth::internal

#endif

#endif  // CORVELANTH_DECIMAL_WORD_ADD_AVX512_H_
