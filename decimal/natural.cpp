// Whole numbers as vectors of decimal words: comparison, sums, products,
// quotients, shifts by powers of ten and powers.
#include "decimal/natural.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <new>
#include <utility>

namespace corvelanth::internal {

std::size_t SizeOrThrow(std::uint64_t n) {
  if (n > static_cast<std::uint64_t>(PTRDIFF_MAX) / sizeof(Word)) throw std::bad_alloc();
  return static_cast<std::size_t>(n);
}

void TrimHighZeros(Natural& n) noexcept {
  std::size_t size = SignificantWords(n.data(), n.size());
  n.resize(size);
}

Natural CopyNatural(const Natural& a) {
  Natural r(a.size());
  if (!a.empty()) std::copy_n(a.data(), a.size(), r.data());
  return r;
}

Natural NaturalFromU64(std::uint64_t v) {
  Natural n;
  if (v >= kWordBase) {
    n = {v % kWordBase, v / kWordBase};
  } else if (v != 0) {
    n = {v};
  }
  return n;
}

int CompareNatural(const Natural& a, const Natural& b) noexcept {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return CompareWords(a.data(), b.data(), a.size());
}

void AddNaturalTo(Natural* r, const Natural& a, const Natural& b) {
  assert(r->empty() && r != &a && r != &b);
  const Natural& big = a.size() >= b.size() ? a : b;
  const Natural& small = a.size() >= b.size() ? b : a;
  if (small.empty()) {
    *r = CopyNatural(big);
    return;
  }
  MakeWords(r, big.size() + 1);
  Word* out = r->data();
  std::size_t n = small.size();
  Word carry = AddWordsChained(out, big.data(), small.data(), n);
  std::copy(big.begin() + static_cast<std::ptrdiff_t>(n), big.end(), out + n);
  if (carry != 0) carry = AddWordInPlace(out + n, big.size() - n, carry);
  // The top word is the carry or big's top word, which is not zero.
  if (carry != 0) {
    out[big.size()] = carry;
  } else {
    r->pop_back();
  }
}

Natural AddNatural(const Natural& a, const Natural& b) {
  Natural r;
  AddNaturalTo(&r, a, b);
  return r;
}

void SubNaturalTo(Natural* r, const Natural& a, const Natural& b) {
  assert(CompareNatural(a, b) >= 0);
  assert(r->empty() && r != &a && r != &b);
  if (b.empty()) {
    *r = CopyNatural(a);
    return;
  }
  MakeWords(r, a.size());
  Word* out = r->data();
  std::size_t n = b.size();
  Word borrow = SubWordsChained(out, a.data(), b.data(), n);
  std::copy(a.begin() + static_cast<std::ptrdiff_t>(n), a.end(), out + n);
  if (borrow != 0) borrow = SubWordInPlace(out + n, a.size() - n, borrow);
  assert(borrow == 0);
  Trim(*r);
}

Natural SubNatural(const Natural& a, const Natural& b) {
  Natural r;
  SubNaturalTo(&r, a, b);
  return r;
}

Natural MulNatural(const Natural& a, const Natural& b) {
  if (a.empty() || b.empty()) return {};
  Natural r(a.size() + b.size());
  if (a.size() >= b.size()) {
    MulWordsFast(r.data(), a.data(), a.size(), b.data(), b.size());
  } else {
    MulWordsFast(r.data(), b.data(), b.size(), a.data(), a.size());
  }
  Trim(r);
  return r;
}

Natural MulWordNatural(const Natural& a, Word m, Word c) {
  assert(m < kWordBase && c < kWordBase);
  Natural r(a.size() + 1);
  r[a.size()] = MulWordAdd(r.data(), a.data(), a.size(), m, c);
  if (a.empty()) r[0] = c;
  Trim(r);
  return r;
}

void DivRemNatural(const Natural& a, const Natural& b, Natural* q, Natural* r) {
  assert(!b.empty() && q != &a && q != &b && r != &a && r != &b);
  if (a.size() < b.size()) {
    Natural rem = CopyNatural(a);
    q->clear();
    *r = std::move(rem);
    return;
  }
  Natural quotient(a.size() - b.size() + 1);
  Natural rem(b.size());
  if (b.size() == 1) {
    rem[0] = DivWord(quotient.data(), a.data(), a.size(), b[0]);
  } else {
    DivideWords(quotient.data(), rem.data(), a.data(), a.size(), b.data(), b.size());
  }
  Trim(quotient);
  Trim(rem);
  *q = std::move(quotient);
  *r = std::move(rem);
}

Natural RemNatural(const Natural& a, const Natural& b) {
  assert(!b.empty());
  if (b.size() != 1) {
    Natural q, r;
    DivRemNatural(a, b, &q, &r);
    return r;
  }
  Natural r(1);
  r[0] = RemWord(a.data(), a.size(), b[0]);
  Trim(r);
  return r;
}

Natural ShiftUp(const Natural& a, std::uint64_t k) {
  if (a.empty() || k == 0) return CopyNatural(a);
  std::size_t words = SizeOrThrow(k / kWordDigits + a.size() + 1) - a.size() - 1;
  Word m = Pow10Word(static_cast<std::size_t>(k % kWordDigits));
  Natural r(words + a.size() + 1);
  std::fill_n(r.begin(), words, Word{0});
  r[words + a.size()] = MulWordAdd(r.data() + words, a.data(), a.size(), m, 0);
  Trim(r);
  return r;
}

namespace {

// The class of a remainder whose top part is `top`, against a half whose
// top part is `half` (the lower parts of the half being zero), when the
// remainder's lower parts are zero or not.
Dropped Classify(Word top, Word half, bool low_zero) {
  if (top < half) return (top == 0 && low_zero) ? Dropped::kZero : Dropped::kBelowHalf;
  if (top == half) return low_zero ? Dropped::kHalf : Dropped::kAboveHalf;
  return Dropped::kAboveHalf;
}

}  // namespace

Dropped ShiftDown(const Natural& a, std::uint64_t k, Natural* q) {
  assert(q != &a);
  if (k == 0 || a.empty()) {
    *q = CopyNatural(a);
    return Dropped::kZero;
  }
  std::uint64_t whole = k / kWordDigits;
  std::size_t part = static_cast<std::size_t>(k % kWordDigits);
  if (whole >= a.size()) {
    // Every word is dropped: a < 10^(18 whole) <= 10^k. The half is
    // 5 10^(k-1); compare digit counts first.
    std::uint64_t digits = NaturalDigits(a);
    Dropped d = Dropped::kBelowHalf;
    if (digits == k) {
      // a and 5 10^(k-1) both have k digits: compare a's top word with the
      // half's top word and the rest with zero.
      std::size_t top = a.size() - 1;
      std::size_t top_digits = static_cast<std::size_t>(digits - top * kWordDigits);
      d = Classify(a[top], 5 * Pow10Word(top_digits - 1), SignificantWords(a.data(), top) == 0);
    }
    q->clear();
    return d;
  }
  std::size_t w = static_cast<std::size_t>(whole);
  Natural quotient(a.size() - w);
  Dropped d;
  if (part == 0) {
    std::copy(a.begin() + static_cast<std::ptrdiff_t>(w), a.end(), quotient.begin());
    // The remainder is the low w >= 1 words; the half is 5 10^17 B^(w-1).
    d = Classify(a[w - 1], 5 * Pow10Word(kWordDigits - 1), SignificantWords(a.data(), w - 1) == 0);
  } else {
    Word divisor = Pow10Word(part);
    Word rem = DivWord(quotient.data(), a.data() + w, a.size() - w, divisor);
    d = Classify(rem, divisor / 2, SignificantWords(a.data(), w) == 0);
  }
  Trim(quotient);
  *q = std::move(quotient);
  return d;
}

Dropped WithSticky(Dropped d) noexcept {
  if (d == Dropped::kZero) return Dropped::kBelowHalf;
  if (d == Dropped::kHalf) return Dropped::kAboveHalf;
  return d;
}

Dropped HalfClass(const Natural& r, const Natural& d) {
  assert(CompareNatural(r, d) < 0);
  if (r.empty()) return Dropped::kZero;
  // r against floor(d / 2) from the top word down, nothing allocated: word i
  // of floor(d / 2) is floor(d_i / 2), plus B / 2 when d_(i+1) is odd (B =
  // 10^18 is even). Equal to floor(d / 2), r is the half for an even d and
  // below it (2 r = d - 1) for an odd one.
  for (std::size_t i = d.size(); i-- > 0;) {
    Word ri = i < r.size() ? r[i] : 0;
    Word hi = d[i] / 2 + ((i + 1 < d.size() && (d[i + 1] & 1) != 0) ? kWordBase / 2 : 0);
    if (ri != hi) return ri < hi ? Dropped::kBelowHalf : Dropped::kAboveHalf;
  }
  return (d[0] & 1) != 0 ? Dropped::kBelowHalf : Dropped::kHalf;
}

Natural QuotientNatural(const Natural& a, const Natural& b, Dropped* dropped) {
  assert(!b.empty());
  if (a.size() < b.size()) {
    if (dropped != nullptr) *dropped = HalfClass(a, b);
    return {};
  }
  Natural q(a.size() - b.size() + 1);
  if (b.size() == 1) {
    Word r = DivWord(q.data(), a.data(), a.size(), b[0]);
    // r < b[0] < 10^18, so 2 r fits a word.
    if (dropped != nullptr) {
      *dropped = r == 0          ? Dropped::kZero
                 : 2 * r < b[0]  ? Dropped::kBelowHalf
                 : 2 * r == b[0] ? Dropped::kHalf
                                 : Dropped::kAboveHalf;
    }
  } else if (dropped == nullptr) {
    DivideWordsQuotient(q.data(), a.data(), a.size(), b.data(), b.size());
  } else {
    Natural r;
    DivRemNatural(a, b, &q, &r);
    *dropped = HalfClass(r, b);
    return q;
  }
  Trim(q);
  return q;
}

Natural PowNatural(const Natural& a, std::uint64_t n) {
  if (n == 0) return NaturalFromU64(1);
  if (a.empty()) return {};
  if (a.size() == 1 && a[0] == 1) return CopyNatural(a);
  int bit = 63;
  while (((n >> bit) & 1) == 0) --bit;
  Natural r = CopyNatural(a);
  while (bit-- > 0) {
    r = MulNatural(r, r);
    if ((n >> bit) & 1) r = MulNatural(r, a);
  }
  return r;
}

std::uint64_t NaturalDigits(const Natural& a) noexcept { return DigitCount(a.data(), a.size()); }

}  // namespace corvelanth::internal
