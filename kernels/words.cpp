// Operations on decimal words that take one word or run over the words
// once: comparison, addition and subtraction, products and quotients by one
// word.
#include "kernels/words.h"

#include <algorithm>
#include <cassert>

#include "kernels/short_div.h"
#include "kernels/thresholds.h"

namespace corvelanth::internal {

std::size_t SignificantWords(const Word* w, std::size_t n) {
  while (n > 0 && w[n - 1] == 0) --n;
  return n;
}

int CompareWords(const Word* a, const Word* b, std::size_t n) {
  for (std::size_t i = n; i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

Word AddWords(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  assert(na >= nb);
  Word carry = 0;
  std::size_t i = 0;
  for (; i < nb; ++i) {
    Word s = a[i] + b[i] + carry;
    carry = s >= kWordBase;
    r[i] = carry ? s - kWordBase : s;
  }
  for (; i < na && carry != 0; ++i) {
    Word s = a[i] + 1;
    carry = s == kWordBase;
    r[i] = carry ? 0 : s;
  }
  if (r != a) std::copy(a + i, a + na, r + i);
  return carry;
}

Word SubWords(Word* r, const Word* a, std::size_t na, const Word* b, std::size_t nb) {
  assert(na >= nb);
  Word borrow = 0;
  std::size_t i = 0;
  for (; i < nb; ++i) {
    Word s = a[i] - b[i] - borrow;
    borrow = s >= kWordBase;  // wrapped below zero
    r[i] = borrow ? s + kWordBase : s;
  }
  for (; i < na && borrow != 0; ++i) {
    borrow = a[i] == 0;
    r[i] = borrow ? kWordBase - 1 : a[i] - 1;
  }
  if (r != a) std::copy(a + i, a + na, r + i);
  return borrow;
}

Word AddWordInPlace(Word* r, std::size_t n, Word c) {
  assert(c < kWordBase);
  for (std::size_t i = 0; i < n && c != 0; ++i) {
    Word s = r[i] + c;
    c = s >= kWordBase;
    r[i] = c ? s - kWordBase : s;
  }
  return c;
}

Word SubWordInPlace(Word* r, std::size_t n, Word c) {
  assert(c < kWordBase);
  for (std::size_t i = 0; i < n && c != 0; ++i) {
    Word s = r[i] - c;
    c = s >= kWordBase;
    r[i] = c ? s + kWordBase : s;
  }
  return c;
}

// Each product a[i] m = high_i 10^18 + low_i (both below 10^18) is split on
// its own, so the splits do not wait on each other; only the carry (0 or 1)
// of the word sums low_i + high_(i-1) + carry, below 2 10^18, runs from word
// to word. c enters as high_(-1).
Word MulWordAdd(Word* r, const Word* a, std::size_t n, Word m, Word c) {
  assert(m < kWordBase && c < kWordBase);
  Word high = c;
  Word carry = 0;
  for (std::size_t i = 0; i < n; ++i) {
    Word low;
    const Word next = SplitWord(MulWide(a[i], m), &low);
    const Word v = low + high + carry;
    carry = static_cast<Word>(v >= kWordBase);
    r[i] = v - carry * kWordBase;
    high = next;
  }
  // a m + c < 10^(18 n) 10^18, so the word above is below 10^18.
  return high + carry;
}

// The remainder kept shifted from word to word (OneWordDivisor); from
// kShortDivisionFewRunsWords words on in kShortDivisionFewChains runs at
// once, and from kShortDivisionRunWords words on in blocks of
// kShortDivisionBlockWords from the top, each in kOneWordDivisionChains
// runs at once (DivideRuns).
Word DivWord(Word* q, const Word* a, std::size_t n, Word d) {
  assert(d > 0 && d < kWordBase);
  const OneWordDivisor by(d);
  Word rs = 0;
  if (n >= kShortDivisionRunWords) {
    for (std::size_t top = n; top > 0;) {
      const std::size_t length = std::min(top, kShortDivisionBlockWords);
      top -= length;
      rs = DivideRuns<kOneWordDivisionChains>(q + top, a + top, length, rs, by);
    }
  } else if (n >= kShortDivisionFewRunsWords) {
    rs = DivideRuns<kShortDivisionFewChains>(q, a, n, rs, by);
  } else {
    for (std::size_t i = n; i-- > 0;) q[i] = by.Step(rs, a[i]);
  }
  return by.Unshifted(rs);
}

}  // namespace corvelanth::internal
