// The steps the word divisions (kernels/div.h) are built from: the
// normalisation, the schoolbook division of a normalised dividend
// (kernels/div_basecase.cpp) and the recursive one (kernels/div_recursive.cpp).
//
// Both routes first normalise: the divisor and the dividend are multiplied by
// f = floor(10^18 / (top + 1)), top the divisor's highest word, which makes
// that word at least 10^18 / 2 and keeps the divisor's length. The quotient
// is unchanged and the remainder comes out f times too large. The division
// in blocks (BlockDivide, kernels/div_block.cpp) needs no normalisation and
// takes the divisor as it is where it is called on its own (DivideWordsBlock).
#ifndef CORVELANTH_KERNELS_DIV_STEPS_H_
#define CORVELANTH_KERNELS_DIV_STEPS_H_

#include <algorithm>
#include <cassert>
#include <cstddef>

#include "kernels/scratch.h"
#include "kernels/thresholds.h"
#include "kernels/wide.h"
#include "kernels/words.h"

namespace corvelanth::internal {

// a[0..na-1] and b[0..nb-1] (na >= nb >= 1, b[nb-1] != 0) normalised:
// v[0..nb-1] = b f with v[nb-1] >= 10^18 / 2 and u[0..na] = a f, the word on
// top making u[na+1-nb..na] < v, so that the quotient of u by v, that of a
// by b, has na + 1 - nb words.
// r[0..n-1] = the low n words of a[0..n-1] f, returning the word above, for
// the factor 1 <= f <= 10^18 / 2 of the normalisation; r may be a. A copy
// when f is 1 (half of all divisors), else one pass without divisions.
Word ScaleByFactor(Word* r, const Word* a, std::size_t n, Word f);

// r[0..n-1] = u[0..n-1] / f for u a multiple of f (the normalised
// remainder): a copy when f is 1. r may be u.
void Unnormalise(Word* r, const Word* u, std::size_t n, Word f);

// With `low` zero words below a f (u[0..low-1] = 0, u[low..low+na] = a f).
struct Normalised {
  Normalised(const Word* a, std::size_t na, const Word* b, std::size_t nb, std::size_t low = 0)
      : f(kWordBase / (b[nb - 1] + 1)), v(nb), u(low + na + 1) {
    const Word top = ScaleByFactor(v.data(), b, nb, f);
    assert(top == 0 && v[nb - 1] >= kWordBase / 2);
    (void)top;
    std::fill(u.data(), u.data() + low, Word{0});
    u[low + na] = ScaleByFactor(u.data() + low, a, na, f);
  }
  Word f;
  WordBuffer<64> v;
  WordBuffer<64> u;
};

// Knuth's algorithm D: q[0..m-n-1] = u / v and the remainder in u[0..n-1],
// for n >= 2, v normalised, and u[m-n..m-1] < v (so the quotient has m - n
// words). The words of u above the remainder are left zero.
//
// Each quotient word is estimated from the top two words of the partial
// remainder and the divisor's top word, lowered by the test with its second
// word (at most twice), and the rare estimate still one too large is found
// when the subtraction goes below zero and is corrected by adding v back.
// The products q v[i] are split into words independently of each other, so
// only the borrow runs from word to word, and the split is left uncorrected
// (its low word may reach 2 10^18), which the borrow's range absorbs. The caller gives v's words
// scaled (ScaleWords: the high half of qhat scaled[i] is floor(qhat v[i] / 10^18) or one less,
// which saves a division per product word) and the divisor by its top word: both serve every
// division by the same leading words.
void SchoolbookDivide(Word* q, Word* u, std::size_t m, const Word* v, const Word* scaled,
                      const WideDivisor& by_top, std::size_t n);

// scaled[i] = floor(v[i] 2^64 / 10^18) for i < n, for SchoolbookDivide.
void ScaleWords(Word* scaled, const Word* v, std::size_t n);

// The low zero words of a[0..na-1] that DivideWords divides apart, by
// blocks of a reciprocal (the divisor of nb words from kShiftedMinWords to
// kShiftedMaxWords - 1, kShiftedMinZeros zero words or more), else 0.
std::size_t ShiftedZeroWords(const Word* a, std::size_t na, std::size_t nb);

// X = floor(b^(2k+1) / V'), V' the top k + 1 words of a divisor of more
// than k words whose top word is not zero (1 <= k <= kDivisionBlockMaxWords),
// lowered to b^(k+1) - 1 for V' = b^k: X < b^(k+1), k + 1 words (at most
// 2 b^k for a normalised divisor). It serves every divisor with the same top
// k + 1 words.
struct BlockReciprocal {
  BlockReciprocal(const Word* v, std::size_t n, std::size_t block);
  std::size_t k;
  Word x[kDivisionBlockMaxWords + 1];
};

// SchoolbookDivide's result for n > x.k and v's top word not zero (v need
// not be normalised), in blocks of at most x.k quotient words from the top: each block estimated
// from the partial remainder's top words by one product with x's top words (within three below and
// one above), its product by v subtracted at once, and the block corrected by adding or subtracting
// v. Two products a block in place of a chain of steps a quotient word.
// With estimate_last, the last block is only estimated (within three below
// and one above) and u is left clobbered; with drop_below too (at most n -
// 3), the products of the blocks by v that fall below u's word drop_below
// may be left out, which keeps what u holds within b of the remainder
// (see kernels/div_block.cpp), and a quotient that then carries beyond its
// words returns false (q then not the quotient); true otherwise.
bool BlockDivide(Word* q, Word* u, std::size_t m, const Word* v, std::size_t n,
                 const BlockReciprocal& x, bool estimate_last = false, std::size_t drop_below = 0);

// q[0..m-n-1] = u / v, remainder in u[0..n-1], for u[m-n..m-1] < v and v
// normalised: the quotient in blocks of n words from the top, the first
// block taking what is left over. With `estimate`, the last block's words
// are only estimated (DivideTopEstimate) and u is left clobbered: returns the
// bound of the estimate (0 otherwise).
Word RecursiveDivide(Word* q, Word* u, std::size_t m, const Word* v, std::size_t n, bool estimate);

// q[0..m-n-1] = u / v, remainder in u[0..n-1] and the words above it zero,
// for n >= 2, m - n <= n + 1, u[m-n..m-1] < v and v normalised: the quotient in
// `blocks` blocks (0: by the size, kNewtonThreeBlockWords and
// kNewtonTwoBlockWords), each from one product with a reciprocal of v's top s + 1
// words, s the longest block's words, from Newton's iteration
// (kernels/div_newton.cpp, found from below), then the remainder and the
// few corrections it needs. `base` is NewtonReciprocal's.
void NewtonDivide(Word* q, Word* u, std::size_t m, const Word* v, std::size_t n,
                  std::size_t base = kNewtonReciprocalWords, std::size_t blocks = 0);

// y[0..k] = Y, an approximation of b^(2k) / W' from below, W' = w[0..k-1] +
// plus_one, k >= 1, w[k-1] >= 10^18 / 2: Y <= b^(2k) / W' < 2 b^k, and
// floor(b^(2k) / W') or one less. By one division below `base` words (and at
// two or fewer), else by Newton's step from the reciprocal of W's top
// k / 2 + 1 words plus one; the tests give a small base to take many steps
// at small sizes. y overlaps nothing.
void NewtonReciprocal(Word* y, const Word* w, std::size_t k, bool plus_one,
                      std::size_t base = kNewtonReciprocalWords);

// NewtonDivide with the blocks' remainders modulo 10^D - 1 by the
// divisor's transforms from cyclic_words divisor words on
// (kNewtonCyclicWords for NewtonDivide).
void NewtonDivideCyclic(Word* q, Word* u, std::size_t m, const Word* v, std::size_t n,
                        std::size_t base, std::size_t blocks, std::size_t cyclic_words);

// NewtonDivide's quotient Q = floor(u / v) without the last block's
// remainder where its estimate settles the words above the lowest: q[0..m-n-1]
// = Q or Q - 1, the same but for the lowest word, for m - n <= n + 2 (a
// dividend with a guard word below it) and the rest as NewtonDivide (two
// blocks by the size from kNewtonQuotientTwoBlockWords); u is left
// clobbered. Returns whether the last remainder was left out (q may
// then be Q - 1; otherwise it is Q, and the remainder is in u[0..n-1]).
bool NewtonQuotient(Word* q, Word* u, std::size_t m, const Word* v, std::size_t n,
                    std::size_t base = kNewtonReciprocalWords, std::size_t blocks = 0);

// NewtonQuotient with the remainders modulo 10^D - 1 from cyclic_words
// divisor words on (NewtonDivideCyclic).
bool NewtonQuotientCyclic(Word* q, Word* u, std::size_t m, const Word* v, std::size_t n,
                          std::size_t base, std::size_t blocks, std::size_t cyclic_words);

// Whether DivideNormalised takes Newton's division for a divisor of n >=
// kRecursiveDivisionWords words and a quotient of nq words: long divisors
// and quotients (kNewtonDivisionWords, kNewtonShortQuotientWords).
inline bool TakesNewton(std::size_t n, std::size_t nq) {
  return n >= kNewtonDivisionWords && nq <= n + 1 &&
         (3 * nq >= 2 * n || n >= kNewtonShortQuotientWords);
}

// NewtonReciprocal with Newton's steps from cyclic_words words of W on
// taking W' Y_h modulo 10^D - 1 (kNewtonCyclicWords for NewtonReciprocal).
void NewtonReciprocalCyclic(Word* y, const Word* w, std::size_t k, bool plus_one, std::size_t base,
                            std::size_t cyclic_words);

// RecursiveDivide with the halving stopped below `base` divisor words
// (kRecursiveDivisionWords for RecursiveDivide), base >= 2.
Word RecursiveDivideFrom(Word* q, Word* u, std::size_t m, const Word* v, std::size_t n,
                         bool estimate, std::size_t base);

}  // namespace corvelanth::internal

#endif  // CORVELANTH_KERNELS_DIV_STEPS_H_
