// Construction, reset, the error record and timing members, and the public
// class forwarding to the routines on its fields.
#include <cmath>
#include <new>
#include <type_traits>
#include <utility>

#include "base/digit_array.h"
#include "component/fields.h"
#include "component/operations.h"

namespace corvelanth {
namespace internal {

void ResetValues(Fields& f) {
  f.FirstInt = DigitArray::FromCells(std::string(1, DigitArray::kEmpty));
  f.SecondInt = DigitArray::FromCells(std::string(1, DigitArray::kEmpty));
  f.ResultInt = DigitArray::FromCells(std::string(1, DigitArray::kEmpty));
  f.FirstFrac = DigitArray::FromDigits("0");
  f.SecondFrac = DigitArray::FromDigits("0");
  f.ResultFrac = DigitArray::FromDigits("0");
  f.DigitTable.clear();
  f.LastErrNum = 0;
  f.LastErrDescription.clear();
  f.StartTime = 0;
  f.EndTime = 0;
}

namespace {

// Runs an unguarded member: a failure reaches the caller as an Error.
template <typename Body>
auto Unguarded(Body&& body) -> decltype(body()) {
  try {
    return body();
  } catch (const Error&) {
    throw;
  } catch (...) {
    throw CurrentFailure();
  }
}

}  // namespace
}  // namespace internal

using internal::Fields;

MathOperator::MathOperator() : fields_(std::make_unique<Fields>()) {
  internal::ResetValues(*fields_);
  fields_->DigitTable = "0123456789";
}

MathOperator::MathOperator(const MathOperator& other)
    : fields_(std::make_unique<Fields>(*other.fields_)) {}

// Copies all of `other` before replacing anything: an assignment that runs
// out of memory throws with this object as it was, not with some fields
// taken from `other` and the rest its own.
MathOperator& MathOperator::operator=(const MathOperator& other) {
  static_assert(std::is_nothrow_move_assignable_v<Fields>);
  if (this != &other) {
    Fields copy(*other.fields_);
    *fields_ = std::move(copy);
  }
  return *this;
}

MathOperator::~MathOperator() = default;

std::string MathOperator::About() const {
  return internal::Unguarded([] { return internal::Banner(); });
}

int32_t MathOperator::ErrNum() const { return fields_->LastErrNum; }

std::string MathOperator::ErrDescription() const {
  return internal::Unguarded([&] { return fields_->LastErrDescription; });
}

// EndTime - StartTime rounded to ten decimal places, ties to the even digit
// (nearbyint rounds so in the default rounding mode).
double MathOperator::ExpeledTime() const {
  double elapsed = fields_->EndTime - fields_->StartTime;
  return std::nearbyint(elapsed * 1e10) / 1e10;
}

void MathOperator::FirstNum(std::string_view vFirstNum) { internal::FirstNum(*fields_, vFirstNum); }

void MathOperator::SecondNum(std::string_view vSecondNum) {
  internal::SecondNum(*fields_, vSecondNum);
}

std::string MathOperator::Result() {
  return internal::Unguarded([&] { return internal::Result(*fields_); });
}

bool MathOperator::Addtion() { return internal::Addtion(*fields_); }
bool MathOperator::Subtraction() { return internal::Subtraction(*fields_); }
void MathOperator::Multiply() { internal::Multiply(*fields_); }
void MathOperator::Division() { internal::Division(*fields_); }

}  // namespace corvelanth
