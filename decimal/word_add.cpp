// Sums and differences of equal-length runs of decimal words, as four
// carry chains side by side, or with AVX2 or AVX-512 where the processor has
// it.
#include <cassert>
#include <cstdint>

#include "decimal/natural.h"
#include "decimal/word_add_avx2.h"
#include "decimal/word_add_avx512.h"

namespace corvelanth::internal {
namespace {

// Runs shorter than this are one chain: the split and the fix-ups would cost
// more than they save.
constexpr std::size_t kSplitWords = 256;
constexpr std::size_t kChains = 4;
// Runs from this length go to AVX2 where the processor has it: its blocks
// of 64 words need no split, and a group of four words is one step
// (BM_WordSum: 16 words 10 ns against 16 by one chain, equal at 8).
constexpr std::size_t kAvx2Words = 16;
// Runs from this length go to AVX-512 where the processor has it: one pass,
// eight words a step, ahead of AVX2 at every length (BM_WordSum, sums: 8
// words 3 ns against 6, 5,556 words 1.0 us against 1.6, 555,556 words 142
// us against 192; differences 56 words 12 ns against 23).
constexpr std::size_t kAvx512Words = 8;

// One word of the sum or difference, without branches (the carries of
// random words are unpredictable).
inline Word AddStep(Word x, Word y, Word& carry) {
  Word s = x + y + carry;
  carry = s >= kWordBase;
  return s - ((0 - carry) & kWordBase);
}

inline Word SubStep(Word x, Word y, Word& borrow) {
  Word d = x - y - borrow;
  borrow = d >= kWordBase;  // wrapped below zero
  return d + ((0 - borrow) & kWordBase);
}

// The four quarters of the run are added (or subtracted) in one loop, each
// quarter's chain as if no carry came into it, so that the processor works
// on four independent chains at once. Then the carry out of each quarter
// goes into the next: it runs on only while the words are 10^18 - 1 (0 for
// a borrow), which is rarely more than one word; a quarter that it crosses
// entirely had no carry of its own, so the carries combine by OR.
template <Word (*Step)(Word, Word, Word&), Word (*Propagate)(Word*, std::size_t, Word)>
Word Chains(Word* r, const Word* a, const Word* b, std::size_t n) {
  Word c0 = 0;
  if (n < kSplitWords) {
    for (std::size_t i = 0; i < n; ++i) r[i] = Step(a[i], b[i], c0);
    return c0;
  }
  // Four scalars rather than an array, so that they stay in registers.
  Word c1 = 0;
  Word c2 = 0;
  Word c3 = 0;
  std::size_t q = n / kChains;
  const Word* a1 = a + q;
  const Word* a2 = a + 2 * q;
  const Word* a3 = a + 3 * q;
  const Word* b1 = b + q;
  const Word* b2 = b + 2 * q;
  const Word* b3 = b + 3 * q;
  Word* r1 = r + q;
  Word* r2 = r + 2 * q;
  Word* r3 = r + 3 * q;
  for (std::size_t i = 0; i < q; ++i) {
    Word s0 = Step(a[i], b[i], c0);
    Word s1 = Step(a1[i], b1[i], c1);
    Word s2 = Step(a2[i], b2[i], c2);
    Word s3 = Step(a3[i], b3[i], c3);
    r[i] = s0;
    r1[i] = s1;
    r2[i] = s2;
    r3[i] = s3;
  }
  for (std::size_t i = 4 * q; i < n; ++i) r[i] = Step(a[i], b[i], c3);
  if (c0 != 0) c1 |= Propagate(r1, q, 1);
  if (c1 != 0) c2 |= Propagate(r2, q, 1);
  if (c2 != 0) c3 |= Propagate(r3, n - 3 * q, 1);
  return c3;
}

}  // namespace

Word AddWordsFourChains(Word* r, const Word* a, const Word* b, std::size_t n) {
  return Chains<AddStep, AddWordInPlace>(r, a, b, n);
}

Word SubWordsFourChains(Word* r, const Word* a, const Word* b, std::size_t n) {
  return Chains<SubStep, SubWordInPlace>(r, a, b, n);
}

Word AddWordsChained(Word* r, const Word* a, const Word* b, std::size_t n) {
#if defined(CORVELANTH_DECIMAL_AVX512)
  if (n >= kAvx512Words && HasAvx512()) return AddWordsAvx512(r, a, b, n);
#endif
#if defined(CORVELANTH_DECIMAL_AVX2)
  if (n >= kAvx2Words && HasAvx2()) return AddWordsAvx2(r, a, b, n);
#endif
  return AddWordsFourChains(r, a, b, n);
}

Word SubWordsChained(Word* r, const Word* a, const Word* b, std::size_t n) {
#if defined(CORVELANTH_DECIMAL_AVX512)
  if (n >= kAvx512Words && HasAvx512()) return SubWordsAvx512(r, a, b, n);
#endif
#if defined(CORVELANTH_DECIMAL_AVX2)
  if (n >= kAvx2Words && HasAvx2()) return SubWordsAvx2(r, a, b, n);
#endif
  return SubWordsFourChains(r, a, b, n);
}

}  // namespace corvelanth::internal
