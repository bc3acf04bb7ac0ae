// Corvelanth: exact decimal arithmetic on numbers of any length given as text.
//
// A MathOperator holds two operands and the result of the last operation in
// split decimal form (a sign, integer digits, fraction digits). Set FirstNum
// and SecondNum, call one of Addtion, Subtraction, Multiply or Division, and
// read Result.
//
//   corvelanth::MathOperator calc;
//   calc.FirstNum("12.5");
//   calc.SecondNum("-0.25");
//   calc.Addtion();
//   std::string sum = calc.Result();  // "+12.25"
//
// Failures. The operations and the operand setters never throw (but see
// "Copies and moves" below): they record a failure in the error record
// (ErrNum, ErrDescription) and return false where they return a value.
// About, ErrDescription and Result report a failure by throwing
// corvelanth::Error and leave the record alone; ErrNum and ExpeledTime
// cannot fail. The numbers are the platform's run-time error numbers, with
// its descriptions:
//   5  "Invalid procedure call or argument": Power with an exponent that is
//      not an integer, SquareRoot of a negative operand, DivisionScale set
//      below 0 or above kMaxDivisionScale.
//   6  "Overflow": an operand or result longer than a 32-bit index reaches
//      (about 2^31 digits).
//   7  "Out of memory": memory ran out during the call.
//   9  "Subscript out of range": FirstNum or SecondNum given an empty or
//      all-space text (the operand keeps its value).
//   13 "Type mismatch": Addtion, Multiply, Division or one of the
//      operations below with an operand never set (a new object's integer
//      parts hold no digit).
//
// Reading operands. Any text is accepted and read byte by byte: spaces at
// both ends are trimmed; the sign is the first character if it is "+" or "-"
// (else "+"); the text splits at "." into the integer and fraction parts,
// and with two or more points everything after the first is ignored
// ("1.2.3" reads as 1); only the digits 0-9 of each part count, everything
// else is dropped (control characters, NUL bytes, bytes that are not
// well-formed UTF-8, characters of other scripts). So "1e5" reads as 15,
// "abc" as 0 and "1,234.5" as 1234.5. Only an empty or all-space text is
// refused (error 9; the operand keeps its value). Reading an operand and
// rendering a result take time linear in the text's length.
//
// Threads. Objects share nothing: different objects may be used on
// different threads at the same time, but one object must not be used by
// two threads at once (not even for reading). SetMessageBoxSink may be
// called from any thread. Every call runs on the caller's thread unless
// SetThreadCount (<corvelanth/threads.h>) has allowed more: then the
// products and divisions of the longest operands also use worker threads,
// and the call returns when they are done.
//
// Copies and moves. A copy is a whole independent object. Moving is noexcept
// and leaves the moved-from object a valid new object, as if just
// constructed; it makes its state again on first use, which throws
// std::bad_alloc when memory runs out, as the constructor does.
#ifndef CORVELANTH_MATH_OPERATOR_H_
#define CORVELANTH_MATH_OPERATOR_H_

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "corvelanth/export.h"

namespace corvelanth {

namespace internal {
struct Fields;
struct FieldsAccess;
}  // namespace internal

// A failure with the platform's run-time error number and its description:
// 5 "Invalid procedure call or argument", 6 "Overflow", 7 "Out of memory",
// 9 "Subscript out of range", 13 "Type mismatch".
class CORVELANTH_API Error : public std::exception {
 public:
  explicit Error(int32_t number);
  Error(int32_t number, std::string description);

  int32_t Number() const noexcept { return number_; }
  const std::string& Description() const noexcept { return description_; }
  const char* what() const noexcept override { return description_.c_str(); }

 private:
  int32_t number_;
  std::string description_;
};

class CORVELANTH_API MathOperator {
 public:
  MathOperator();
  MathOperator(const MathOperator& other);
  MathOperator& operator=(const MathOperator& other);
  MathOperator(MathOperator&& other) noexcept;
  MathOperator& operator=(MathOperator&& other) noexcept;
  ~MathOperator();

  // The identification banner: four lines joined by CR LF, ending in "!".
  std::string About() const;
  // Number and description of the most recent failure caught since
  // construction; 0 and the empty text when there was none.
  int32_t ErrNum() const noexcept;
  std::string ErrDescription() const;
  // EndTime minus StartTime of the timed calls, in seconds, rounded to ten
  // decimal places.
  double ExpeledTime() const noexcept;

  // Operand intake: any text, read as "Reading operands" above says.
  void FirstNum(std::string_view vFirstNum);
  void SecondNum(std::string_view vSecondNum);

  // The result fields joined into text.
  std::string Result();

  bool Addtion();
  bool Subtraction();
  void Multiply();
  // The quotient, exact when it ends within DivisionScale fraction digits
  // and cut off (not rounded) there otherwise; a zero divisor gives "E".
  void Division();

  // More operations, on the same protocol: the operands are the numbers
  // FirstNum and SecondNum read (trailing fraction zeros do not count), a
  // failure is recorded as by the four operations (13 for an operand never
  // set, 6 for a result past a 32-bit index, 7 out of memory), StartTime is
  // stamped first and EndTime last on success. A zero result reads "0"
  // without a sign; any other has its sign, no leading zeros and the
  // fraction digits the operation produced.
  //
  // -1, 0 or 1 as the first operand is below, equal to or above the second,
  // by value (1.0 equals 1.00). Writes no result field; 0 on failure.
  int32_t Compare();
  // The remainder of the first operand over the second, with the first's
  // sign and the larger of the two counts of fraction digits (7.5 over 2
  // gives +1.5, -7 over 2 gives -1). A zero divisor gives "E".
  void Remainder();
  // The quotient's integer part, truncated toward zero (-7.5 over 2 gives
  // -3). A zero divisor gives "E".
  void IntegerDivision();
  // The first operand raised to the second, which must be an integer (5
  // otherwise). A power of 0 or more is exact (1.5 to 3 gives +3.375; 0 to
  // 0 gives +1); a negative power is cut after DivisionScale fraction
  // digits as Division cuts a quotient (3 to -1 gives +.33333 with
  // DivisionScale 5; an exact one ends at its last digit: 2 to -2 gives
  // +.25), and zero to a negative power gives "E".
  void Power();
  // The square root of the first operand, cut after DivisionScale fraction
  // digits (2 gives +1.4142 with DivisionScale 4; an exact root ends at its
  // last digit: 4 gives +2); a negative operand fails with 5.
  void SquareRoot();

  // The fraction digits of Division, negative powers and square roots:
  // kDefaultDivisionScale on a new object. Setting a value below 0 or above
  // kMaxDivisionScale fails with 5 and changes nothing. Not timed.
  static constexpr int32_t kDefaultDivisionScale = 9999;
  static constexpr int32_t kMaxDivisionScale = 100'000'000;
  int32_t DivisionScale() const noexcept;
  void DivisionScale(int32_t scale);

 private:
  friend struct internal::FieldsAccess;
  // The state; null for a moved-from object until its next use.
  std::unique_ptr<internal::Fields> fields_;
};

// Helpers for a client that runs many operations on one object, as the
// corvelanth program does.
//
// Clears the error record: ErrNum becomes 0 and ErrDescription the empty
// text. Every failure records a nonzero number, so after ClearError a
// nonzero ErrNum tells that one of the calls made since failed, even when it
// is the same failure as before.
CORVELANTH_API void ClearError(MathOperator& calc) noexcept;

// The number the object read its first (second) operand as, written as a
// plain decimal: "-" for a negative sign, the integer digits, then "." and
// the fraction digits unless the fraction is the lone "0". After
// FirstNum("1e5") FirstNumValue gives "15", after FirstNum("-abc") "-0",
// after FirstNum("-007.0100") "-7.01"; on a new object the empty text. Throws
// std::bad_alloc when memory runs out.
CORVELANTH_API std::string FirstNumValue(const MathOperator& calc);
CORVELANTH_API std::string SecondNumValue(const MathOperator& calc);

// Where the digit filters of operand intake show their message box. The
// default writes the text as one line on standard error. Returns the sink
// that was installed before; a null sink restores the default.
using MessageBoxSink = void (*)(std::string_view text);
CORVELANTH_API MessageBoxSink SetMessageBoxSink(MessageBoxSink sink) noexcept;

}  // namespace corvelanth

#endif  // CORVELANTH_MATH_OPERATOR_H_
