// The fast quotient of two digit runs, for division.
#ifndef CORVELANTH_DIVIDE_FAST_QUOTIENT_H_
#define CORVELANTH_DIVIDE_FAST_QUOTIENT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace corvelanth::internal {

struct QuotientDigits {
  // floor(A / B) without leading zeros; "0" when A < B.
  std::string integer;
  // The digits d1 d2 ... of the expansion of A / B after the point, taken
  // while the running remainder is not zero, at most F of them.
  std::string fraction;
};

// The quotient of the whole numbers A (dividend) and B (divisor), given as
// digit runs (ASCII '0' to '9', most significant first) without leading
// zeros, A and B not zero, with at most F = fraction_limit fraction digits:
// what a long division gives that brings down zeros after the integer step
// and stops when the remainder is zero or F fraction digits are out. When
// A 10^F mod B is not zero the fraction has all F digits, trailing zeros
// included; otherwise it ends at its last non-zero digit (the remainder
// became zero there), and may be empty.
//
// A 10^F and B are read as decimal words and floor(A 10^F / B) and the
// remainder are computed in one division (DivideWords); the quotient's last F
// digits are the fraction, its trailing zeros dropped when the remainder is
// zero. A short dividend is first tried with a few fraction digits, which
// settles quotients that end early.
QuotientDigits QuotientRun(std::string_view dividend, std::string_view divisor,
                           std::size_t fraction_limit);

}  // namespace corvelanth::internal

#endif  // CORVELANTH_DIVIDE_FAST_QUOTIENT_H_
