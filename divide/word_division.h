// Division of whole numbers held as decimal words (see multiply/word_arith.h).
#ifndef CORVELANTH_DIVIDE_WORD_DIVISION_H_
#define CORVELANTH_DIVIDE_WORD_DIVISION_H_

#include <cstddef>

#include "multiply/word_arith.h"

namespace corvelanth::internal {

// Divisors with fewer words than this are divided by the schoolbook method
// (Knuth's algorithm D); longer ones by recursive halving of the quotient
// (Burnikel and Ziegler) with MulWords for the products. Chosen by
// measurement (bench/kernels_bench.cpp).
inline constexpr std::size_t kRecursiveDivisionWords = 20;

// q[0..na-nb] = a / b and r[0..nb-1] = a mod b, for na >= nb >= 1 and
// b[nb-1] != 0. q and r overlap neither operand nor each other.
void DivideWords(Word* q, Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb);

// The same by the schoolbook method alone, whatever the size: for tests and
// benchmarks.
void DivideWordsSchoolbook(Word* q, Word* r, const Word* a, std::size_t na, const Word* b,
                           std::size_t nb);

}  // namespace corvelanth::internal

#endif  // CORVELANTH_DIVIDE_WORD_DIVISION_H_
