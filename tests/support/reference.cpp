// Reference routines of the tests and benchmarks.
#include "support/reference.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "divide/divide.h"
#include "kernels/quotient.h"
#include "multiply/product.h"

namespace corvelanth::internal {
namespace {

// Unsigned throughout: the divisions by 10 of the carry chain then compile to
// a multiply and a shift.
unsigned Digit(char c) { return static_cast<unsigned char>(c) - unsigned{'0'}; }
char DigitChar(unsigned d) { return static_cast<char>('0' + d); }

}  // namespace

// AddPartialProduct: for k = 0 .. |row| - 1, s = row[k] + total[k] (0 past
// the end of total) + carry; digit s or s - 10 with carry 0 or 1; "1" for a
// final carry. Works in place: a leading run of "0" in row with no carry
// leaves the digits of total as they are, so it is stepped over.
void AddPartialProduct(std::string& total, std::string_view row) {
  const std::size_t old_length = total.size();
  const std::size_t common = std::min(old_length, row.size());
  std::size_t k = 0;
  while (k < common && row[k] == '0') ++k;
  total.resize(row.size());  // drops what lies beyond the row
  unsigned carry = 0;
  for (; k < common; ++k) {
    assert(DigitArray::IsDigitCell(row[k]) && DigitArray::IsDigitCell(total[k]));
    unsigned s = Digit(row[k]) + Digit(total[k]) + carry;
    carry = s > 9 ? 1 : 0;
    total[k] = DigitChar(s - 10 * carry);
  }
  for (; k < row.size(); ++k) {
    assert(DigitArray::IsDigitCell(row[k]));
    unsigned s = Digit(row[k]) + carry;
    carry = s > 9 ? 1 : 0;
    total[k] = DigitChar(s - 10 * carry);
  }
  if (carry != 0) total.push_back('1');
}

namespace {

// LongMultiplication: for r = n - 1 down to 0, the partial product of second[r]
// is n - 1 - r zeros (the shift) followed by the digits of second[r] times
// first[m - 1], ..., first[0], each digit product plus carry (at most 89)
// giving its units digit and passing its tens digit on, and the final carry
// digit if it is not 0. The row buffer keeps its shift zeros from step to
// step: each step only zeroes the one place where the previous row began.
// The total, reversed, is the run.
std::string LongMultiplication(std::string_view first, std::string_view second) {
  assert(!first.empty() && !second.empty());
  const std::size_t m = first.size();
  const std::size_t n = second.size();
  std::string total;
  total.reserve(m + n);
  std::string row(m + n, '0');
  for (std::size_t r = n; r-- > 0;) {
    const std::size_t shift = n - 1 - r;
    if (shift > 0) row[shift - 1] = '0';
    const unsigned multiplier = Digit(second[r]);
    char* out = row.data() + shift;
    unsigned carry = 0;
    for (std::size_t i = m; i-- > 0;) {
      unsigned p = Digit(first[i]) * multiplier + carry;
      carry = p / 10;
      *out++ = DigitChar(p - 10 * carry);
    }
    if (carry != 0) *out++ = DigitChar(carry);
    AddPartialProduct(total,
                      std::string_view(row.data(), static_cast<std::size_t>(out - row.data())));
  }
  assert(total.size() == m + n - 1 || total.size() == m + n);
  std::reverse(total.begin(), total.end());
  return total;
}

}  // namespace

std::string ProductDigits(std::string_view first, std::string_view second) {
  ShortProductBuffer buffer;
  std::string storage;
  std::string_view run = ProductDigitsView(first, second, buffer, storage);
  if (run.data() == storage.data()) return storage;
  return std::string(run);
}

std::string SchoolbookProductDigits(std::string_view first, std::string_view second) {
  assert(!first.empty() && !second.empty());
  RequireDigitCells(first);
  RequireDigitCells(second);
  return LongMultiplication(first, second);
}

QuotientDigits QuotientRun(std::string_view dividend, std::string_view divisor,
                           std::size_t fraction_limit) {
  QuotientDigits result;
  QuotientRun(dividend, divisor, fraction_limit, result.integer, result.fraction);
  return result;
}

std::string DivideStep(Fields& f, const DigitArray& divisor, DigitArray& dividend) noexcept {
  StepBuffers buffers;
  return DivideStep(f, divisor, dividend, buffers);
}

}  // namespace corvelanth::internal

namespace corvelanth::ModFilter {

// PadLeft: "0" in the first (last_index - digits.LastIndex()) positions, then
// the digits in order.
DigitArray PadLeft(const DigitArray& digits, std::int32_t last_index) {
  assert(last_index > digits.LastIndex());
  std::size_t width = static_cast<std::size_t>(last_index) + 1;
  std::size_t shift = width - digits.size();
  std::string cells;
  cells.reserve(width);
  cells.append(shift, '0');
  cells.append(digits.Cells());
  return DigitArray::FromCells(std::move(cells));
}

// PadRight: the digits in order, then "0" up to last_index.
DigitArray PadRight(const DigitArray& digits, std::int32_t last_index) {
  assert(last_index > digits.LastIndex());
  std::size_t width = static_cast<std::size_t>(last_index) + 1;
  std::string cells;
  cells.reserve(width);
  cells.append(digits.Cells());
  cells.append(width - digits.size(), '0');
  return DigitArray::FromCells(std::move(cells));
}

}  // namespace corvelanth::ModFilter
