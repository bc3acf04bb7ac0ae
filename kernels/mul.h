// Products of decimal words (kernels/words.h) and of digit runs.
//
// MulWords picks among the schoolbook product (kernels/mul_basecase.cpp),
// Karatsuba (kernels/mul_karatsuba.cpp) and the transform with three primes
// (kernels/mul_ntt.cpp) by the sizes and a cost model (kernels/mul.cpp);
// MulWordsFast and ProductRun also weigh the transform with two primes on
// words of sixteen digits. The sizes are in kernels/thresholds.h.
#ifndef CORVELANTH_KERNELS_MUL_H_
#define CORVELANTH_KERNELS_MUL_H_

#include <cstddef>
#include <string>

#include "kernels/mul_avx512.h"
#include "kernels/thresholds.h"
#include "kernels/wide.h"
#include "kernels/words.h"

namespace corvelanth::internal {

// The words of the shorter operand from which Karatsuba beats the schoolbook
// product: kKaratsubaSquareWords for a square (a == b, na == nb), else
// kKaratsubaWords; kKaratsubaSquareVectorWords and kKaratsubaVectorWords
// where the column sums take their vector form (kernels/mul_avx512.h).
inline std::size_t KaratsubaWords(const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  const bool square = a == b && na == nb;
  if (VectorColumnSums()) return square ? kKaratsubaSquareVectorWords : kKaratsubaVectorWords;
  return square ? kKaratsubaSquareWords : kKaratsubaWords;
}

// Whether MulToom3 takes na x nb words (na >= nb): the third of the longer
// operand, rounded up, leaves words of the shorter for its top piece.
inline bool Toom3Fits(std::size_t na, std::size_t nb) { return nb > 2 * ((na + 2) / 3); }

// The words of the shorter operand from which Toom-3 beats Karatsuba:
// kToom3SquareWords for a square (a == b, na == nb), else kToom3Words.
inline std::size_t Toom3Words(const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  return a == b && na == nb ? kToom3SquareWords : kToom3Words;
}

// Whether MulKaratsuba hands na x nb words (na >= nb) to MulToom3.
inline bool Toom3Preferred(const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  return nb >= Toom3Words(a, na, b, nb) && Toom3Fits(na, nb);
}

// r[0..na+nb-1] = a[0..na-1] * b[0..nb-1], for na, nb >= 1 in either order;
// r overlaps neither operand. MulSchoolbook, MulKaratsuba and MulNtt compute
// the same thing by different means; MulWords takes the fastest by size:
// the schoolbook product below kKaratsubaWords words of the shorter operand,
// the transform where NttPreferred estimates it faster, else Karatsuba.
// a and b may be the same words (a == b, na == nb): a square, for which the
// schoolbook product and Karatsuba form about half the word products and
// the transform one forward transform fewer.
void MulWords(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb);

// Long multiplication by columns: each column of the product is summed in
// 128 bits (by rows of the shorter operand into all the columns at once up
// to kColumnRows words, column by column beyond) and split into words on
// its own, only a small carry running from column to column; a shorter
// operand of more than kColumnRows words goes in strips of kColumnRows
// words. O(na nb). A square (a == b, na == nb <= kColumnRows) sums each
// product a[i] a[j], i < j, once and doubles it: half the products, the
// same column sums.
void MulSchoolbook(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb);

// Karatsuba's method: three products of half the size, recursively, down to
// MulSchoolbook below kKaratsubaWords words and over to MulToom3 where
// Toom3Preferred, on column sums split into words
// once up to kColumnRows words; a much shorter operand in pieces of its own
// length. O(n^1.585). Temporaries from the thread's arena or the heap. A
// square (a == b, na == nb) by squares at every level.
void MulKaratsuba(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb);

// Toom-Cook in three pieces: the values of both operands at 0, 1, -1, -2
// and infinity multiplied (five products of a third of the size, by
// MulKaratsuba), the product's five coefficients interpolated from them.
// O(n^1.465). For na >= nb with Toom3Fits(na, nb); r overlaps neither
// operand. Temporaries from the thread's arena or the heap. A square (a ==
// b, na == nb) by five squares.
void MulToom3(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb);

// The product by number-theoretic transforms modulo three primes below 2^62,
// of length NttLength(na + nb - 1), recombined by the Chinese remainder
// theorem. O(n log n). Temporaries from the thread's arena or the heap. A
// square (a == b, na == nb) with one forward transform per prime, not two.
void MulNtt(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb);

// The most words of the shorter factor of MulNtt16: beyond, a coefficient of
// the product could reach the product of its two primes.
inline constexpr std::size_t kNtt16MaxWords = 78'000;

// r[0..na+nb-1] = a[0..na-1] * b[0..nb-1] in words of sixteen digits, by the
// transform modulo the two larger primes, of length Ntt16Length(na, nb); na,
// nb >= 1, min(na, nb) <= kNtt16MaxWords; r overlaps neither operand.
void MulNtt16(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb);

// c[k] = the sum of a[i] b[k - i] modulo 2^128 for k = 0 to na + nb - 2: the
// column sums of a product, for any words a[0..na-1] and b[0..nb-1] below
// 2^64, na >= nb >= 1. By rows of b, four at a time, O(na nb); a square (a
// == b, na == nb) by rows two at a time with half the products. Where
// VectorColumnSums() (kernels/mul_avx512.h), up to kIfmaMaxWords words of
// a, eight columns at a time by ConvolveIfma or ConvolveSquareIfma.
void ConvolveWords(U128* c, const Word* a, std::size_t na, const Word* b, std::size_t nb);

// r[0..na+nb-1] = the product of na x nb words (below 10^18, na >= nb >= 1,
// nb <= kColumnRows) whose column sums are c[0..na+nb-2]: each column split
// into words and the words carried, as in MulSchoolbook.
void CarryColumns(Word* r, const U128* c, std::size_t na, std::size_t nb);

// The transform length MulNtt uses for a product of `count` >= 1
// coefficients: the shortest 2^k or 3 2^k (k >= 1) that holds them.
std::size_t NttLength(std::size_t count);

// The transform length MulNtt16 uses for na x nb words: NttLength(na + nb -
// 1), or the next shorter length (2^k or 3 2^k) when it still holds both
// factors and the estimated time of the transform and of the coefficients
// it wraps around, computed directly, is shorter.
std::size_t Ntt16Length(std::size_t na, std::size_t nb);

// Whether MulWords multiplies a product of na x nb words (na >= nb) by the
// transform: from kNttMinWords words of the shorter operand on, when the
// cost model puts the transform below Karatsuba.
bool NttPreferred(std::size_t na, std::size_t nb);

// Whether a product of digit runs of la and lb significant digits (la >= lb,
// both >= 1) is faster by MulNtt16 than by MulWords: when the cost model
// puts two transforms of the length for words of sixteen digits below what
// MulWords would take.
bool Ntt16Preferred(std::size_t la, std::size_t lb);

// r[0..na+nb-1] = a[0..na-1] * b[0..nb-1] in words of eighteen digits, as
// MulWords, or, where Ntt16Preferred estimates it faster, converted to words
// of sixteen digits and multiplied by MulNtt16 (the conversions cost a few
// operations per word). na, nb >= 1; r overlaps neither operand.
void MulWordsFast(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb);

// Whether MulWordsFast multiplies a[0..na-1] by b[0..nb-1] by the
// transform with three primes (MulNtt), for callers that run that
// transform over their own buffers (ntt::MulNttOver). na, nb >= 1.
bool FastProductByNtt(const Word* a, std::size_t na, const Word* b, std::size_t nb);

// The exact product of the digit runs a[0..m-1] and b[0..n-1] (ASCII '0' to
// '9', most significant first, leading zeros allowed; m, n >= 1), as a digit
// run of max(m + n - 1, digits of the product) digits: left-padded with '0'
// to m + n - 1 digits when the product is shorter. "05" x "02" gives "010",
// "99" x "99" gives "9801", "0" x "7" gives "0".
//
// The runs without their leading zeros are read as words of eighteen digits
// and multiplied by MulWords, or, where Ntt16Preferred estimates it faster,
// as words of sixteen digits multiplied by MulNtt16. Exhausted memory fails
// as std::bad_alloc.
std::string ProductRun(const char* a, std::size_t m, const char* b, std::size_t n);

}  // namespace corvelanth::internal

#endif  // CORVELANTH_KERNELS_MUL_H_
