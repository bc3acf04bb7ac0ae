// The fast product of two digit runs.
#include "multiply/fast_product.h"

#include <algorithm>
#include <cassert>
#include <memory>

#include "multiply/word_arith.h"

namespace corvelanth::internal {
namespace {

// The number of digits of d[0..length-1] after its leading zeros.
std::size_t SignificantDigits(const char* d, std::size_t length) {
  std::size_t i = 0;
  while (i < length && d[i] == '0') ++i;
  return length - i;
}

}  // namespace

// The result, most significant digit first, has m + n - 1 digits, or m + n when the product needs
// them: 12 by 34 gives 408, 99 by 99 gives 9801. Leading zeros of the inputs count towards that
// length, so 007 by 05 gives 0035.
std::string ProductRun(const char* a, std::size_t m, const char* b, std::size_t n) {
  assert(m >= 1 && n >= 1);
  const std::size_t padded = m + n - 1;
  const std::size_t la = SignificantDigits(a, m);
  const std::size_t lb = SignificantDigits(b, n);
  if (la == 0 || lb == 0) return std::string(padded, '0');
  // Chosen by significant digits, the longer count first, so zero padding does not sway the
  // choice.
  if (Ntt16Preferred(std::max(la, lb), std::min(la, lb))) {
    const std::size_t wa = Words16ForDigits(la);
    const std::size_t wb = Words16ForDigits(lb);
    // One allocation holds both factors and, behind them, the wa + wb words of the product, so the
    // product never overlaps its inputs.
    std::unique_ptr<Word[]> words(new Word[wa + wb + wa + wb]);
    Word* x = words.get();
    Word* y = x + wa;
    Word* product = y + wb;
    // Reading starts past the leading zeros: 007 has m = 3 and la = 1, so at a + 2.
    WordsFromDigits16(a + (m - la), la, x);
    WordsFromDigits16(b + (n - lb), lb, y);
    MulNtt16(product, x, wa, y, wb);
    const std::size_t length = std::max(padded, DigitCount16(product, wa + wb));
    std::string run(length, '0');
    DigitsFromWords16(product, wa + wb, run.data(), length);
    return run;
  }
  // The same steps on words of eighteen digits; counts, conversions and product must all use the
  // one word size.
  const std::size_t wa = WordsForDigits(la);
  const std::size_t wb = WordsForDigits(lb);
  WordBuffer<64> words(wa + wb + wa + wb);
  Word* x = words.data();
  Word* y = x + wa;
  Word* product = y + wb;
  WordsFromDigits(a + (m - la), la, 0, x);
  WordsFromDigits(b + (n - lb), lb, 0, y);
  MulWords(product, x, wa, y, wb);
  const std::size_t length = std::max(padded, DigitCount(product, wa + wb));
  std::string run(length, '0');
  DigitsFromWords(product, wa + wb, run.data(), length);
  return run;
}

}  // namespace corvelanth::internal
