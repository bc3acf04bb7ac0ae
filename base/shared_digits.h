// SharedDigits: a DigitArray whose copies share one storage until one of them
// is changed.
//
// The operand fields and the working fields of multiplication and division
// hold the same digits more than once: the flattened form of a whole number
// is its integer digits, and a division's dividend and divisor are mostly
// the flattened operands themselves. Held as SharedDigits, such a copy costs
// a reference instead of the digits again. Reading goes through the held
// array (a const DigitArray&); writing through assignment or Mutable, which
// give the field an array of its own first when it shares one. The shared
// digits are never changed, so fields of objects on different threads may
// share them.
#ifndef CORVELANTH_BASE_SHARED_DIGITS_H_
#define CORVELANTH_BASE_SHARED_DIGITS_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/digit_array.h"

namespace corvelanth::internal {

// The arrays shared are the long ones (kShareMinElements elements or more),
// whose copy would take an allocation anyway; a shorter one is copied, as a
// DigitArray would be, so that short jobs allocate as they always have.
inline constexpr std::size_t kShareMinElements = 4096;

class SharedDigits {
 public:
  SharedDigits() = default;
  SharedDigits(const DigitArray& digits) : own_(digits) {}  // NOLINT: a field's value
  SharedDigits(DigitArray&& digits) noexcept
      : own_(std::move(digits)) {}  // NOLINT: a field's value

  // A copy holds the same storage when the original shares its own, and a
  // copy of the digits otherwise, as a DigitArray's would.
  SharedDigits(const SharedDigits&) = default;
  SharedDigits& operator=(const SharedDigits&) = default;
  SharedDigits(SharedDigits&&) noexcept = default;
  SharedDigits& operator=(SharedDigits&&) noexcept = default;

  // The field becomes `digits`, copied into the storage it holds of its own;
  // a failure (std::bad_alloc) leaves it as it was.
  SharedDigits& operator=(const DigitArray& digits) {
    own_ = digits;
    shared_.reset();
    return *this;
  }
  SharedDigits& operator=(DigitArray&& digits) noexcept {
    own_ = std::move(digits);
    shared_.reset();
    return *this;
  }
  // The field becomes the array of `cells`, as operator= does.
  void Assign(std::string_view cells) {
    own_.Cells().assign(cells);
    shared_.reset();
  }

  // The field becomes the digits of `source`: for a long array the same
  // storage (source's own storage moves behind the shared reference, one
  // small allocation the first time), else a copy in the field's own
  // storage. A failure (std::bad_alloc) leaves both as they were.
  void ShareFrom(SharedDigits& source) {
    if (this == &source) return;
    if (source.size() < kShareMinElements) {
      *this = source.get();
      return;
    }
    if (!source.shared_) {
      source.shared_ = std::make_shared<const DigitArray>(std::move(source.own_));
      source.own_ = DigitArray();
    }
    shared_ = source.shared_;
    own_ = DigitArray();  // its storage is not needed any more
  }

  // The held array.
  const DigitArray& get() const noexcept { return shared_ ? *shared_ : own_; }
  operator const DigitArray&() const noexcept { return get(); }  // NOLINT: reads as the array

  // The array to change in place: the field's own, a copy of the shared
  // digits made first (std::bad_alloc then leaves the field as it was).
  DigitArray& Mutable() {
    if (shared_) {
      own_ = *shared_;
      shared_.reset();
    }
    return own_;
  }

  // Whether the field holds shared storage (which Mutable would copy).
  bool IsShared() const noexcept { return shared_ != nullptr; }
  // Whether both hold the same storage.
  bool SharesWith(const SharedDigits& other) const noexcept {
    return shared_ != nullptr && shared_ == other.shared_;
  }

  std::size_t size() const noexcept { return get().size(); }
  bool empty() const noexcept { return get().empty(); }
  std::int64_t LastIndex() const noexcept { return get().LastIndex(); }
  char operator[](std::size_t i) const noexcept { return get()[i]; }
  const char* data() const noexcept { return get().data(); }
  std::size_t Capacity() const noexcept { return get().Capacity(); }
  const std::string& Cells() const noexcept { return get().Cells(); }
  std::string Describe() const { return get().Describe(); }

  friend bool operator==(const SharedDigits& a, const SharedDigits& b) noexcept {
    return a.get() == b.get();
  }
  friend bool operator==(const SharedDigits& a, const DigitArray& b) noexcept {
    return a.get() == b;
  }

 private:
  DigitArray own_;                            // the digits when not shared (empty when shared)
  std::shared_ptr<const DigitArray> shared_;  // the digits shared, when they are
};

}  // namespace corvelanth::internal

#endif  // CORVELANTH_BASE_SHARED_DIGITS_H_
