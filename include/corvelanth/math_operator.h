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
// The operations and the operand setters never throw: they record a failure
// in the object's error record (ErrNum, ErrDescription) and return false where
// they return a value. About, ErrNum, ErrDescription, ExpeledTime and Result
// report a failure by throwing corvelanth::Error and leave the record alone.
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
  ~MathOperator();

  // The identification banner: four lines joined by CR LF, ending in "!".
  std::string About() const;
  // Number and description of the most recent failure caught since
  // construction; 0 and the empty text when there was none.
  int32_t ErrNum() const;
  std::string ErrDescription() const;
  // EndTime minus StartTime of the timed calls, in seconds, rounded to ten
  // decimal places.
  double ExpeledTime() const;

  // Operand intake: any text; see the README for how it is read.
  void FirstNum(std::string_view vFirstNum);
  void SecondNum(std::string_view vSecondNum);

  // The result fields joined into text.
  std::string Result();

  bool Addtion();
  bool Subtraction();
  void Multiply();
  void Division();

 private:
  friend struct internal::FieldsAccess;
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
