// The long-division step and its digit routines.
#include <algorithm>
#include <cassert>
#include <utility>

#include "divide/divide.h"
#include "filter/mod_filter.h"

namespace corvelanth::internal {
namespace {

// The value of a digit cell; 13 for anything but "0" to "9" (the
// subtraction wraps every other cell above 9).
inline unsigned Digit(char cell) {
  unsigned value = static_cast<unsigned char>(cell) - static_cast<unsigned>('0');
  if (value > 9) throw Error(13);
  return value;
}

// The digit texts by value, from DigitTable; 9 when it lacks an entry.
const char* DigitTexts(const Fields& f) {
  if (f.DigitTable.size() < 10) throw Error(9);
  return f.DigitTable.data();
}

[[maybe_unused]] bool HasLeadingZero(const DigitArray& digits) {
  return digits.size() > 1 && digits[0] == '0';
}

// Appends `digit` to the remainder; a remainder of ["0"] is replaced instead,
// so that it never gains a leading zero.
void BringDown(DigitArray& remainder, char digit) {
  if (remainder.size() == 1 && remainder[0] == '0') {
    remainder[0] = digit;
  } else {
    remainder.Append(digit);
  }
}

// Finds one quotient digit: counts the multiples of the divisor that fit into
// `b.remainder` (less than ten, since the remainder is below ten times the
// divisor) and leaves the remainder reduced by the largest of them. The count
// goes into a fresh accumulator; the running multiple and the last multiple
// equal count x divisor and (count - 1) x divisor after each pass. Returns
// false when AddDivisor or SubtractMultiple recorded a failure.
bool FindQuotientDigit(Fields& f, const DigitArray& divisor, StepBuffers& b, char& digit) {
  b.accumulator.Cells().assign(1, DigitArray::kEmpty);
  b.running.Cells().assign(divisor.Cells());
  bool counted = false;
  std::uint8_t code = ModFilter::CompareDigits(b.running, b.remainder);
  while (code == 1) {
    AddToQuotient(f, b.accumulator, "1");
    counted = true;
    b.last.Cells().assign(b.running.Cells());
    if (!AddDivisor(f, b.running)) return false;
    code = ModFilter::CompareDigits(b.running, b.remainder);
  }
  if (code == 2) {
    // The running multiple meets the remainder exactly.
    AddToQuotient(f, b.accumulator, "1");
    b.remainder.Cells().assign(1, '0');
  } else if (counted) {
    std::optional<DigitArray> reduced = SubtractMultiple(f, std::move(b.remainder), b.last);
    if (!reduced) return false;
    b.remainder = std::move(*reduced);
  }
  // A count below ten is one element: its digit, or the empty text for none.
  assert(b.accumulator.size() == 1);
  digit = b.accumulator[0] == DigitArray::kEmpty ? '0' : b.accumulator[0];
  return true;
}

}  // namespace

void AddToQuotient(const Fields& f, DigitArray& accumulator, std::string_view number) {
  const char* table = DigitTexts(f);
  const std::size_t length = number.size();
  unsigned carry = 0;
  // Position k of the number counted from its units digit meets accumulator
  // element k; past the number's first digit the carry goes on while it is 1.
  for (std::size_t k = 0; k < length || carry == 1; ++k) {
    unsigned sum = carry + (k < length ? Digit(number[length - 1 - k]) : 0);
    if (k == accumulator.size()) {
      accumulator.Append(DigitArray::kEmpty);
    } else if (accumulator[k] != DigitArray::kEmpty) {
      sum += Digit(accumulator[k]);
    }
    carry = sum > 9 ? 1 : 0;
    accumulator[k] = table[sum - 10 * carry];
  }
}

bool AddDivisor(Fields& f, DigitArray& multiple) noexcept {
  return Guarded(f, [&] {
    const DigitArray& divisor = f.DivisorDigits;
    if (multiple.size() < divisor.size()) throw Error(9);
    const char* table = DigitTexts(f);
    const char* d = divisor.data();
    char* m = multiple.data();
    unsigned carry = 0;
    std::size_t j = multiple.size();
    // The division spends its time in this loop: the digit checks are
    // written out rather than called.
    for (std::size_t i = divisor.size(); i-- > 0;) {
      --j;
      unsigned a = static_cast<unsigned char>(d[i]) - static_cast<unsigned>('0');
      unsigned b = static_cast<unsigned char>(m[j]) - static_cast<unsigned>('0');
      if (a > 9 || b > 9) throw Error(13);
      unsigned sum = a + b + carry;
      carry = sum > 9 ? 1 : 0;
      m[j] = table[sum - 10 * carry];
    }
    while (carry == 1 && j > 0) {
      --j;
      unsigned sum = Digit(m[j]) + carry;
      carry = sum > 9 ? 1 : 0;
      m[j] = table[sum - 10 * carry];
    }
    // A carry out of the first digit: the sum is one digit longer.
    if (carry == 1) multiple.Cells().insert(multiple.Cells().begin(), table[1]);
    return true;
  });
}

std::optional<DigitArray> SubtractMultiple(Fields& f, DigitArray dividend,
                                           const DigitArray& multiple) noexcept {
  std::optional<DigitArray> remainder;
  Guarded(f, [&] {
    assert(multiple.size() <= dividend.size());
    const char* table = DigitTexts(f);
    char* n = dividend.data();
    const char* m = multiple.data();
    const std::size_t m_size = multiple.size();
    unsigned borrow = 0;
    // Column k counted from the units meets the multiple's k-th digit from
    // the right, or 0 where the multiple has none.
    for (std::size_t i = dividend.size(), k = 0; i-- > 0; ++k) {
      unsigned a = static_cast<unsigned char>(n[i]) - static_cast<unsigned>('0');
      unsigned b = k < m_size
                       ? static_cast<unsigned char>(m[m_size - 1 - k]) - static_cast<unsigned>('0')
                       : 0;
      if (a > 9 || b > 9) throw Error(13);
      unsigned minuend = a, subtrahend = b + borrow;
      borrow = minuend < subtrahend ? 1 : 0;
      n[i] = table[minuend + 10 * borrow - subtrahend];
    }
    assert(borrow == 0);
    // Leading zeros go; the units digit always stays.
    std::string& cells = dividend.Cells();
    std::size_t first = cells.find_first_not_of('0');
    if (first == std::string::npos) first = cells.size() - 1;
    cells.erase(0, std::min(first, cells.size() - 1));
    remainder = std::move(dividend);
    return true;
  });
  return remainder;
}

std::string DivideStep(Fields& f, const DigitArray& divisor, DigitArray& dividend,
                       StepBuffers& b) noexcept {
  std::string quotient;
  bool done = Guarded(f, [&] {
    RequireDigitCells(divisor.Cells());
    RequireDigitCells(dividend.Cells());
    assert(!divisor.empty() && !dividend.empty());
    assert(!HasLeadingZero(divisor) && !HasLeadingZero(dividend));
    assert(!ModFilter::IsAllZero(divisor));
    switch (ModFilter::CompareDigits(divisor, dividend)) {
      case 2:  // equal: a count of one
        b.accumulator.Cells().assign(1, DigitArray::kEmpty);
        AddToQuotient(f, b.accumulator, "1");
        quotient.push_back(b.accumulator[0]);
        dividend.Cells().assign(1, '0');
        return true;
      case 0:  // the divisor is greater: the dividend is the remainder
        quotient.push_back('0');
        return true;
      default:
        break;
    }
    // The remainder never grows past one digit more than the divisor; the
    // multiples reach that length at most.
    const std::size_t head = divisor.size() - 1;
    b.remainder.Reserve(divisor.size() + 1);
    b.running.Reserve(divisor.size() + 1);
    b.last.Reserve(divisor.size() + 1);
    b.remainder.Cells().assign(dividend.data(), head);
    for (std::size_t i = head; i < dividend.size(); ++i) {
      BringDown(b.remainder, dividend[i]);
      char digit;
      if (!FindQuotientDigit(f, divisor, b, digit)) return false;
      if (!quotient.empty() || digit != '0') quotient.push_back(digit);
    }
    if (quotient.empty()) quotient.push_back('0');
    // The dividend takes the remainder's storage and hands its own to the
    // buffers for the next step.
    std::swap(dividend, b.remainder);
    return true;
  });
  if (!done) return std::string();
  return quotient;
}

}  // namespace corvelanth::internal
