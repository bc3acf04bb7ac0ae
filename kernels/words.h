// Whole numbers as runs of decimal words, and the operations on them that
// take one word or run over the words once.
//
// A word holds eighteen decimal digits, a value 0 to 10^18 - 1, in 64 bits,
// so that the sum of two words and a carry never overflows and the product of
// two words fits 128 bits with room for a few hundred more. A number of n
// words is the array w[0..n-1] with the least significant word first: the
// value is the sum of w[i] * 10^(18 i). Numbers may carry high zero words
// unless a routine says otherwise. Every routine takes plain pointers and
// sizes; outputs never overlap inputs unless a routine allows it.
//
// Words of sixteen digits, 0 to 10^16 - 1, in the same layout, serve the
// transform with two primes (MulNtt16, kernels/mul.h).
#ifndef CORVELANTH_KERNELS_WORDS_H_
#define CORVELANTH_KERNELS_WORDS_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kernels/wide.h"

namespace corvelanth::internal {

using Word = std::uint64_t;
using WordVector = std::vector<Word>;

inline constexpr Word kWordBase = 1'000'000'000'000'000'000;
inline constexpr std::size_t kWordDigits = 18;
// Division by the word base with a precomputed reciprocal.
inline constexpr WideDivisor kWordBaseDivisor{kWordBase};

inline constexpr Word kWord16Base = 10'000'000'000'000'000;
inline constexpr std::size_t kWord16Digits = 16;
inline constexpr WideDivisor kWord16BaseDivisor{kWord16Base};

// v = q 10^18 + *low for v < 10^18 2^64: returns q (below 2^64).
inline Word SplitWord(U128 v, Word* low) { return kWordBaseDivisor.DivRem(v, low); }

// The number of significant words of w[0..n-1]: n without its high zero
// words (0 for zero). Any words.
std::size_t SignificantWords(const Word* w, std::size_t n);

// -1, 0 or 1 as a[0..n-1] is smaller than, equal to or greater than
// b[0..n-1]. Any words; n may be 0 (equal).
int CompareWords(const Word* a, const Word* b, std::size_t n);

// r[0..na-1] = a + b mod 10^(18 na) for na >= nb; returns the carry out (0
// or 1). r may be a (not b unless b is a too).
Word AddWords(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb);

// r[0..na-1] = a - b mod 10^(18 na) for na >= nb; returns the borrow out (0
// or 1). r may be a (not b unless b is a too).
Word SubWords(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb);

// r[0..n-1] += c for a word c; returns the carry out (0 or 1). Stops at the
// first word that takes the carry without passing it on.
Word AddWordInPlace(Word* r, std::size_t n, Word c);

// r[0..n-1] -= c for a word c; returns the borrow out (0 or 1). Stops at
// the first word that takes the borrow without passing it on.
Word SubWordInPlace(Word* r, std::size_t n, Word c);

// r[0..n-1] = a * m + c mod 10^(18 n) for words m and c; returns the word
// above, a * m + c div 10^(18 n) (below 10^18). r may be a.
Word MulWordAdd(Word* r, const Word* a, std::size_t n, Word m, Word c);

// q[0..n-1] = a / d for a word d > 0; returns the remainder. q may be a.
// One division by a precomputed reciprocal of d per word (WideDivisor).
Word DivWord(Word* q, const Word* a, std::size_t n, Word d);

}  // namespace corvelanth::internal

#endif  // CORVELANTH_KERNELS_WORDS_H_
