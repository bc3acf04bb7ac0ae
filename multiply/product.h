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
// Method: factors of at most kShortProductDigits digits each by
// ShortProductDigits; longer ones by ProductRun (kernels/mul.h),
// the same run by word arithmetic.
std::string ProductDigits(std::string_view first, std::string_view second);

// The longest factors of the short route. Measured against ProductRun (one
// run, the run's allocation included there): 10 x 10 digits in 0.45 of its
// time, 36 x 36 digits in 0.7.
inline constexpr std::size_t kShortProductDigits = 36;

// Room for the run of a short product.
struct ShortProductBuffer {
  // Whole words of nine digits for the 2 kShortProductDigits digits.
  char digits[(2 * kShortProductDigits + 8) / 9 * 9];
};

// The run of ProductDigits for factors of 1 to kShortProductDigits digit
// cells each, formed in `buffer` without allocating: a view of it. The
// factors are split into words of nine digits from the right; each column of
// the word product, at most four products below 10^18 and the carry, stays
// below 2^64; the words covering the m + n digits of the product are
// written from the right and a leading "0" beyond the schoolbook length is
// dropped.
std::string_view ShortProductDigits(std::string_view first, std::string_view second,
                                    ShortProductBuffer& buffer) noexcept;

// ProductDigits, the run as a view: of `buffer` for factors of at most
// kShortProductDigits digits (nothing allocated), else of `storage`, which
// receives the run. Fails as ProductDigits does.
std::string_view ProductDigitsView(std::string_view first, std::string_view second,
                                   ShortProductBuffer& buffer, std::string& storage);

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
