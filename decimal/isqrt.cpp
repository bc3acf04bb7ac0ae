// The integer square root with remainder of a whole number of words.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "decimal/natural.h"

namespace corvelanth::internal {
namespace {

// s = floor(sqrt(n1 B + n0)) and r = n1 B + n0 - s^2 for the two words n1,
// n0 (B = 10^18, n1 != 0): a double's estimate, corrected exactly in 128
// bits (the estimate is off by less than a hundred).
void SqrtRemTwoWords(Word n1, Word n0, Natural* s, Natural* r) {
  U128 n = MulWide(n1, kWordBase) + U128(n0);
  Word root =
      static_cast<Word>(std::sqrt(static_cast<double>(n1) * 1e18 + static_cast<double>(n0)));
  if (root >= kWordBase) root = kWordBase - 1;
  while (MulWide(root, root) > n) --root;
  while (!(MulWide(root + 1, root + 1) > n)) ++root;
  U128 rem = n - MulWide(root, root);
  Word low;
  Word high = SplitWord(rem, &low);
  *s = NaturalFromU64(root);
  *r = Natural{low, high};
  Trim(*r);
}

// s = floor(sqrt(N)) and r = N - s^2 for N = n[0..2m-1], m >= 1, with
// n[2m-1] >= B/4 (N normalised). Zimmermann's Karatsuba square root (the
// unbalanced split of GMP's mpn_dc_sqrtrem): with l = floor(m/2) and
// h = m - l, the root s' and remainder r' of the top 2h words give
// (q, u) = divmod(r' B^l + n[l..2l-1], 2 s'), then s = s' B^l + q and
// r = u B^l + n[0..l-1] - q^2; a negative r is corrected once by
// r + 2s - 1, s - 1. Costs a division of m by m/2 words and a square of m/2
// words per level: a few products of the root's size in all.
void SqrtRemNormalized(const Word* n, std::size_t m, Natural* s, Natural* r) {
  assert(m >= 1 && n[2 * m - 1] >= kWordBase / 4);
  if (m == 1) {
    SqrtRemTwoWords(n[1], n[0], s, r);
    return;
  }
  std::size_t l = m / 2;
  std::size_t h = m - l;
  Natural s1;
  Natural r1;
  SqrtRemNormalized(n + 2 * l, h, &s1, &r1);
  Natural num(l + r1.size());
  std::copy(n + l, n + 2 * l, num.begin());
  std::copy(r1.begin(), r1.end(), num.begin() + static_cast<std::ptrdiff_t>(l));
  Trim(num);
  Natural q;
  Natural u;
  DivRemNatural(num, AddNatural(s1, s1), &q, &u);
  Natural root(l + s1.size(), 0);
  std::copy(s1.begin(), s1.end(), root.begin() + static_cast<std::ptrdiff_t>(l));
  root = AddNatural(root, q);
  Natural t(l + u.size());
  std::copy(n, n + l, t.begin());
  std::copy(u.begin(), u.end(), t.begin() + static_cast<std::ptrdiff_t>(l));
  Trim(t);
  Natural q2 = MulNatural(q, q);
  if (CompareNatural(t, q2) >= 0) {
    *r = SubNatural(t, q2);
    *s = std::move(root);
    return;
  }
  Natural one = NaturalFromU64(1);
  Natural raised = SubNatural(AddNatural(t, AddNatural(root, root)), one);
  *r = SubNatural(raised, q2);
  *s = SubNatural(root, one);
}

}  // namespace

// The value is brought to an even number of words whose top word is at
// least B/4 by a square factor f^2: one zero word below (f = 10^9) when the
// count is odd, and a word c^2 chosen so that c^2 N keeps its word count.
// Then floor(sqrt(N)) = floor(floor(sqrt(f^2 N)) / f), and the remainder
// follows from the scaled one without a square.
Natural SqrtRemNatural(const Natural& a, Natural* rem) {
  if (a.empty()) {
    if (rem != nullptr) rem->clear();
    return {};
  }
  Natural n;
  Word f = 1;
  if (a.size() % 2 == 1) {
    n.assign(a.size() + 1, 0);
    std::copy(a.begin(), a.end(), n.begin() + 1);
    f = 1'000'000'000;
  } else {
    n = CopyNatural(a);
  }
  std::size_t size = n.size();
  Word top = n.back();
  if (top < kWordBase / 4) {
    Word c = static_cast<Word>(std::ceil(std::sqrt(2.5e17 / static_cast<double>(top))));
    if (c < 2) c = 2;
    for (;;) {
      Natural scaled = MulWordNatural(n, c * c);
      if (scaled.size() > size) {
        --c;
      } else if (scaled.back() < kWordBase / 4) {
        ++c;
      } else {
        n = std::move(scaled);
        break;
      }
    }
    f *= c;
  }
  Natural s;
  Natural r;
  SqrtRemNormalized(n.data(), size / 2, &s, &r);
  if (f == 1) {
    if (rem != nullptr) *rem = std::move(r);
    return s;
  }
  Natural root(s.size());
  Word t = DivWord(root.data(), s.data(), s.size(), f);
  Trim(root);
  if (rem != nullptr) {
    // With S = f root + t: f^2 a = S^2 + r gives a - root^2 = (2 f t root +
    // t^2 + r) / f^2, exactly, in products and quotients by one word.
    Natural x = MulWordNatural(MulWordNatural(root, t), f);
    x = AddNatural(x, x);
    Word low;
    Word high = SplitWord(MulWide(t, t), &low);
    Natural square{low, high};
    Trim(square);
    x = AddNatural(AddNatural(x, square), r);
    for (int i = 0; i < 2; ++i) {
      [[maybe_unused]] Word left = DivWord(x.data(), x.data(), x.size(), f);
      assert(left == 0);
    }
    Trim(x);
    *rem = std::move(x);
  }
  return root;
}

}  // namespace corvelanth::internal
