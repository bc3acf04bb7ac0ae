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

#include "base/fields.h"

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

// Widens the narrower integer part with leading "0" digits (WidenLeft), then
// the narrower fraction part with trailing "0" digits (WidenRight), each in
// its own storage when that is large enough; an array already as wide as its
// partner is not touched. Guarded: returns false after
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
// loops over the cells. They run over raw cells with the carry in a local;
// the magnitude algorithms store it in Carry when the run ends.

// Returned by the column routines when every column was written.
inline constexpr std::size_t kAllColumns = static_cast<std::size_t>(-1);

// AddColumns: columns i = count - 1 down to 0 of the addition. s = first[i]
// + second[i] + carry (at most 19 for digits); out[i] gets table[s] and carry
// 0, or table[s - 10] and carry 1. A column holding a cell that is not a
// digit stops the run before it is written: its index is returned, with the
// carry as that column received it; kAllColumns when every column was
// written.
inline std::size_t AddColumns(const char* first, const char* second, char* out, std::size_t count,
                              const char* table, unsigned& carry) noexcept {
  assert(carry <= 1);
  for (std::size_t i = count; i-- > 0;) {
    unsigned a = static_cast<unsigned char>(first[i]) - unsigned{'0'};
    unsigned b = static_cast<unsigned char>(second[i]) - unsigned{'0'};
    if (a > 9 || b > 9) return i;
    unsigned s = a + b + carry;
    carry = s > 9 ? 1 : 0;  // branch-free: the carry is data
    out[i] = table[s - 10 * carry];
  }
  return kAllColumns;
}

// SubtractColumns: columns i = count - 1 down to 0 of the subtraction. d =
// minuend[i] - (subtrahend[i] + borrow), between -10 and 9 for digits; out[i]
// gets table[d + 10] and borrow 1 when d is negative, table[d] and borrow 0
// otherwise. Stops at a cell that is not a digit as AddColumns does.
inline std::size_t SubtractColumns(const char* minuend, const char* subtrahend, char* out,
                                   std::size_t count, const char* table,
                                   unsigned& borrow) noexcept {
  assert(borrow <= 1);
  for (std::size_t i = count; i-- > 0;) {
    unsigned a = static_cast<unsigned char>(minuend[i]) - unsigned{'0'};
    unsigned b = static_cast<unsigned char>(subtrahend[i]) - unsigned{'0'};
    if (a > 9 || b > 9) return i;
    int d = static_cast<int>(a) - static_cast<int>(b + borrow);
    borrow = d < 0 ? 1 : 0;  // branch-free: the borrow is data
    out[i] = table[d + 10 * static_cast<int>(borrow)];
  }
  return kAllColumns;
}

// The column routines turn a column value into its digit text through
// DigitTable; a table without its ten texts fails with 9, as indexing it
// would, before any column is written.
inline void RequireDigitTable(const Fields& f) {
  if (f.DigitTable.size() < 10) throw Error(9);
}

}  // namespace corvelanth::internal

#endif  // CORVELANTH_ADDSUB_ADDSUB_H_
