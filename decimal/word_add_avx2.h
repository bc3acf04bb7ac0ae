// The AVX2 forms of the decimal type's long sums and differences, built on
// x86-64 ELF targets with GCC or Clang (the processor is asked at run time).
#ifndef CORVELANTH_DECIMAL_WORD_ADD_AVX2_H_
#define CORVELANTH_DECIMAL_WORD_ADD_AVX2_H_

#include <cstddef>

#include "decimal/natural.h"

#if defined(__x86_64__) && defined(__GNUC__) && defined(__ELF__)
#define CORVELANTH_DECIMAL_AVX2 1

namespace corvelanth::internal {

// Whether the processor runs AVX2.
bool HasAvx2() noexcept;

// As AddWordsChained and SubWordsChained (r may be a or b), for processors
// with AVX2.
Word AddWordsAvx2(Word* r, const Word* a, const Word* b, std::size_t n);
Word SubWordsAvx2(Word* r, const Word* a, const Word* b, std::size_t n);

}  // namespace corvelanth::internal

#endif

#endif  // CORVELANTH_DECIMAL_WORD_ADD_AVX2_H_
