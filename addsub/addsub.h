// Addition and subtraction: operand alignment, the signed dispatcher, the
// magnitude comparison and the column algorithms with carry and borrow.
//
// Every routine works on the fields of one calculator object. The column
// routines run on the raw cells of the digit arrays: one byte per element,
// the digit character itself for an operand digit.
#ifndef CORVELANTH_ADDSUB_ADDSUB_H_
#define CORVELANTH_ADDSUB_ADDSUB_H_

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "component/fields.h"

namespace corvelanth::internal {

// Operation codes of AddSubCore.
inline constexpr std::uint8_t kOperationAdd = 1;
inline constexpr std::uint8_t kOperationSubtract = 2;

// Comparison codes of CompareMagnitudes.
inline constexpr std::uint8_t kFirstIsLarger = 0;
inline constexpr std::uint8_t kSecondIsLarger = 1;
inline constexpr std::uint8_t kMagnitudesEqual = 2;
// Not a comparison: a failure was caught and recorded.
inline constexpr std::uint8_t kComparisonFailed = 3;

// Widens the narrower integer part with leading "0" digits (PadLeft), then
// the narrower fraction part with trailing "0" digits (PadRight); an array
// already as wide as its partner is not touched. Guarded: returns false after
// recording a failure, leaving the integer pair aligned if the failure struck
// while the fraction pair was being widened.
bool AlignOperands(Fields& f) noexcept;

// The dispatcher behind Addtion (operation 1) and Subtraction (operation 2).
// Aligns the operands, replaces ResultInt by n + 2 and ResultFrac by m + 1
// unset slots (n, m: last indices of the aligned integer and fraction parts),
// then chooses by the two signs and, where they differ, by CompareMagnitudes.
// A subtraction works with the second sign inverted for this call only;
// SecondSign itself is never changed. Guarded: returns false after a failure,
// with the error record as the failing routine stored it.
bool AddSubCore(Fields& f, std::uint8_t operation) noexcept;

// Compares the magnitudes of the aligned operands: integer digits from the
// most significant, then fraction digits, by character code (the empty text
// of a never-set operand sorts before every digit). Returns kFirstIsLarger,
// kSecondIsLarger or kMagnitudesEqual. Guarded: on a failure (operands that
// are not aligned, the second narrower than the first) it records the failure
// and returns kComparisonFailed.
std::uint8_t CompareMagnitudes(Fields& f) noexcept;

// Column addition of the aligned magnitudes, fraction columns from the right,
// then integer columns, the carry running through Carry; a final carry sets
// ResultInt[0] to "1". Requires the result arrays sized by AddSubCore.
// Guarded: returns false after recording a failure (13 for a digit slot that
// is not a digit), keeping the columns written before it.
bool AddMagnitudes(Fields& f) noexcept;

// Column subtraction of the smaller aligned magnitude from the larger, the
// borrow running through Carry. second_is_larger selects second minus first;
// otherwise first minus second. ResultInt[0] is never written. Requires the
// result arrays sized by AddSubCore and the minuend strictly larger. Guarded
// like AddMagnitudes.
bool SubtractMagnitudes(Fields& f, bool second_is_larger) noexcept;

// The precondition of both magnitude algorithms: the operands aligned and
// the result arrays sized by AddSubCore.
inline void AssertColumnShape([[maybe_unused]] const Fields& f) {
  assert(f.FirstInt.size() == f.SecondInt.size());
  assert(f.FirstFrac.size() == f.SecondFrac.size());
  assert(f.ResultInt.size() == f.FirstInt.size() + 1);
  assert(f.ResultFrac.size() == f.FirstFrac.size());
}

// The column routines, inline so that the column loops compile to tight
// loops over the cells.

// AddFractionColumn: one column of the addition. s = first + second + Carry
// (at most 19 for digits); ResultFrac[index] gets DigitTable[s] and Carry 0,
// or DigitTable[s - 10] and Carry 1.
inline void AddFractionColumn(Fields& f, std::uint8_t first_digit, std::uint8_t second_digit,
                              std::size_t index) {
  assert(first_digit <= 9 && second_digit <= 9 && f.Carry <= 1);
  assert(index < f.ResultFrac.size());
  std::uint8_t s = static_cast<std::uint8_t>(first_digit + second_digit + f.Carry);
  std::uint8_t carry = s > 9 ? 1 : 0;  // branch-free: the carry is data
  f.ResultFrac[index] = f.DigitTable[s - 10 * carry];
  f.Carry = carry;
}

// AddIntegerColumn: as AddFractionColumn, into ResultInt[index + 1].
inline void AddIntegerColumn(Fields& f, std::uint8_t first_digit, std::uint8_t second_digit,
                             std::size_t index) {
  assert(first_digit <= 9 && second_digit <= 9 && f.Carry <= 1);
  assert(index + 1 < f.ResultInt.size());
  std::uint8_t s = static_cast<std::uint8_t>(first_digit + second_digit + f.Carry);
  std::uint8_t carry = s > 9 ? 1 : 0;  // branch-free: the carry is data
  f.ResultInt[index + 1] = f.DigitTable[s - 10 * carry];
  f.Carry = carry;
}

// SubtractFractionColumn: one column of the subtraction. d = minuend -
// (subtrahend + Carry), between -10 and 9 for digits; ResultFrac[index] gets
// DigitTable[d + 10] and Carry 1 when d is negative, DigitTable[d] and Carry
// 0 otherwise.
inline void SubtractFractionColumn(Fields& f, std::int16_t minuend, std::int16_t subtrahend,
                                   std::size_t index) {
  assert(minuend >= 0 && minuend <= 9 && subtrahend >= 0 && subtrahend <= 9 && f.Carry <= 1);
  assert(index < f.ResultFrac.size());
  std::int16_t d = static_cast<std::int16_t>(minuend - (subtrahend + f.Carry));
  std::uint8_t borrow = d < 0 ? 1 : 0;  // branch-free: the borrow is data
  f.ResultFrac[index] = f.DigitTable[d + 10 * borrow];
  f.Carry = borrow;
}

// SubtractIntegerColumn: as SubtractFractionColumn, into ResultInt[index + 1].
inline void SubtractIntegerColumn(Fields& f, std::int16_t minuend, std::int16_t subtrahend,
                                  std::size_t index) {
  assert(minuend >= 0 && minuend <= 9 && subtrahend >= 0 && subtrahend <= 9 && f.Carry <= 1);
  assert(index + 1 < f.ResultInt.size());
  std::int16_t d = static_cast<std::int16_t>(minuend - (subtrahend + f.Carry));
  std::uint8_t borrow = d < 0 ? 1 : 0;  // branch-free: the borrow is data
  f.ResultInt[index + 1] = f.DigitTable[d + 10 * borrow];
  f.Carry = borrow;
}

// The digit value of an operand cell, for the column loops: the check is
// inline, the failure (13 for anything but "0" to "9") is DigitValue's.
inline std::uint8_t ColumnDigit(char cell) {
  unsigned value = static_cast<unsigned char>(cell) - static_cast<unsigned>('0');
  if (value > 9) return DigitValue(cell);
  return static_cast<std::uint8_t>(value);
}

// The column routines turn a column value into its digit text through
// DigitTable; a table without its ten texts fails with 9, as indexing it
// would, before any column is written.
inline void RequireDigitTable(const Fields& f) {
  if (f.DigitTable.size() < 10) throw Error(9);
}

}  // namespace corvelanth::internal

#endif  // CORVELANTH_ADDSUB_ADDSUB_H_
