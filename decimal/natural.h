// Whole numbers held as vectors of decimal words, for the decimal type.
//
// A Natural is a vector of words (words of eighteen digits, least significant
// first) without high zero words: zero is the empty vector. Every routine
// returns a new value (or fills outputs that are not its operands), so that a
// failure to allocate leaves the operands as they were. The products go
// through MulWordsFast (schoolbook, Karatsuba or the transforms by size), the
// quotients through DivideWords.
#ifndef CORVELANTH_DECIMAL_NATURAL_H_
#define CORVELANTH_DECIMAL_NATURAL_H_

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "corvelanth/decimal.h"
#include "decimal/words.h"

namespace corvelanth::internal {

// The words a result is made in are left unwritten by Natural(n) and
// resize(n) (WordAllocator): every routine writes them all, or asks for
// zeros (Natural(n, 0), resize(n, 0)) where it reads them first.
using Natural = CoefficientWords;

// n as a size of memory: throws std::bad_alloc when no array could hold n
// words (or n characters), for counts that come from scales and exponents
// (up to 10^18, more than a 32-bit size holds).
std::size_t SizeOrThrow(std::uint64_t n);

// Drops the high zero words of n: at once when the top word is not zero (a
// result whose size was known), otherwise by TrimHighZeros's scan.
void TrimHighZeros(Natural& n) noexcept;
inline void Trim(Natural& n) noexcept {
  if (!n.empty() && n.back() != 0) return;
  TrimHighZeros(n);
}

// *r made a run of n words left unwritten, for an empty r: one allocation,
// as Natural(n), the handle set before any word is written (resize(n) is a
// call that does the same).
inline void MakeWords(Natural* r, std::size_t n) {
  assert(r->empty());
  Natural words(n);
  r->swap(words);
}

// a's words in a new run: one allocation and one block copy. The vector's
// own copy goes word by word (a copy through an allocator other than
// std::allocator is not a block copy), three times slower for long runs.
Natural CopyNatural(const Natural& a);

// The value v as a Natural.
Natural NaturalFromU64(std::uint64_t v);

// 10^k as a word, for k <= 18: the kernels' table of powers.
inline Word Pow10Word(std::size_t k) noexcept {
  assert(k <= kWordDigits);
  return kPow10[k];
}

// -1, 0 or 1 as a < b.
int CompareNatural(const Natural& a, const Natural& b) noexcept;

// r[0..n-1] = a + b and a - b for runs of n words, returning the carry or
// borrow out; r may be a or b. Runs of 8 words and more in one pass with
// AVX-512 (word_add_avx512.cpp), long runs with AVX2 (word_add_avx2.cpp),
// where the processor has them; otherwise as four carry chains side by side
// (AddWordsFourChains and SubWordsFourChains, word_add.cpp).
Word AddWordsChained(Word* r, const Word* a, const Word* b, std::size_t n);
Word SubWordsChained(Word* r, const Word* a, const Word* b, std::size_t n);
Word AddWordsFourChains(Word* r, const Word* a, const Word* b, std::size_t n);
Word SubWordsFourChains(Word* r, const Word* a, const Word* b, std::size_t n);

// out[t] = (y_t mod 10^(18 - k)) 10^k + floor(y_(t-1) / 10^(18 - k)) for t
// < n and 1 <= k < 18, with carried standing for floor(y_(-1) / 10^(18 -
// k)); returns floor(y_(n-1) / 10^(18 - k)). The words of y 10^k, one at a
// time (word_add_shifted.cpp; ShiftWordsAvx512 does eight). out is not y.
Word ShiftWordsPortable(Word* out, const Word* y, std::size_t n, std::size_t k, Word carried);

// x + y 10^s, and |x - y 10^s| with *shifted_larger set when y 10^s > x:
// one pass over the words, y's shifted words made a block at a time, or
// made and added (or subtracted) in the same step with AVX-512 at s < 18
// (word_add_shifted.cpp).
Natural AddShiftedNatural(const Natural& x, const Natural& y, std::uint64_t s);
Natural SubShiftedNatural(const Natural& x, const Natural& y, std::uint64_t s,
                          bool* shifted_larger);

// AddNatural, SubNatural, AddShiftedNatural and SubShiftedNatural written
// into *r, an empty Natural that is no operand: a value's own words, so
// that the result is made where it stays. A result returned in a Natural
// and moved into a value has its handle (start and end, stored apart, the
// end last, after the sum) read back as one 16-byte load, which cannot
// take the two stores forwarded and waits for the sum's stores to drain:
// writing in place made + of 1,000 digits 0.89 of its time (0.93 at
// scales one apart), one run.
void AddNaturalTo(Natural* r, const Natural& a, const Natural& b);
void SubNaturalTo(Natural* r, const Natural& a, const Natural& b);
void AddShiftedNaturalTo(Natural* r, const Natural& x, const Natural& y, std::uint64_t s);
void SubShiftedNaturalTo(Natural* r, const Natural& x, const Natural& y, std::uint64_t s,
                         bool* shifted_larger);
// x += y 10^s in x's own words (y is not x): x's run grown once, before
// its first word is written, so that a throw leaves x as it was.
void AddShiftedInPlace(Natural& x, const Natural& y, std::uint64_t s);

// a + b; a - b for a >= b; a * b; a * m + c for words m and c.
Natural AddNatural(const Natural& a, const Natural& b);
Natural SubNatural(const Natural& a, const Natural& b);
Natural MulNatural(const Natural& a, const Natural& b);
Natural MulWordNatural(const Natural& a, Word m, Word c = 0);

// *q = a / b and *r = a mod b for b != 0; q and r are neither a nor b.
// DivideWords for divisors of more than one word, DivWord for one.
void DivRemNatural(const Natural& a, const Natural& b, Natural* q, Natural* r);

// a mod b for b != 0: RemWord for a divisor of one word, without the
// quotient; DivRemNatural's remainder otherwise.
Natural RemNatural(const Natural& a, const Natural& b);

// a * 10^k: k / 18 zero words below and the rest by one word product.
Natural ShiftUp(const Natural& a, std::uint64_t k);

// How the digits dropped from a value compare with half a unit of the last
// digit kept.
enum class Dropped { kZero, kBelowHalf, kHalf, kAboveHalf };

// *q = floor(a / 10^k), and how the remainder a mod 10^k compares with
// 10^k / 2. q is not a. Linear in the size of a.
Dropped ShiftDown(const Natural& a, std::uint64_t k, Natural* q);

// The dropped digits' class when further, non-zero digits lie below them
// (the value is a little more than the digits say).
Dropped WithSticky(Dropped d) noexcept;

// How r compares with d / 2 for a remainder r < d of a division by d.
// Allocates nothing.
Dropped HalfClass(const Natural& r, const Natural& d);

// floor(a / b) for b != 0, and in *dropped (unless null) how the remainder
// compares with b / 2: one allocation for the quotient, one for the
// remainder when b has more than one word (none when dropped is null and b
// is one word). DivideWords, or DivWord for a one-word divisor.
Natural QuotientNatural(const Natural& a, const Natural& b, Dropped* dropped);

// a^n by repeated squaring (left to right), a^0 = 1.
Natural PowNatural(const Natural& a, std::uint64_t n);

// s = floor(sqrt(a)) and *rem = a - s^2 (rem may be null). Zimmermann's
// Karatsuba square root on words (see isqrt.cpp).
Natural SqrtRemNatural(const Natural& a, Natural* rem);

// The number of decimal digits of a (0 for zero).
std::uint64_t NaturalDigits(const Natural& a) noexcept;

}  // namespace corvelanth::internal

#endif  // CORVELANTH_DECIMAL_NATURAL_H_
