// Double-word arithmetic for the word kernels: 128-bit values, the full
// product of two 64-bit values, and division of a 128-bit value by a 64-bit
// divisor with a precomputed reciprocal.
//
// Compilers with a 128-bit integer type get it as U128; elsewhere U128 is a
// pair of 64-bit halves and the product is put together from four 32-bit
// products. Code uses U128 only through MakeU128, Hi, Lo, MulWide, +, +=, -,
// -= (modulo 2^128), ==, < and >.
#ifndef CORVELANTH_KERNELS_WIDE_H_
#define CORVELANTH_KERNELS_WIDE_H_

#include <bit>
#include <cassert>
#include <cstdint>

namespace corvelanth::internal {

#if defined(__SIZEOF_INT128__) && !defined(CORVELANTH_PORTABLE_WIDE_MATH)

__extension__ typedef unsigned __int128 U128;

constexpr U128 MakeU128(std::uint64_t hi, std::uint64_t lo) {
  return (static_cast<U128>(hi) << 64) | lo;
}
constexpr std::uint64_t Hi(U128 x) { return static_cast<std::uint64_t>(x >> 64); }
constexpr std::uint64_t Lo(U128 x) { return static_cast<std::uint64_t>(x); }
constexpr U128 MulWide(std::uint64_t a, std::uint64_t b) { return static_cast<U128>(a) * b; }

#else

struct U128 {
  std::uint64_t hi = 0;
  std::uint64_t lo = 0;
  constexpr U128() = default;
  constexpr U128(std::uint64_t low) : lo(low) {}  // NOLINT: widens like an integer
  constexpr U128(std::uint64_t high, std::uint64_t low) : hi(high), lo(low) {}
  constexpr U128& operator+=(U128 y) {
    lo += y.lo;
    hi += y.hi + (lo < y.lo);
    return *this;
  }
  constexpr U128& operator-=(U128 y) {
    hi -= y.hi + (lo < y.lo);
    lo -= y.lo;
    return *this;
  }
  friend constexpr U128 operator+(U128 x, U128 y) { return x += y; }
  friend constexpr U128 operator-(U128 x, U128 y) { return x -= y; }
  friend constexpr bool operator==(U128 x, U128 y) { return x.hi == y.hi && x.lo == y.lo; }
  friend constexpr bool operator<(U128 x, U128 y) {
    return x.hi != y.hi ? x.hi < y.hi : x.lo < y.lo;
  }
  friend constexpr bool operator>(U128 x, U128 y) { return y < x; }
};

constexpr U128 MakeU128(std::uint64_t hi, std::uint64_t lo) { return U128(hi, lo); }
constexpr std::uint64_t Hi(U128 x) { return x.hi; }
constexpr std::uint64_t Lo(U128 x) { return x.lo; }
constexpr U128 MulWide(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t mask = 0xffffffffu;
  std::uint64_t a0 = a & mask, a1 = a >> 32, b0 = b & mask, b1 = b >> 32;
  std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  std::uint64_t middle = (p00 >> 32) + (p01 & mask) + (p10 & mask);
  return U128(p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & mask));
}

#endif

constexpr std::uint64_t MulHigh(std::uint64_t a, std::uint64_t b) { return Hi(MulWide(a, b)); }

// Division of a 128-bit value by a fixed divisor d, 0 < d < 2^64, with the
// quotient below 2^64 (the value below d 2^64).
//
// The divisor is shifted to have its top bit set, and the quotient is
// estimated from the reciprocal v = floor((2^128 - 1) / dn) - 2^64 of the
// shifted divisor dn with two products and corrected at most twice (Moller and
// Granlund, "Improved division by invariant integers"). The first correction,
// needed about half the time, is done with a conditional move instead of a
// branch (DivRemHalves).
class WideDivisor {
 public:
  constexpr explicit WideDivisor(std::uint64_t d)
      : d_(d), shift_(std::countl_zero(d)), dn_(d << shift_) {
    assert(d != 0);
    // floor((2^128 - 1) / dn) - 2^64 = floor(((2^64 - 1 - dn) 2^64 + 2^64 - 1) / dn).
    inverse_ = DivideNormalized(~dn_, ~std::uint64_t{0}, dn_);
  }

  constexpr std::uint64_t divisor() const { return d_; }
  // The shift that sets the divisor's top bit, the divisor shifted by it,
  // and the reciprocal of that (floor((2^128 - 1) / dn) - 2^64).
  constexpr int shift() const { return shift_; }
  constexpr std::uint64_t normalized() const { return dn_; }
  constexpr std::uint64_t reciprocal() const { return inverse_; }

  // The quotient of n by d; the remainder goes to *rem. Requires Hi(n) < d.
  constexpr std::uint64_t DivRem(U128 n, std::uint64_t* rem) const {
    assert(Hi(n) < d_);
    std::uint64_t u1 = Hi(n), u0 = Lo(n);
    if (shift_ != 0) {
      u1 = (u1 << shift_) | (u0 >> (64 - shift_));
      u0 <<= shift_;
    }
    const std::uint64_t q = DivRemShifted(MakeU128(u1, u0), rem);
    *rem >>= shift_;
    return q;
  }

  // The quotient of n by d for n given shifted left by shift() bits (ns = n
  // 2^shift, Hi(ns) < normalized()); the remainder, shifted the same way,
  // goes to *rem_shifted. Saves the shifts where the remainder is kept
  // shifted from one division to the next.
  constexpr std::uint64_t DivRemShifted(U128 ns, std::uint64_t* rem_shifted) const {
    assert(Hi(ns) < dn_);
    return DivRemHalves(Hi(ns), Lo(ns), rem_shifted);
  }

  // DivRemShifted's step on the halves of ns = u1 2^64 + u0 (u1 <
  // normalized()), the remainder shifted to *rem_shifted: its sums on
  // 64-bit words, where 128-bit sums built from halves (MakeU128) went
  // through the stack, a store and a load on the chain of every division.
  // (q1, q0) = v u1 + (u1 + 1, u0), the remainder u0 - q1 dn modulo 2^64,
  // corrected once by a conditional move (a mask costs four more steps on
  // the chain) and rarely once more.
  // The static form takes dn and v = floor((2^128 - 1) / dn) - 2^64 from
  // the caller, for a loop that keeps them in registers.
  constexpr std::uint64_t DivRemHalves(std::uint64_t u1, std::uint64_t u0,
                                       std::uint64_t* rem_shifted) const {
    return DivRemHalves(u1, u0, dn_, inverse_, rem_shifted);
  }
  static constexpr std::uint64_t DivRemHalves(std::uint64_t u1, std::uint64_t u0, std::uint64_t dn,
                                              std::uint64_t v, std::uint64_t* rem_shifted) {
    assert((dn >> 63) != 0 && u1 < dn);
    const U128 t = MulWide(v, u1);
    const std::uint64_t q0 = Lo(t) + u0;
    std::uint64_t q1 = Hi(t) + u1 + 1 + static_cast<std::uint64_t>(q0 < Lo(t));
    std::uint64_t x = u0 - q1 * dn;
    const bool over = x > q0;
    q1 -= static_cast<std::uint64_t>(over);
    x = over ? x + dn : x;
    if (x >= dn) [[unlikely]] {
      ++q1;
      x -= dn;
    }
    *rem_shifted = x;
    return q1;
  }

 private:
  // (hi 2^64 + lo) / d for a divisor with the top bit set and hi < d; only
  // for the reciprocal. Long division in base 2^32 (Knuth's algorithm D with
  // two quotient digits): each digit is estimated from the top digit of d by
  // one 64-bit division and lowered, at most twice, by the test with d's
  // second digit.
  static constexpr std::uint64_t DivideNormalized(std::uint64_t hi, std::uint64_t lo,
                                                  std::uint64_t d) {
    assert((d >> 63) != 0 && hi < d);
    constexpr std::uint64_t b = std::uint64_t{1} << 32;
    const std::uint64_t d1 = d >> 32, d0 = d & (b - 1);
    const std::uint64_t n1 = lo >> 32, n0 = lo & (b - 1);
    // The digit q of (u 2^32 + n) / d, for u < d; *rest = u 2^32 + n - q d.
    auto digit = [=](std::uint64_t u, std::uint64_t n, std::uint64_t* rest) {
      std::uint64_t q = u / d1;
      std::uint64_t r = u - q * d1;
      while (q >= b || q * d0 > ((r << 32) | n)) {
        --q;
        r += d1;
        if (r >= b) break;
      }
      *rest = (u << 32) + n - q * d;  // below d, so modulo 2^64 is exact
      return q;
    };
    std::uint64_t rest = 0;
    const std::uint64_t q1 = digit(hi, n1, &rest);
    const std::uint64_t q0 = digit(rest, n0, &rest);
    return (q1 << 32) | q0;
  }

  std::uint64_t d_;
  int shift_;
  std::uint64_t dn_;
  std::uint64_t inverse_ = 0;
};

}  // namespace corvelanth::internal

#endif  // CORVELANTH_KERNELS_WIDE_H_
