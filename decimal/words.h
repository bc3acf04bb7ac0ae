// The word layer the decimal type is built on: the one place in decimal/
// that names the kernels' headers.
#ifndef CORVELANTH_DECIMAL_WORDS_H_
#define CORVELANTH_DECIMAL_WORDS_H_

#include "divide/word_division.h"
#include "multiply/fast_product.h"
#include "multiply/scratch.h"
#include "multiply/word_arith.h"

#endif  // CORVELANTH_DECIMAL_WORDS_H_
