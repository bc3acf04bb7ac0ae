// Construction, reset, the error record and timing members, and the public
// class forwarding to the routines on its fields.
#include <cmath>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "base/digit_array.h"
#include "base/fields.h"
#include "base/operations.h"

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

std::unique_ptr<Fields> NewFields() {
  auto f = std::make_unique<Fields>();
  ResetValues(*f);
  f->DigitTable = "0123456789";
  return f;
}

Fields& StateOf(std::unique_ptr<Fields>& fields) {
  if (!fields) fields = NewFields();
  return *fields;
}

const Fields& NewObjectFields() {
  static const std::unique_ptr<Fields> fields = NewFields();
  return *fields;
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

MathOperator::MathOperator() : fields_(internal::NewFields()) {}

MathOperator::MathOperator(const MathOperator& other)
    : fields_(other.fields_ ? std::make_unique<Fields>(*other.fields_) : nullptr) {}

// Copies all of `other` before replacing anything: an assignment that runs
// out of memory throws with this object as it was, not with some fields
// taken from `other` and the rest its own.
MathOperator& MathOperator::operator=(const MathOperator& other) {
  static_assert(std::is_nothrow_move_assignable_v<Fields>);
  if (this != &other) {
    if (!other.fields_) {
      fields_.reset();
    } else if (!fields_) {
      fields_ = std::make_unique<Fields>(*other.fields_);
    } else {
      Fields copy(*other.fields_);
      *fields_ = std::move(copy);
    }
  }
  return *this;
}

// The state moves; `other` is left without one, which stands for a new
// object until its next use makes one.
MathOperator::MathOperator(MathOperator&& other) noexcept : fields_(std::move(other.fields_)) {}

MathOperator& MathOperator::operator=(MathOperator&& other) noexcept {
  fields_ = std::move(other.fields_);  // a self-move leaves the state as it is
  return *this;
}

MathOperator::~MathOperator() = default;

std::string MathOperator::About() const {
  return internal::Unguarded([] { return internal::Banner(); });
}

int32_t MathOperator::ErrNum() const noexcept { return fields_ ? fields_->LastErrNum : 0; }

std::string MathOperator::ErrDescription() const {
  return internal::Unguarded([&] { return fields_ ? fields_->LastErrDescription : std::string(); });
}

// EndTime - StartTime rounded to ten decimal places, ties to the even digit
// (nearbyint rounds so in the default rounding mode).
double MathOperator::ExpeledTime() const noexcept {
  if (!fields_) return 0;
  double elapsed = fields_->EndTime - fields_->StartTime;
  return std::nearbyint(elapsed * 1e10) / 1e10;
}

void MathOperator::FirstNum(std::string_view vFirstNum) {
  internal::FirstNum(internal::StateOf(fields_), vFirstNum);
}

void MathOperator::SecondNum(std::string_view vSecondNum) {
  internal::SecondNum(internal::StateOf(fields_), vSecondNum);
}

std::string MathOperator::Result() {
  return internal::Unguarded([&] { return internal::Result(internal::StateOf(fields_)); });
}

bool MathOperator::Addtion() { return internal::Addtion(internal::StateOf(fields_)); }
bool MathOperator::Subtraction() { return internal::Subtraction(internal::StateOf(fields_)); }
void MathOperator::Multiply() { internal::Multiply(internal::StateOf(fields_)); }
void MathOperator::Division() { internal::Division(internal::StateOf(fields_)); }

int32_t MathOperator::Compare() { return internal::Compare(internal::StateOf(fields_)); }
void MathOperator::Remainder() { internal::Remainder(internal::StateOf(fields_)); }
void MathOperator::IntegerDivision() { internal::IntegerDivision(internal::StateOf(fields_)); }
void MathOperator::Power() { internal::Power(internal::StateOf(fields_)); }
void MathOperator::SquareRoot() { internal::SquareRoot(internal::StateOf(fields_)); }

int32_t MathOperator::DivisionScale() const noexcept {
  return fields_ ? fields_->DivisionScale : kDefaultDivisionScale;
}

void MathOperator::DivisionScale(int32_t scale) {
  internal::SetDivisionScale(internal::StateOf(fields_), scale);
}

}  // namespace corvelanth
