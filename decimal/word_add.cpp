// Sums and differences of equal-length runs of decimal words, as four
// carry chains side by side.
#include <cassert>
#include <cstdint>

#include "decimal/natural.h"

namespace corvelanth::internal {
namespace {

// Runs shorter than this are one chain: the split and the fix-ups would cost
// more than they save.
constexpr std::size_t kSplitWords = 256;
constexpr std::size_t kChains = 4;

inline Word AddStep(Word x, Word y, Word& carry) {
  Word s = x + y + carry;
  carry = s >= kWordBase;
  return carry ? s - kWordBase : s;
}

inline Word SubStep(Word x, Word y, Word& borrow) {
  Word d = x - y - borrow;
  borrow = d >= kWordBase;  // wrapped below zero
  return borrow ? d + kWordBase : d;
}

// The four quarters of the run are added (or subtracted) in one loop, each
// quarter's chain as if no carry came into it, so that the processor works
// on four independent chains at once. Then the carry out of each quarter
// goes into the next: it runs on only while the words are 10^18 - 1 (0 for
// a borrow), which is rarely more than one word; a quarter that it crosses
// entirely had no carry of its own, so the carries combine by OR.
template <Word (*Step)(Word, Word, Word&), Word (*Propagate)(Word*, std::size_t, Word)>
Word Chains(Word* r, const Word* a, const Word* b, std::size_t n) {
  Word carry[kChains] = {0, 0, 0, 0};
  if (n < kSplitWords) {
    for (std::size_t i = 0; i < n; ++i) r[i] = Step(a[i], b[i], carry[0]);
    return carry[0];
  }
  std::size_t q = n / kChains;
  for (std::size_t i = 0; i < q; ++i) {
    r[i] = Step(a[i], b[i], carry[0]);
    r[q + i] = Step(a[q + i], b[q + i], carry[1]);
    r[2 * q + i] = Step(a[2 * q + i], b[2 * q + i], carry[2]);
    r[3 * q + i] = Step(a[3 * q + i], b[3 * q + i], carry[3]);
  }
  for (std::size_t i = 4 * q; i < n; ++i) r[i] = Step(a[i], b[i], carry[3]);
  for (std::size_t k = 1; k < kChains; ++k) {
    std::size_t start = k * q;
    std::size_t end = k + 1 < kChains ? start + q : n;
    if (carry[k - 1] != 0) carry[k] |= Propagate(r + start, end - start, 1);
  }
  return carry[kChains - 1];
}

}  // namespace

Word AddWordsChained(Word* r, const Word* a, const Word* b, std::size_t n) {
  return Chains<AddStep, AddWordInPlace>(r, a, b, n);
}

Word SubWordsChained(Word* r, const Word* a, const Word* b, std::size_t n) {
  return Chains<SubStep, SubWordInPlace>(r, a, b, n);
}

}  // namespace corvelanth::internal
