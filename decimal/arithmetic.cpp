// Sums, differences and products of decimals, and the compound assignments.
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <utility>

#include "decimal/access.h"

namespace corvelanth {

using internal::DecimalAccess;
using internal::Natural;
using internal::Word;

namespace {

// a + b, or a - b when `subtract`. Equal scales: the magnitudes added, or
// the smaller taken from the larger. Otherwise the coefficient at the
// smaller scale is brought up to the larger inside the sum or difference
// (AddShiftedNatural, SubShiftedNatural), not written out first. The
// result's words are written in the returned value itself (AddNaturalTo
// and the others), not moved into it.
Decimal AddSigned(const Decimal& a, const Decimal& b, bool subtract) {
  const Natural& ca = DecimalAccess::Coefficient(a);
  const Natural& cb = DecimalAccess::Coefficient(b);
  bool negative_a = a.IsNegative();
  bool negative_b = b.IsNegative() != (subtract && !b.IsZero());
  Decimal r;
  Natural* out = &DecimalAccess::MutableCoefficient(r);
  bool negative;
  if (a.Scale() == b.Scale()) {
    DecimalAccess::SetScale(r, a.Scale());
    if (negative_a == negative_b) {
      internal::AddNaturalTo(out, ca, cb);
      negative = negative_a;
    } else if (internal::CompareNatural(ca, cb) >= 0) {
      internal::SubNaturalTo(out, ca, cb);
      negative = negative_a;
    } else {
      internal::SubNaturalTo(out, cb, ca);
      negative = negative_b;
    }
  } else {
    // x at the larger scale, y 10^s beside it.
    bool a_up = a.Scale() < b.Scale();
    const Natural& x = a_up ? cb : ca;
    const Natural& y = a_up ? ca : cb;
    bool negative_x = a_up ? negative_b : negative_a;
    bool negative_y = a_up ? negative_a : negative_b;
    DecimalAccess::SetScale(r, a_up ? b.Scale() : a.Scale());
    auto s = static_cast<std::uint64_t>(a_up ? b.Scale() - a.Scale() : a.Scale() - b.Scale());
    if (negative_x == negative_y) {
      internal::AddShiftedNaturalTo(out, x, y, s);
      negative = negative_x;
    } else {
      bool shifted_larger = false;
      internal::SubShiftedNaturalTo(out, x, y, s, &shifted_larger);
      negative = shifted_larger ? negative_y : negative_x;
    }
  }
  DecimalAccess::SetNegative(r, negative);
  return r;
}

}  // namespace

Decimal operator+(const Decimal& a, const Decimal& b) { return AddSigned(a, b, false); }
Decimal operator-(const Decimal& a, const Decimal& b) { return AddSigned(a, b, true); }

// A throw leaves a as it was, as for the compound forms.
Decimal operator+(Decimal&& a, const Decimal& b) {
  a += b;
  return std::move(a);
}
Decimal operator-(Decimal&& a, const Decimal& b) {
  a -= b;
  return std::move(a);
}

Decimal operator*(const Decimal& a, const Decimal& b) {
  std::int64_t scale = a.Scale() + b.Scale();
  internal::CheckScale(scale);
  return DecimalAccess::Make(
      internal::MulNatural(DecimalAccess::Coefficient(a), DecimalAccess::Coefficient(b)), scale,
      a.IsNegative() != b.IsNegative());
}

namespace {

// a += b, or a -= b when `subtract`, for operands of one scale, in a's own
// words: the only allocation (a's run grown to the longer operand's size
// plus a carry word) comes before the first word is written, so that a
// throw leaves a as it was, and no allocation is made when a's capacity
// holds the result. b may be a. The magnitudes added, or the smaller taken
// from the larger in one pass (AddWordsChained and SubWordsChained write
// over either operand).
void AddSignedInPlace(Decimal& a, const Decimal& b, bool subtract) {
  assert(a.Scale() == b.Scale());
  bool negative_a = a.IsNegative();
  bool negative_b = b.IsNegative() != (subtract && !b.IsZero());
  Natural& ca = DecimalAccess::MutableCoefficient(a);
  const Natural& cb = DecimalAccess::Coefficient(b);
  std::size_t na = ca.size();
  std::size_t nb = cb.size();
  if (negative_a == negative_b) {
    // b's words above a's copied in (a shorter b is not a), the sum over
    // the words both have, the carry through the rest.
    std::size_t n = na > nb ? na : nb;
    std::size_t common = na < nb ? na : nb;
    ca.reserve(n + 1);
    const internal::Word* wb = cb.data();  // after the reserve, for b = a
    if (nb > na) {
      ca.resize(nb);  // within the capacity, every new word written here
      std::copy(wb + na, wb + nb, ca.data() + na);
    }
    Word carry = internal::AddWordsChained(ca.data(), ca.data(), wb, common);
    if (carry != 0) carry = internal::AddWordInPlace(ca.data() + common, n - common, carry);
    if (carry != 0) ca.push_back(carry);
    DecimalAccess::SetNegative(a, negative_a);
    return;
  }
  int c = internal::CompareNatural(ca, cb);
  if (c >= 0) {
    // |a| - |b| over b's words, the borrow through the rest of a's.
    Word borrow = internal::SubWordsChained(ca.data(), ca.data(), cb.data(), nb);
    if (borrow != 0) borrow = internal::SubWordInPlace(ca.data() + nb, na - nb, borrow);
    assert(borrow == 0);
    internal::Trim(ca);
    DecimalAccess::SetNegative(a, negative_a);
    return;
  }
  // |b| - |a| with |a| < |b| (so b is not a, and na <= nb): a's run
  // widened to b's, b's words above a's copied in, the difference over a's
  // words and the borrow through the rest.
  ca.resize(nb);
  std::copy(cb.data() + na, cb.data() + nb, ca.data() + na);
  Word borrow = internal::SubWordsChained(ca.data(), cb.data(), ca.data(), na);
  if (borrow != 0) borrow = internal::SubWordInPlace(ca.data() + na, nb - na, borrow);
  assert(borrow == 0);
  static_cast<void>(borrow);
  internal::Trim(ca);
  DecimalAccess::SetNegative(a, negative_b);
}

// a += b, or a -= b when `subtract`, for b at a smaller scale than a's, when
// the magnitudes add: b's coefficient brought up inside the sum, written
// over a's words. False (nothing done) when they do not.
bool AddShiftedInPlace(Decimal& a, const Decimal& b, bool subtract) {
  assert(a.Scale() > b.Scale());
  bool negative_b = b.IsNegative() != (subtract && !b.IsZero());
  if (!a.IsZero() && !b.IsZero() && a.IsNegative() != negative_b) return false;
  bool negative = a.IsZero() ? negative_b : a.IsNegative();
  internal::AddShiftedInPlace(DecimalAccess::MutableCoefficient(a), DecimalAccess::Coefficient(b),
                              static_cast<std::uint64_t>(a.Scale() - b.Scale()));
  DecimalAccess::SetNegative(a, negative);
  return true;
}

}  // namespace

// At one scale, and for sums of magnitudes with the right side at the
// smaller scale, the result is written over the left side's words;
// otherwise, as for * and %, it is computed aside and moved in. Either way
// a throw leaves the left side as it was.
Decimal& Decimal::operator+=(const Decimal& other) {
  if (scale_ == other.scale_) {
    AddSignedInPlace(*this, other, false);
    return *this;
  }
  if (scale_ > other.scale_ && AddShiftedInPlace(*this, other, false)) return *this;
  return *this = *this + other;
}
Decimal& Decimal::operator-=(const Decimal& other) {
  if (scale_ == other.scale_) {
    AddSignedInPlace(*this, other, true);
    return *this;
  }
  if (scale_ > other.scale_ && AddShiftedInPlace(*this, other, true)) return *this;
  return *this = *this - other;
}
Decimal& Decimal::operator*=(const Decimal& other) { return *this = *this * other; }
Decimal& Decimal::operator%=(const Decimal& other) { return *this = *this % other; }

}  // namespace corvelanth
