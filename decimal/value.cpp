// The decimal value: construction from integers, moves, the properties,
// comparison, the hash and the sign operations.
#include <cassert>
#include <limits>
#include <ostream>

#include "decimal/access.h"

namespace corvelanth {

using internal::DecimalAccess;
using internal::Natural;
using internal::Word;

namespace {

// Builds decimals from integers, copies and moves them, and compares and hashes them by value, not
// by form. A value is a coefficient in words of 18 digits, lowest first, with a scale and a sign;
// no words at all means zero. Compare and Hash both ignore trailing zeros, so 1.0 and 1.00 are
// equal and share a hash, and a change to one must keep that agreement. Assignments build a
// temporary first and then swap it in.
Decimal FromMagnitude(std::uint64_t magnitude, bool negative) {
  return DecimalAccess::Make(internal::NaturalFromU64(magnitude), 0, negative);
}

Decimal FromSigned(long long value) {
  // Negating as unsigned is defined for the lowest long long too, which gives 2^63.
  std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return FromMagnitude(magnitude, value < 0);
}

// Word j of x 10^k B^w (B = 10^18) for k < 18, where low = 10^(18-k) and
// high = 10^k: the top 18 - k digits of word j - w of x over the bottom k of
// word j - w - 1.
Word ShiftedWord(const Natural& x, std::size_t w, std::size_t k, Word low, Word high,
                 std::size_t j) noexcept {
  if (j < w) return 0;
  std::size_t i = j - w;
  // A shift by whole words only moves them, which spares the remainder and the division.
  if (k == 0) return i < x.size() ? x[i] : 0;
  // The remainder is below 10^(18-k), so the sum stays below 10^18. With k = 3 the word
  // 123456789012345678 gives 456789012345678000 here and 123 to the word above.
  Word top = i < x.size() ? (x[i] % low) * high : 0;
  Word bottom = (i >= 1 && i - 1 < x.size()) ? x[i - 1] / low : 0;
  return top + bottom;
}

// -1, 0 or 1 as x < y 10^shift, for non-zero x and y; y 10^shift is formed
// word by word from the top, so nothing is allocated.
int CompareShifted(const Natural& x, const Natural& y, std::uint64_t shift) noexcept {
  std::uint64_t dx = internal::NaturalDigits(x);
  std::uint64_t dy = internal::NaturalDigits(y);
  // Different lengths settle it. With equal lengths the shifted y has as many words as x, so the
  // loop below misses none.
  if (dy + shift != dx) return dx < dy + shift ? -1 : 1;
  std::size_t w = static_cast<std::size_t>(shift / internal::kWordDigits);
  std::size_t k = static_cast<std::size_t>(shift % internal::kWordDigits);
  Word low = internal::Pow10Word(internal::kWordDigits - k);
  Word high = internal::Pow10Word(k);
  // The highest word that differs decides, so the order must be from the top.
  for (std::size_t j = x.size(); j-- > 0;) {
    Word yj = ShiftedWord(y, w, k, low, high, j);
    if (x[j] != yj) return x[j] < yj ? -1 : 1;
  }
  return 0;
}

// x mod 2^61 - 1 for x < 2^122.
constexpr std::uint64_t kHashPrime = (std::uint64_t{1} << 61) - 1;
std::uint64_t MulModPrime(std::uint64_t a, std::uint64_t b) noexcept {
  internal::U128 x = internal::MulWide(a, b);
  std::uint64_t hi = internal::Hi(x);
  std::uint64_t lo = internal::Lo(x);
  // 2^61 is 1 modulo the prime, so the bits from 61 up are added to the low 61. A second fold
  // leaves at most the prime plus one, and one subtraction finishes.
  std::uint64_t r = ((hi << 3) | (lo >> 61)) + (lo & kHashPrime);
  r = (r & kHashPrime) + (r >> 61);
  return r >= kHashPrime ? r - kHashPrime : r;
}
std::uint64_t PowModPrime(std::uint64_t base, std::uint64_t n) noexcept {
  std::uint64_t r = 1;
  // Squares and multiplies by the bits of n: for n = 5 the factors are base and base^4. n = 0
  // gives 1.
  for (; n != 0; n >>= 1) {
    if (n & 1) r = MulModPrime(r, base);
    base = MulModPrime(base, base);
  }
  return r;
}

}  // namespace

Decimal::Decimal(int value) : Decimal(FromSigned(value)) {}
Decimal::Decimal(long value) : Decimal(FromSigned(value)) {}
Decimal::Decimal(long long value) : Decimal(FromSigned(value)) {}
Decimal::Decimal(unsigned value) : Decimal(FromMagnitude(value, false)) {}
Decimal::Decimal(unsigned long value) : Decimal(FromMagnitude(value, false)) {}
Decimal::Decimal(unsigned long long value) : Decimal(FromMagnitude(value, false)) {}

Decimal::Decimal(const Decimal& other)
    : words_(internal::CopyNatural(other.words_)),
      scale_(other.scale_),
      negative_(other.negative_) {}

Decimal& Decimal::operator=(const Decimal& other) {
  if (this != &other) {
    // The copy comes first, so *this keeps its value if the allocation throws.
    Decimal copy(other);
    swap(copy);
  }
  return *this;
}

Decimal::Decimal(Decimal&& other) noexcept
    : words_(std::move(other.words_)), scale_(other.scale_), negative_(other.negative_) {
  // The source is left as a plain 0 with scale 0, not with a scale or sign that belonged to the
  // moved words.
  other.words_.clear();
  other.scale_ = 0;
  other.negative_ = false;
}

Decimal& Decimal::operator=(Decimal&& other) noexcept {
  if (this != &other) {
    Decimal moved(std::move(other));
    swap(moved);
  }
  return *this;
}

void Decimal::swap(Decimal& other) noexcept {
  words_.swap(other.words_);
  std::swap(scale_, other.scale_);
  std::swap(negative_, other.negative_);
}

bool Decimal::IsInteger() const noexcept {
  if (words_.empty() || scale_ == 0) return true;
  std::uint64_t whole = static_cast<std::uint64_t>(scale_) / internal::kWordDigits;
  // A non-zero coefficient this short is below 10^scale, so the value lies strictly between -1 and
  // 1.
  if (whole >= words_.size()) return false;
  std::size_t w = static_cast<std::size_t>(whole);
  if (internal::SignificantWords(words_.data(), w) != 0) return false;
  Word part = internal::Pow10Word(static_cast<std::size_t>(scale_ % internal::kWordDigits));
  // The low scale_ digits must all be zero: at scale 20, word 0 entirely and the last two digits
  // of word 1.
  return words_[w] % part == 0;
}

std::int64_t Decimal::Digits() const noexcept {
  std::int64_t digits = static_cast<std::int64_t>(internal::NaturalDigits(words_));
  // Zeros after the point count: 0.05 has coefficient 5 but two digits. Zero at scale 0 counts as
  // one.
  if (digits < scale_) digits = scale_;
  return digits < 1 ? 1 : digits;
}

// coefficient 10^-scale modulo the prime 2^61 - 1, which 10 does not divide:
// 1.0 and 1.00 give 10 / 10 and 100 / 100, the same residue.
std::size_t Decimal::Hash() const noexcept {
  std::uint64_t base = internal::kWordBase % kHashPrime;
  std::uint64_t h = 0;
  // Horner's rule from the top word, reduced at each step so that h stays below the prime.
  for (std::size_t i = words_.size(); i-- > 0;) {
    h = MulModPrime(h, base) + words_[i] % kHashPrime;
    if (h >= kHashPrime) h -= kHashPrime;
  }
  // By Fermat's little theorem 10^(p-2) is the inverse of 10 modulo the prime p.
  std::uint64_t inverse10 = PowModPrime(10, kHashPrime - 2);
  h = MulModPrime(h, PowModPrime(inverse10, static_cast<std::uint64_t>(scale_)));
  // The residue of -x is p - h; a zero residue stays zero, as p itself is out of range.
  if (negative_ && h != 0) h = kHashPrime - h;
  // A final mix, so that small values spread over the buckets.
  h ^= h >> 31;
  h *= 0x9e3779b97f4a7c15u;
  h ^= h >> 29;
  return static_cast<std::size_t>(h);
}

int Compare(const Decimal& a, const Decimal& b) noexcept {
  int sa = a.Sign();
  int sb = b.Sign();
  if (sa != sb) return sa < sb ? -1 : 1;
  // Zeros are equal at any scale, and CompareShifted needs non-zero operands.
  if (sa == 0) return 0;
  const Natural& ca = DecimalAccess::Coefficient(a);
  const Natural& cb = DecimalAccess::Coefficient(b);
  int magnitude;
  if (a.Scale() >= b.Scale()) {
    magnitude = CompareShifted(ca, cb, static_cast<std::uint64_t>(a.Scale() - b.Scale()));
  } else {
    // The operand with the smaller scale is the one shifted, so the arguments trade places and the
    // sign flips back. For -3 and -2.5, 25 against 30 gives -1, hence magnitude 1 and the result
    // -1.
    magnitude = -CompareShifted(cb, ca, static_cast<std::uint64_t>(b.Scale() - a.Scale()));
  }
  return sa > 0 ? magnitude : -magnitude;
}

Decimal Decimal::operator-() const& {
  Decimal r = *this;
  // Zero never becomes negative, which Sign and the hash would otherwise have to allow for.
  r.negative_ = !r.negative_ && !r.words_.empty();
  return r;
}

Decimal Decimal::operator-() && {
  // Takes over the words of the expiring value instead of copying them.
  Decimal r = std::move(*this);
  r.negative_ = !r.negative_ && !r.words_.empty();
  return r;
}

Decimal Abs(const Decimal& a) { return a.IsNegative() ? -a : a; }

std::ostream& operator<<(std::ostream& out, const Decimal& value) {
  // The number goes out as one string, so a stream width pads it as a whole.
  return out << value.ToString();
}

}  // namespace corvelanth
