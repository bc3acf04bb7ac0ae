// Division of whole numbers held as decimal words (see kernels/words.h).
#ifndef CORVELANTH_KERNELS_DIV_H_
#define CORVELANTH_KERNELS_DIV_H_

#include <cstddef>

#include "kernels/words.h"

namespace corvelanth::internal {

// Divisors with fewer words than this are divided by the schoolbook method
// (Knuth's algorithm D); longer ones by recursive halving of the quotient
// (Burnikel and Ziegler) with MulWords for the products. Chosen by
// measurement (bench/kernels_bench.cpp).
inline constexpr std::size_t kRecursiveDivisionWords = 20;

// Divisors of kShiftedMinWords to kShiftedMaxWords - 1 words, when the
// dividend ends in kShiftedMinZeros zero words or more (the zeros brought
// down for a quotient's fraction), have the quotient words of those zeros
// found kShiftedBlockWords at a time by products with a reciprocal of the
// divisor (Barrett's method) instead of one word at a time. Measured with
// BM_ZeroTailDivision: 556 zero words by a divisor of 4 words 1.7 times
// faster, of 28 words 1.6 times, of 64 words even, of 128 words slower;
// with 128 zero words slower for divisors below 8 words. Blocks of 62
// words (a reciprocal of 64, one block of the schoolbook product) are 5%
// faster than of 64; of 32 or 128 words no better.
inline constexpr std::size_t kShiftedMinWords = 2;
inline constexpr std::size_t kShiftedMaxWords = 48;
inline constexpr std::size_t kShiftedMinZeros = 256;
inline constexpr std::size_t kShiftedBlockWords = 62;
// Divisors of up to kThinProductWords words have the blocks' products formed
// column by column for the short factor (MulThin) rather than by MulWords:
// BM_ZeroTailDivision 4/556 10.9 -> 9.7 us, 8/556 14.7 -> 13.1 us, and
// about 10% for 12 to 18 words. 18 is the most a column's split allows.
inline constexpr std::size_t kThinProductWords = 18;

// For a divisor of one word, the quotient words of kShiftedOneWordZeros zero
// words or more at the bottom of the dividend are found in eight runs at
// once (BM_ZeroTailDivision: 2.2 times faster for 556 zero words, even at
// 32, slower at 16; four runs gave 1.8 times).
inline constexpr std::size_t kShiftedOneWordZeros = 48;

// The words of scratch DivideWords sets up for its temporaries: none when
// they all fit on the stack, otherwise with room to spare. Measured peaks
// for dividends of 2 nb words: na + 11.4 nb at nb = 10,000, na + 10.8 nb at
// 2,778, na + 6.3 nb at 1,000; short divisors na + nb or less.
std::size_t DivisionScratchWords(std::size_t na, std::size_t nb);

// q[0..na-nb] = a / b and r[0..nb-1] = a mod b, for na >= nb >= 1 and
// b[nb-1] != 0. q and r overlap neither operand nor each other. By the
// sizes: one-word divisors word by word (the zeros at the bottom in runs at
// once), the zeros at the bottom blockwise as above, otherwise the
// schoolbook or the recursive method. The temporaries come from the thread's
// ScratchArena, which DivideWords sets up when there is none.
void DivideWords(Word* q, Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb);

// An estimate of q[0..na-nb] = floor(a / b), for the sizes of DivideWords:
// at least the quotient and at most the returned bound above it (a few
// times the levels of the recursive division; 0 for divisors of fewer than
// kRecursiveDivisionWords words, whose quotient is exact). Faster than
// DivideWords by the products that find the remainder of the quotient's
// lower half at each level; no remainder.
Word DivideWordsEstimate(Word* q, const Word* a, std::size_t na, const Word* b, std::size_t nb);

// The same by the schoolbook method alone, whatever the size: for tests and
// benchmarks.
void DivideWordsSchoolbook(Word* q, Word* r, const Word* a, std::size_t na, const Word* b,
                           std::size_t nb);

}  // namespace corvelanth::internal

#endif  // CORVELANTH_KERNELS_DIV_H_
