// The total of a long multiplication: the exact product of two runs of
// digits. Multiply computes every product through ProductDigits and only
// places the run it returns, so the method behind it can change without
// touching Multiply.
#ifndef CORVELANTH_MULTIPLY_PRODUCT_H_
#define CORVELANTH_MULTIPLY_PRODUCT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace corvelanth::internal {

// The exact product of the whole numbers written by `first` (m digits) and
// `second` (n digits), both most significant first, as a run of digit
// characters, most significant first, of length max(m + n - 1, digits of
// the product): the length of the schoolbook total, whose leading zeros
// (from leading zeros of the factors) are kept.
//
// Requires m >= 1 and n >= 1. Fails with 13 when a cell of either run is not
// one of "0" to "9", before any product is formed; exhausted memory fails as
// std::bad_alloc.
//
// Method: for fewer than kFastProductDigitPairs digit products (m x n), long
// multiplication (SchoolbookProductDigits); from there on ProductRun
// (multiply/fast_product.h), the same run by word arithmetic.
std::string ProductDigits(std::string_view first, std::string_view second);

// The number of digit products m x n from which ProductDigits uses
// ProductRun. Measured (bench/kernels_bench.cpp, BM_ProductDigitsBy): long
// multiplication costs about 4 ns a digit product and 10 ns a row,
// ProductRun about 90 ns for short factors.
inline constexpr std::size_t kFastProductDigitPairs = 16;

// ProductDigits by long multiplication alone, whatever the length. Each digit
// of `second`, from the last, times the whole of `first` gives a partial
// product, shifted one place further per step, added into a running total by
// AddPartialProduct. O(m * n) digit steps; the partial product and the total
// each live in one buffer sized once.
std::string SchoolbookProductDigits(std::string_view first, std::string_view second);

// Adds the partial product `row` into the running `total`. Both are reversed
// digit texts (least significant digit first); an empty total stands for an
// unset one. The sum covers exactly the length of `row` (characters of
// `total` beyond it are not carried over), plus a final "1" for a carry out.
// Long multiplication never hands in a total longer than the row.
void AddPartialProduct(std::string& total, std::string_view row);

}  // namespace corvelanth::internal

#endif  // CORVELANTH_MULTIPLY_PRODUCT_H_
