// The word layer the decimal type is built on: the one place in decimal/
// that names the kernels' headers.
#ifndef CORVELANTH_DECIMAL_WORDS_H_
#define CORVELANTH_DECIMAL_WORDS_H_

#include "kernels/digits.h"
#include "kernels/div.h"
#include "kernels/mul.h"
#include "kernels/scratch.h"
#include "kernels/thresholds.h"
#include "kernels/words.h"

#endif  // CORVELANTH_DECIMAL_WORDS_H_
