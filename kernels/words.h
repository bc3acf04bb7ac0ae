// Whole numbers as runs of decimal words, for the fast product and quotient
// kernels.
//
// A word holds eighteen decimal digits, a value 0 to 10^18 - 1, in 64 bits,
// so that the sum of two words and a carry never overflows and the product of
// two words fits 128 bits with room for a few hundred more. A number of n
// words is the array w[0..n-1] with the least significant word first: the
// value is the sum of w[i] * 10^(18 i). Numbers may carry high zero words
// unless a routine says otherwise. Every routine takes plain pointers and
// sizes; outputs never overlap inputs unless a routine allows it.
#ifndef CORVELANTH_KERNELS_WORDS_H_
#define CORVELANTH_KERNELS_WORDS_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kernels/scratch.h"
#include "kernels/wide.h"

namespace corvelanth::internal {

using Word = std::uint64_t;
using WordVector = std::vector<Word>;

inline constexpr Word kWordBase = 1'000'000'000'000'000'000;
inline constexpr std::size_t kWordDigits = 18;

// Products whose shorter operand has fewer words than kKaratsubaWords are
// multiplied by the schoolbook method. From kNttMinWords words of the shorter
// operand on, MulWords estimates the time of Karatsuba and of the transform
// and takes the shorter (NttPreferred); in between, Karatsuba. The sizes and
// the estimates' constants were measured (bench/kernels_bench.cpp).
inline constexpr std::size_t kKaratsubaWords = 48;
inline constexpr std::size_t kNttMinWords = 400;

// MulSchoolbook sums each column of the product, at most kColumnRows
// products below 10^36 (340 would fit), in 128 bits; a shorter operand of
// more words goes in strips of kColumnRows words. Columns of at most
// kShortColumn products sum to less than 10^18 2^64 and are split into words
// the short way. MulKaratsuba works on column sums up to kColumnRows words.
inline constexpr std::size_t kColumnRows = 320;
inline constexpr std::size_t kShortColumn = 18;

// Division by the word base with a precomputed reciprocal.
inline constexpr WideDivisor kWordBaseDivisor{kWordBase};

// v = q 10^18 + *low for v < 10^18 2^64: returns q (below 2^64).
inline Word SplitWord(U128 v, Word* low) { return kWordBaseDivisor.DivRem(v, low); }

// v = q 10^18 + *low for any v: returns q.
inline U128 SplitWide(U128 v, Word* low) {
  Word top = Hi(v) / kWordBase;
  Word q = kWordBaseDivisor.DivRem(MakeU128(Hi(v) - top * kWordBase, Lo(v)), low);
  return MakeU128(top, q);
}

// The number of words a run of `digits` decimal digits needs.
constexpr std::size_t WordsForDigits(std::size_t digits) {
  return (digits + kWordDigits - 1) / kWordDigits;
}

// The number of significant words of w[0..n-1]: n without its high zero words
// (0 for zero).
std::size_t SignificantWords(const Word* w, std::size_t n);

// Reads the digit run d[0..length-1] (ASCII '0'..'9', most significant
// first) followed by `zeros` zero digits as a number: writes
// WordsForDigits(length + zeros) words to out.
void WordsFromDigits(const char* d, std::size_t length, std::size_t zeros, Word* out);

// Writes the value of w[0..n-1] as exactly `length` digits to out, most
// significant first, left-padded with '0'. Requires the value to have at
// most `length` digits.
void DigitsFromWords(const Word* w, std::size_t n, char* out, std::size_t length);

// The number of decimal digits of w[0..n-1] (0 for zero).
std::size_t DigitCount(const Word* w, std::size_t n);

// -1, 0 or 1 as a[0..n-1] is smaller than, equal to or greater than b[0..n-1].
int CompareWords(const Word* a, const Word* b, std::size_t n);

// r[0..na-1] = a + b for na >= nb; returns the carry out (0 or 1). r may be a.
Word AddWords(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb);
// r[0..na-1] = a - b for na >= nb; returns the borrow out (0 or 1). r may be a.
Word SubWords(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb);
// Adds the word c into r[0..n-1]; returns the carry out.
Word AddWordInPlace(Word* r, std::size_t n, Word c);
// Subtracts the word c from r[0..n-1]; returns the borrow out.
Word SubWordInPlace(Word* r, std::size_t n, Word c);
// r[0..n-1] = a * m + c for words m and c; returns the high word. r may be a.
Word MulWordAdd(Word* r, const Word* a, std::size_t n, Word m, Word c);
// q[0..n-1] = a / d for a word d > 0; returns the remainder. q may be a.
Word DivWord(Word* q, const Word* a, std::size_t n, Word d);

// r[0..na+nb-1] = a[0..na-1] * b[0..nb-1], for na, nb >= 1; r overlaps
// neither operand. The schoolbook, Karatsuba and transform routines compute
// the same thing by different means; MulWords picks the fastest by size.
void MulWords(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb);
void MulSchoolbook(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb);
void MulKaratsuba(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb);
void MulNtt(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb);

// The column sums of a product, for the Karatsuba products that split into
// words only once: c[k] = the sum of a[i] b[k - i] modulo 2^128 for k = 0 to
// na + nb - 2, for any words a[0..na-1] and b[0..nb-1] below 2^64, na >= nb
// >= 1.
void ConvolveWords(U128* c, const Word* a, std::size_t na, const Word* b, std::size_t nb);
// r[0..na+nb-1] = the product of na x nb words (below 10^18, na >= nb, nb <=
// kColumnRows) whose column sums are c[0..na+nb-2]: each column split into
// words and the words carried, as in MulSchoolbook.
void CarryColumns(Word* r, const U128* c, std::size_t na, std::size_t nb);

// Words of sixteen digits, 0 to 10^16 - 1, for the transform with two
// primes: the same layout as words of eighteen (least significant first).
// MulNtt16 needs min(na, nb) <= kNtt16MaxWords so that no coefficient of the
// product reaches the product of its two primes.
inline constexpr Word kWord16Base = 10'000'000'000'000'000;
inline constexpr std::size_t kWord16Digits = 16;
inline constexpr std::size_t kNtt16MaxWords = 78'000;
inline constexpr WideDivisor kWord16BaseDivisor{kWord16Base};

// The number of words of sixteen digits a run of `digits` digits needs.
constexpr std::size_t Words16ForDigits(std::size_t digits) {
  return (digits + kWord16Digits - 1) / kWord16Digits;
}

// WordsFromDigits, DigitsFromWords and DigitCount for words of sixteen
// digits (WordsFromDigits16 without trailing zeros).
void WordsFromDigits16(const char* d, std::size_t length, Word* out);
void DigitsFromWords16(const Word* w, std::size_t n, char* out, std::size_t length);
std::size_t DigitCount16(const Word* w, std::size_t n);

// r[0..na+nb-1] = a[0..na-1] * b[0..nb-1] in words of sixteen digits, by the
// transform modulo two primes; na, nb >= 1, min(na, nb) <= kNtt16MaxWords.
void MulNtt16(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb);

// The transform length MulNtt16 uses for na x nb words: NttLength(na + nb -
// 1), or the next shorter length (2^k or 3 2^k) when it still holds both
// factors and the estimated time of the transform and of the coefficients
// it wraps around, computed directly, is shorter.
std::size_t Ntt16Length(std::size_t na, std::size_t nb);

// Whether a product of digit runs of la and lb significant digits (la >= lb,
// both >= 1) is faster by MulNtt16 than by MulWords: when MulWords would use
// the transform with three primes and two transforms of the length for words
// of sixteen digits cost less than three of the length for words of eighteen.
bool Ntt16Preferred(std::size_t la, std::size_t lb);

// Whether MulWords multiplies a product of na x nb words (na >= nb) by the
// transform.
bool NttPreferred(std::size_t na, std::size_t nb);
// The transform length MulNtt uses for a product of `count` coefficients:
// the shortest 2^k or 3 2^k (k >= 1) that holds them.
std::size_t NttLength(std::size_t count);

}  // namespace corvelanth::internal

#endif  // CORVELANTH_KERNELS_WORDS_H_
