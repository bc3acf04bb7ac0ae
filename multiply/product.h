// The product of two runs of digit cells, as Multiply places it: short
// factors by a product of words of nine digits formed here without
// allocating, longer ones by ProductRun (kernels/mul.h).
#ifndef CORVELANTH_MULTIPLY_PRODUCT_H_
#define CORVELANTH_MULTIPLY_PRODUCT_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "kernels/thresholds.h"

namespace corvelanth::internal {

// Room for the run of a short product.
struct ShortProductBuffer {
  // Whole words of nine digits for the 2 kShortProductDigits digits.
  char digits[(2 * kShortProductDigits + 8) / 9 * 9];
};

// The exact product of the whole numbers written by `first` (m digit cells)
// and `second` (n digit cells), both most significant first, as a run of
// digit characters, most significant first, of length max(m + n - 1, digits
// of the product): the length of the schoolbook total, whose leading zeros
// (from leading zeros of the factors) are kept. The run is a view: of
// `buffer` for factors of at most kShortProductDigits digits each (nothing
// allocated; ShortProductDigits), else of `storage`, which receives the run
// of ProductRun.
//
// Requires m >= 1 and n >= 1. Fails with 13 when a cell of either run is not
// one of "0" to "9", before any product is formed; exhausted memory fails as
// std::bad_alloc.
std::string_view ProductDigitsView(std::string_view first, std::string_view second,
                                   ShortProductBuffer& buffer, std::string& storage);

// The run of ProductDigitsView for factors of 1 to kShortProductDigits digit
// characters each, formed in `buffer` without allocating: a view of it. The
// factors are split into words of nine digits from the right; each column of
// the word product, at most four products below 10^18 and the carry, stays
// below 2^64; the words covering the m + n digits of the product are
// written from the right and a leading "0" beyond the schoolbook length is
// dropped.
std::string_view ShortProductDigits(std::string_view first, std::string_view second,
                                    ShortProductBuffer& buffer) noexcept;

}  // namespace corvelanth::internal

#endif  // CORVELANTH_MULTIPLY_PRODUCT_H_
