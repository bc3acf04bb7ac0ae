// The state of one MathOperator object as a plain struct. Every routine of the
// calculator works on a Fields; the public class holds one and forwards to
// them. Tests reach it through FieldsAccess.
#ifndef CORVELANTH_COMPONENT_FIELDS_H_
#define CORVELANTH_COMPONENT_FIELDS_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/digit_array.h"
#include "base/failure.h"
#include "base/shared_digits.h"
#include "corvelanth/math_operator.h"

namespace corvelanth::internal {

// A text of one character, "+" or "-", or the empty text.
using SignText = std::string;

// Whether two texts are the same; a sign text of one character is compared
// without a call.
inline bool SameText(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  return a.size() == 1 ? a[0] == b[0] : a == b;
}

// Makes `to` the text `from`; a text of one character replacing another is
// written in place.
inline void AssignText(std::string& to, std::string_view from) {
  if (from.size() == 1 && to.size() == 1) {
    to.front() = from.front();
  } else {
    to.assign(from);
  }
}

struct Fields {
  // The operand arrays are SharedDigits: a long whole operand's flattened
  // form holds its integer digits' storage, not a copy of them, until one of
  // the two changes.
  SharedDigits FirstInt;
  SharedDigits SecondInt;
  DigitArray ResultInt;
  SharedDigits FirstFrac;
  SharedDigits SecondFrac;
  DigitArray ResultFrac;
  SignText FirstSign;
  SignText SecondSign;
  SignText ResultSign;
  std::uint8_t Carry = 0;
  // The ten digit texts "0" to "9", position k holding the digit k.
  std::string DigitTable;
  // Working fields of multiplication and division. A division's dividend
  // and divisor share the flattened operands' storage when they hold the
  // same digits.
  SharedDigits FirstDigits;
  SharedDigits SecondDigits;
  std::int32_t FirstScale = 0;
  std::int32_t SecondScale = 0;
  SharedDigits DivisorDigits;
  SharedDigits DividendDigits;
  // The error record.
  std::int32_t LastErrNum = 0;
  std::string LastErrDescription;
  // Clock readings of the timed calls.
  double StartTime = 0;
  double EndTime = 0;
  // The fraction digits of Division, negative powers and square roots, 0 to
  // MathOperator::kMaxDivisionScale; construction sets it, ResetValues
  // leaves it alone.
  std::int32_t DivisionScale = MathOperator::kDefaultDivisionScale;
};

// Gives each operand array one element ("" for the integer parts, "0" for
// the fraction parts), empties DigitTable, clears the error record and zeroes
// both clock readings. Signs, Carry and the working fields are left alone.
void ResetValues(Fields& f);

// Fails with 13 unless every cell is a digit.
inline void RequireDigitCells(std::string_view cells) {
  if (!DigitArray::AllDigitCells(cells)) throw Error(13);
}

// A failure tail: stores the failure in flight in the error record.
void RecordCurrentFailure(Fields& f) noexcept;

// Runs `body` under a guard: a failure it raises is recorded in the error
// record and the guard returns false.
template <typename Body>
bool Guarded(Fields& f, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    RecordCurrentFailure(f);
    return false;
  }
}

// The fields of a new object: every operand array one element, DigitTable
// "0123456789", nothing recorded. Throws std::bad_alloc.
std::unique_ptr<Fields> NewFields();
// The state an object's pointer holds, made new first when it holds none
// (the object was moved from). Throws std::bad_alloc.
Fields& StateOf(std::unique_ptr<Fields>& fields);
// The fields of a new object, made once for the process, for reading the
// state of an object that holds none.
const Fields& NewObjectFields();

struct FieldsAccess {
  // The state, made first for a moved-from object.
  static Fields& Of(MathOperator& m) { return StateOf(m.fields_); }
  static const Fields& Of(const MathOperator& m) {
    return m.fields_ ? *m.fields_ : NewObjectFields();
  }
  // The state, or null for a moved-from object that has not been used since.
  static Fields* IfAny(MathOperator& m) noexcept { return m.fields_.get(); }
};

}  // namespace corvelanth::internal

#endif  // CORVELANTH_COMPONENT_FIELDS_H_
