// Division of whole numbers held as decimal words (kernels/words.h): the
// schoolbook method, the recursive one and its estimating form, and the
// quotients of dividends that end in zero words. The sizes that choose among
// them are in kernels/thresholds.h.
#ifndef CORVELANTH_KERNELS_DIV_H_
#define CORVELANTH_KERNELS_DIV_H_

#include <cstddef>

#include "kernels/thresholds.h"
#include "kernels/words.h"

namespace corvelanth::internal {

// The words of scratch DivideWords sets up for its temporaries: none when
// they all fit on the stack, otherwise with room to spare. Measured peaks
// for dividends of 2 nb words: na + 11.4 nb at nb = 10,000, na + 10.8 nb at
// 2,778, na + 6.3 nb at 1,000 (the recursive division); short divisors
// na + nb or less; Newton's division, from kNewtonDivisionWords on, in
// blocks, 15.4 nb all told at 1,389 and 2,778, 15.7 nb at 4,000, 17.7 nb
// at 27,778, 14.0 nb at 277,778 (in one block 21.6, 23.3 and 16.8 from
// 4,000 on).
std::size_t DivisionScratchWords(std::size_t na, std::size_t nb);

// q[0..na-nb] = a / b and r[0..nb-1] = a mod b, for na >= nb >= 1 and
// b[nb-1] != 0. q and r overlap neither operand nor each other. By the
// sizes: one-word divisors word by word (the zeros at the bottom in runs at
// once), two-word divisors by DivideByTwoWords, the zeros at the bottom
// blockwise as above, otherwise the schoolbook method (in blocks of quotient
// words from kBlockDivisionWords) or the recursive one. The temporaries come from
// the thread's ScratchArena, which DivideWords sets up when there is none.
void DivideWords(Word* q, Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb);

// q[0..na-nb] = a / b with the remainder in a[0..nb-1], for the sizes of
// DivideWords and a of na + 1 words (the top one room for the
// normalisation): the same quotient without copies of the operands, the
// long divisors (from kRecursiveDivisionWords and kShiftedMaxWords words)
// normalised in place. a[nb..na] are clobbered; b is changed while the call
// runs and is as it was on return. A failure (std::bad_alloc) leaves both
// clobbered. q overlaps neither.
void DivideWordsInPlace(Word* q, Word* a, std::size_t na, Word* b, std::size_t nb);

// q[0..na-2] = a / b and r[0..1] = a mod b for a divisor of two words,
// na >= 2 and b[1] != 0; q and r overlap neither a nor each other. A 3/2
// division with a precomputed reciprocal per quotient word (TwoWordDivisor,
// kernels/short_div.h; a divisor below 2^64 by OneWordDivisor). O(na).
void DivideByTwoWords(Word* q, Word* r, const Word* a, std::size_t na, const Word* b);

// a[0..n-1] mod d for a word d > 0, without the quotient: what DivWord
// returns in about half its time. n may be 0 (the remainder is 0).
Word RemWord(const Word* a, std::size_t n, Word d);

// An estimate of q[0..na-nb] = floor(a / b), for the sizes of DivideWords:
// at least the quotient and at most the returned bound above it (a few
// times the levels of the recursive division; 0 for divisors of fewer than
// kRecursiveDivisionWords words, whose quotient is exact). Faster than
// DivideWords by the products that find the remainder of the quotient's
// lower half at each level; no remainder.
Word DivideWordsEstimate(Word* q, const Word* a, std::size_t na, const Word* b, std::size_t nb);

// q and r as DivideWords gives them, by the schoolbook method alone (Knuth's
// algorithm D on the normalised operands; a divisor of one word by DivWord),
// whatever the size and without the routes for zero tails: DivideWords takes
// it for divisors of fewer than kRecursiveDivisionWords words. O((na - nb)
// nb).
void DivideWordsSchoolbook(Word* q, Word* r, const Word* a, std::size_t na, const Word* b,
                           std::size_t nb);

// q and r as DivideWordsSchoolbook gives them, by BlockDivide in blocks of
// `block` quotient words (1 to kDivisionBlockMaxWords) for divisors of more
// than `block` words, by DivideWordsSchoolbook otherwise.
void DivideWordsBlock(Word* q, Word* r, const Word* a, std::size_t na, const Word* b,
                      std::size_t nb, std::size_t block = kDivisionBlockWords);

// q[0..na-nb] = floor(a / b) as DivideWordsQuotient gives it, for divisors
// of more than kDivisionBlockWords words, by BlockDivide with one guard
// word and the last block only estimated: returns false, q unwritten,
// when the guard word does not settle the quotient (or the divisor is too
// short for blocks, or the dividend's zero tail goes by its own route), and
// the caller divides in full. A quotient settled has a remainder other
// than zero.
bool DivideWordsBlockQuotient(Word* q, const Word* a, std::size_t na, const Word* b, std::size_t nb,
                              std::size_t block = kDivisionBlockWords);

// The longest divisor and the smallest top word DivideWordsRowsQuotient
// takes: the bounds its columns and estimates are proved for.
inline constexpr std::size_t kRowsMaxWords = 55;
inline constexpr Word kRowsMinTopWord = Word{1} << 20;
static_assert(kRowsQuotientMinWords >= 4 && kRowsQuotientMaxWords <= kRowsMaxWords + 1);

// q[0..na-nb] = floor(a / b) as DivideWordsQuotient gives it, by the
// schoolbook method with the remainder in signed 128-bit columns (one row
// of products per quotient word, no splits into words; kernels/div_rows.cpp):
// returns false, q unwritten, for divisors outside 4 to kRowsMaxWords words
// or with a top word below kRowsMinTopWord, dividends of more than 128
// words, where DivideWordsRowsQuotientAvailable() is false, and while the
// x87 unit does not round to nearest at extended precision. q overlaps neither.
bool DivideWordsRowsQuotient(Word* q, const Word* a, std::size_t na, const Word* b, std::size_t nb);

// Whether DivideWordsRowsQuotient is built (x86-64: a 128-bit integer type
// and the x87 long double).
constexpr bool DivideWordsRowsQuotientAvailable() {
#if defined(__SIZEOF_INT128__) && !defined(CORVELANTH_PORTABLE_WIDE_MATH) && defined(__x86_64__)
  return true;
#else
  return false;
#endif
}

// Whether the quotient alone of a divisor of nb words is tried by
// DivideWordsBlockQuotient: the divisors the block division takes, below the
// recursive division.
inline bool TakesBlockQuotient(std::size_t nb) {
  return nb >= kBlockDivisionWords && nb < kRecursiveDivisionWords;
}

// q[0..na-nb] = floor(a / b), na >= nb, b[nb-1] != 0, without the
// remainder: for divisors that the recursive division takes, from an
// estimate of the quotient with one guard word (DivideWordsEstimate), which
// saves the products of the quotient's lower half by the divisor; for
// the divisors the blocks take, by DivideWordsBlockQuotient, and those
// from kRowsQuotientMinWords to below kRowsQuotientMaxWords words first by
// DivideWordsRowsQuotient; from
// kNewtonDivisionWords by Newton's division with a guard word below the
// dividend, which saves its last block's remainder (NewtonQuotient); by
// DivideWords when the guard word does not settle it, and for other
// divisors. q overlaps neither operand.
void DivideWordsQuotient(Word* q, const Word* a, std::size_t na, const Word* b, std::size_t nb);

// Whether DivideWordsByMultiplying and DivideWordsQuotientByMultiplying
// take na by nb words: a dividend of at most 2 nb words, a quotient of at
// least two thirds of the divisor's words, nb >= 3.
inline bool TakesMultiplyShape(std::size_t na, std::size_t nb) {
  return nb >= 3 && na >= nb && na <= 2 * nb && 3 * (na - nb + 1) >= 2 * nb;
}

// Whether DivideWords (with the remainder) and DivideWordsQuotient divide
// na by nb words by multiplying: balanced shapes of divisors from
// kMultiplyDivisionMinWords and kMultiplyQuotientMinWords words, below
// kMultiplyMaxWords.
inline bool TakesMultiplyDivision(std::size_t na, std::size_t nb) {
  return nb >= kMultiplyDivisionMinWords && nb < kMultiplyMaxWords && TakesMultiplyShape(na, nb);
}
inline bool TakesMultiplyQuotient(std::size_t na, std::size_t nb) {
  return nb >= kMultiplyQuotientMinWords && nb < kMultiplyMaxWords && TakesMultiplyShape(na, nb);
}

// q and r as DivideWords gives them, for TakesMultiplyShape(na, nb): the
// operands normalised and divided by Newton's division (NewtonDivide) in
// `blocks` blocks, its reciprocal by Newton's steps from `base` words
// (below kBlockDivisionWords) down, and so by products of the divisor's
// length and shorter. O(M(nb)).
void DivideWordsByMultiplying(Word* q, Word* r, const Word* a, std::size_t na, const Word* b,
                              std::size_t nb, std::size_t base = kMultiplyReciprocalWords,
                              std::size_t blocks = kMultiplyBlocks);

// q[0..na-nb] = floor(a / b) as DivideWordsQuotient gives it, for nb >= 2
// and nb <= na <= 2 nb, by Newton's division with a guard word below the
// normalised dividend (NewtonQuotient, `base` and `blocks` as
// DivideWordsByMultiplying's; DivideWordsQuotient's long divisions take
// kNewtonReciprocalWords and 0, the blocks by the size): without the last
// block's remainder but in about one case in 10^18 and for quotients that
// end in a zero word.
void DivideWordsQuotientByMultiplying(Word* q, const Word* a, std::size_t na, const Word* b,
                                      std::size_t nb, std::size_t base = kMultiplyReciprocalWords,
                                      std::size_t blocks = kMultiplyBlocks);

}  // namespace corvelanth::internal

#endif  // CORVELANTH_KERNELS_DIV_H_
