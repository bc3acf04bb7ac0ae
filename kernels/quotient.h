// The quotient of two digit runs with a bounded number of fraction digits,
// by one division of words.
#ifndef CORVELANTH_KERNELS_QUOTIENT_H_
#define CORVELANTH_KERNELS_QUOTIENT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace corvelanth::internal {

// The quotient of the whole numbers A (dividend) and B (divisor), given as
// digit runs (ASCII '0' to '9', most significant first) without leading
// zeros, A and B not zero, with at most F = fraction_limit fraction digits:
// what a long division gives that brings down zeros after the integer step
// and stops when the remainder is zero or F fraction digits are out. When
// A 10^F mod B is not zero the fraction has all F digits, trailing zeros
// included; otherwise it ends at its last non-zero digit (the remainder
// became zero there), and may be empty.
//
// The digits replace the contents of `integer` and `fraction`, in the
// storage they have when it is large enough; a failure (std::bad_alloc)
// leaves both as they were. On return `fraction` has room for one more
// element without reallocation. The dividend and divisor must not lie in
// either string.
//
// A 10^F and B are read as decimal words and floor(A 10^F / B) is computed
// in one division (DivideWords); the quotient's last F digits are the
// fraction, its trailing zeros dropped when the remainder is zero. A short
// dividend is first tried with a few fraction digits, which settles
// quotients that end early. A quotient of fewer words than the divisor is
// first found from the divisor's leading words alone (see quotient.cpp),
// which settles it unless the remainder is zero or nearly so; so is the low
// half of a longer quotient by a long divisor. Trailing zeros of the divisor
// are taken off first, and as many digits of A 10^F.
void QuotientRun(std::string_view dividend, std::string_view divisor, std::size_t fraction_limit,
                 std::string& integer, std::string& fraction);

}  // namespace corvelanth::internal

#endif  // CORVELANTH_KERNELS_QUOTIENT_H_
