// Multiply for long operands of digits: the product formed from the operand
// arrays themselves, the flattened copies and the result arrays made only
// once the factors' words are gone.
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

#include "filter/mod_filter.h"
#include "kernels/digits.h"
#include "kernels/mul.h"
#include "kernels/ntt.h"
#include "kernels/scratch.h"
#include "multiply/multiply.h"
#include "multiply/product.h"

namespace corvelanth::internal {
namespace {

constexpr std::size_t kMaxElements = std::numeric_limits<std::int32_t>::max();

// One operand as FlattenOne would flatten it, read in place: the flattened
// length and scale, and its significant digits as two runs, `high` (integer
// digits) followed by `low` (fraction digits), either possibly empty.
struct OperandRuns {
  std::size_t length = 0;
  std::size_t scale = 0;
  std::string_view high;
  std::string_view low;
  std::size_t digits() const { return high.size() + low.size(); }
};

// The runs of the operand (int_part, frac_part), or false when flattening it
// would fail: more elements than a 32-bit index reaches. The cells are not
// looked at beyond the leading zeros.
bool RunsOf(const DigitArray& int_part, const DigitArray& frac_part, OperandRuns& runs) {
  std::string_view int_cells = int_part.Cells();
  std::string_view frac_cells = frac_part.Cells();
  const bool int_zero = ModFilter::IsAllZero(int_part);
  const bool frac_zero = ModFilter::IsAllZero(frac_part);
  if (!int_zero && int_cells.size() > kMaxElements) return false;
  runs.length = int_zero ? 1 : int_cells.size();
  if (!frac_zero) {
    if (frac_cells.size() > kMaxElements - runs.length) return false;
    runs.length += frac_cells.size();
    runs.scale = frac_cells.size();
    runs.low = frac_cells;
  }
  if (!int_zero) runs.high = int_cells.substr(int_cells.find_first_not_of('0'));
  if (runs.high.empty() && !runs.low.empty()) {
    runs.low = runs.low.substr(runs.low.find_first_not_of('0'));
  }
  return true;
}

// Whether every cell of both parts is a digit.
bool AllDigits(const DigitArray& int_part, const DigitArray& frac_part) {
  return DigitArray::AllDigitCells(int_part.Cells()) &&
         DigitArray::AllDigitCells(frac_part.Cells());
}

// The product's words, `count` of them, of sixteen digits when `sixteen`.
struct ProductOfWords {
  std::unique_ptr<Word[]> words;
  std::size_t count = 0;
  bool sixteen = false;
};

// The product's words. Where Ntt16Preferred picks the transform on words of
// sixteen digits, the factors' words live only while MulNtt16 runs. Where
// MulWords would take the transform, the product is made over the factors'
// words (ntt::MulNttOver), which need no space of their own; else the
// factors' words live only while MulWords runs.
ProductOfWords ProductWords(const OperandRuns& a, const OperandRuns& b) {
  const std::size_t la = std::max(a.digits(), b.digits());
  const std::size_t lb = std::min(a.digits(), b.digits());
  if (Ntt16Preferred(la, lb)) {
    const std::size_t wa = Words16ForDigits(a.digits());
    const std::size_t wb = Words16ForDigits(b.digits());
    ProductOfWords product{std::unique_ptr<Word[]>(new Word[wa + wb]), wa + wb, true};
    WordBuffer<1> factors(wa + wb);
    WordsFromRuns16(a.high, a.low, factors.data());
    WordsFromRuns16(b.high, b.low, factors.data() + wa);
    MulNtt16(product.words.get(), factors.data(), wa, factors.data() + wa, wb);
    return product;
  }
  const std::size_t wa = WordsForDigits(a.digits());
  const std::size_t wb = WordsForDigits(b.digits());
  const std::size_t shorter = std::min(wa, wb);
  ProductOfWords product{std::unique_ptr<Word[]>(new Word[wa + wb]), wa + wb, false};
  if (shorter >= kKaratsubaWords && NttPreferred(std::max(wa, wb), shorter)) {
    WordsFromRuns(a.high, a.low, 0, product.words.get());
    WordsFromRuns(b.high, b.low, 0, product.words.get() + wa);
    ntt::MulNttOver(product.words.get(), wa, wb);
    return product;
  }
  WordBuffer<64> factors(wa + wb);
  WordsFromRuns(a.high, a.low, 0, factors.data());
  WordsFromRuns(b.high, b.low, 0, factors.data() + wa);
  MulWords(product.words.get(), factors.data(), wa, factors.data() + wa, wb);
  return product;
}

}  // namespace

// The words of the factors are read from the operand arrays, so the peak
// holds the operands, the words and the transform's buffers, not the
// flattened copies or the result arrays, which come after. The steps that
// Multiply runs before its product (flattening, the sign, the result arrays
// of unset positions) run after it here; when the product fails they are
// run before the failure is passed on, so that the fields are left as
// Multiply leaves them on a failure of its product.
std::optional<bool> MultiplyLongOperands(Fields& f) {
  OperandRuns a, b;
  if (!RunsOf(f.FirstInt, f.FirstFrac, a) || !RunsOf(f.SecondInt, f.SecondFrac, b)) {
    return std::nullopt;
  }
  if (a.digits() == 0 || b.digits() == 0) return std::nullopt;  // the zero shortcut
  if (a.length + b.length > kMaxElements || a.scale + b.scale > kMaxElements) return std::nullopt;
  if (std::max(a.length, b.length) <= kShortProductDigits) return std::nullopt;
  if (!AllDigits(f.FirstInt, f.FirstFrac) || !AllDigits(f.SecondInt, f.SecondFrac)) {
    return std::nullopt;
  }

  const std::size_t int_size = a.length + b.length;
  const std::size_t frac_size = a.scale + b.scale + 1;
  auto prepare = [&] {
    if (!FlattenOperands(f)) return false;
    SetProductSign(f);
    f.ResultInt.AssignUnset(int_size);
    f.ResultFrac.AssignUnset(frac_size);
    return true;
  };
  ProductOfWords product;
  try {
    product = ProductWords(a, b);
  } catch (...) {
    if (prepare()) throw;
    return false;
  }
  if (!prepare()) return false;
  assert(f.FirstDigits.size() == a.length && f.SecondDigits.size() == b.length);

  // The total of int_size - 1 digits or more, written into ResultInt; its
  // last S digits move to ResultFrac and their places become unset again.
  const std::size_t scale = frac_size - 1;
  const Word* words = product.words.get();
  const std::size_t count = product.count;
  const std::size_t length = std::max(
      int_size - 1, product.sixteen ? DigitCount16(words, count) : DigitCount(words, count));
  assert(length <= int_size && length > scale);
  char* total = f.ResultInt.data();
  if (product.sixteen) {
    DigitsFromWords16(words, count, total, length);
  } else {
    DigitsFromWords(words, count, total, length);
  }
  std::memcpy(f.ResultFrac.data(), total + (length - scale), scale);
  std::memset(total + (length - scale), DigitArray::kUnset, scale);
  return true;
}

}  // namespace corvelanth::internal
