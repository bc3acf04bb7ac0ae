// Reference routines of the tests and benchmarks: the digit-by-digit
// methods the library's products and quotients are checked against, and the
// convenience forms of library routines that only tests call. None of them
// is on a path of the library.
#ifndef CORVELANTH_TESTS_SUPPORT_REFERENCE_H_
#define CORVELANTH_TESTS_SUPPORT_REFERENCE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/digit_array.h"
#include "base/fields.h"

namespace corvelanth::internal {

// ProductDigitsView (multiply/product.h) with the run in a string of its own.
std::string ProductDigits(std::string_view first, std::string_view second);

// ProductDigits by long multiplication alone, whatever the length. Each digit
// of `second`, from the last, times the whole of `first` gives a partial
// product, shifted one place further per step, added into a running total by
// AddPartialProduct. O(m * n) digit steps; the partial product and the total
// each live in one buffer sized once. Fails with 13 as ProductDigits does.
std::string SchoolbookProductDigits(std::string_view first, std::string_view second);

// Adds the partial product `row` into the running `total`. Both are reversed
// digit texts (least significant digit first); an empty total stands for an
// unset one. The sum covers exactly the length of `row` (characters of
// `total` beyond it are not carried over), plus a final "1" for a carry out.
// Long multiplication never hands in a total longer than the row.
void AddPartialProduct(std::string& total, std::string_view row);

// The digits of QuotientRun (kernels/quotient.h).
struct QuotientDigits {
  // floor(A / B) without leading zeros; "0" when A < B.
  std::string integer;
  // The digits d1 d2 ... of the expansion of A / B after the point, taken
  // while the running remainder is not zero, at most F of them.
  std::string fraction;
};

// QuotientRun into a QuotientDigits of its own.
QuotientDigits QuotientRun(std::string_view dividend, std::string_view divisor,
                           std::size_t fraction_limit);

// DivideStep (divide/divide.h) with buffers of its own.
std::string DivideStep(Fields& f, const DigitArray& divisor, DigitArray& dividend) noexcept;

}  // namespace corvelanth::internal

namespace corvelanth::ModFilter {

using internal::DigitArray;

// A new array with indices 0 to last_index: the elements of `digits` in the
// last positions, "0" before them. Requires last_index > digits.LastIndex().
// (The library widens in place: WidenLeft.)
DigitArray PadLeft(const DigitArray& digits, std::int32_t last_index);
// A new array with indices 0 to last_index: the elements of `digits` first,
// "0" after them. Requires last_index > digits.LastIndex(). (The library
// widens in place: WidenRight.)
DigitArray PadRight(const DigitArray& digits, std::int32_t last_index);

}  // namespace corvelanth::ModFilter

#endif  // CORVELANTH_TESTS_SUPPORT_REFERENCE_H_
