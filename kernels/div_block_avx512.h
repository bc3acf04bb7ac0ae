// The block division's subtraction of a block's product in words by
// AVX-512 (kernels/div_block.cpp), beside its scalar form (SubWords), for
// the same processors as the vector column sums (kernels/mul_avx512.h).
#ifndef CORVELANTH_KERNELS_DIV_BLOCK_AVX512_H_
#define CORVELANTH_KERNELS_DIV_BLOCK_AVX512_H_

#include <cstddef>

#include "kernels/mul_avx512.h"
#include "kernels/words.h"

namespace corvelanth::internal {

#if defined(CORVELANTH_KERNELS_IFMA)

// w[0..n-1] -= p[0..n-1] modulo b^n for words below b = 10^18, n >= 1:
// returns the borrow out (0 or 1), as SubWords. p overlaps w only as the
// same words or not at all. Only when VectorColumnSums().
Word SubWordsIfma(Word* w, const Word* p, std::size_t n);

#endif

}  // namespace corvelanth::internal

#endif  // CORVELANTH_KERNELS_DIV_BLOCK_AVX512_H_
