// DigitArray: a zero-based array of texts, most significant digit at index 0.
//
// Each element is unset, the empty text, or a text of one character (a digit
// "0" to "9", or a marker such as "E"). The array keeps one byte per element:
// the character itself, or one of two reserved codes for the unset element and
// the empty text. Neither code is a character any element text can hold.
#ifndef CORVELANTH_BASE_DIGIT_ARRAY_H_
#define CORVELANTH_BASE_DIGIT_ARRAY_H_

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "kernels/digit_bytes.h"

namespace corvelanth::internal {

class DigitArray {
 public:
  static constexpr char kUnset = '\0';
  static constexpr char kEmpty = '\x01';

  DigitArray() = default;

  // An array of `count` unset elements.
  static DigitArray Unset(std::size_t count) { return DigitArray(std::string(count, kUnset)); }
  // An array whose elements are the characters of `digits`, in order.
  static DigitArray FromDigits(std::string_view digits) { return DigitArray(std::string(digits)); }
  // An array built from raw cells (characters, kUnset, kEmpty).
  static DigitArray FromCells(std::string cells) { return DigitArray(std::move(cells)); }

  std::size_t size() const noexcept { return cells_.size(); }
  bool empty() const noexcept { return cells_.empty(); }
  // The last index, -1 for an array without elements.
  std::int64_t LastIndex() const noexcept { return static_cast<std::int64_t>(cells_.size()) - 1; }

  char operator[](std::size_t i) const noexcept {
    assert(i < cells_.size());
    return cells_[i];
  }
  char& operator[](std::size_t i) noexcept {
    assert(i < cells_.size());
    return cells_[i];
  }
  bool IsSet(std::size_t i) const noexcept { return (*this)[i] != kUnset; }
  // The text an element holds: empty for the empty text and for an unset
  // element.
  std::string_view Text(std::size_t i) const noexcept {
    const char& c = cells_[i];
    return IsTextCell(c) ? std::string_view(&c, 1) : std::string_view();
  }

  void Append(char cell) { cells_.push_back(cell); }
  void Append(std::string_view cells) { cells_.append(cells); }
  // Makes the array `count` unset elements, as Unset(count) would, keeping
  // the storage it already has.
  void AssignUnset(std::size_t count) { cells_.assign(count, kUnset); }
  // Lengthens the array with unset elements, or shortens it.
  void Resize(std::size_t count) { cells_.resize(count, kUnset); }
  void Reserve(std::size_t count) { cells_.reserve(count); }
  // The number of elements the array holds without allocating.
  std::size_t Capacity() const noexcept { return cells_.capacity(); }
  void Clear() noexcept { cells_.clear(); }

  const std::string& Cells() const noexcept { return cells_; }
  std::string& Cells() noexcept { return cells_; }
  const char* data() const noexcept { return cells_.data(); }
  char* data() noexcept { return cells_.data(); }

  // The array in the form ["1","2",unset], for messages and tests.
  std::string Describe() const;

  friend bool operator==(const DigitArray& a, const DigitArray& b) = default;

  static constexpr bool IsTextCell(char c) noexcept { return c != kUnset && c != kEmpty; }
  static constexpr bool IsDigitCell(char c) noexcept { return c >= '0' && c <= '9'; }
  // Whether every cell is one of "0" to "9". Looks at every cell without
  // stopping: a long array cell by cell, which compilers turn into vector
  // code; a short one a word of eight cells at a time, the last word
  // overlapping the one before it.
  static bool AllDigitCells(std::string_view cells) noexcept {
    const std::size_t n = cells.size();
    if (n < 8 || n > 64) {
      unsigned not_digit = 0;
      for (char c : cells) not_digit |= static_cast<unsigned char>(c - '0') > 9 ? 1u : 0u;
      return not_digit == 0;
    }
    std::uint64_t not_digit = 0;
    for (std::size_t i = 0; i + 8 < n; i += 8)
      not_digit |= NotDigitFlags(LoadEightBytes(cells.data() + i));
    not_digit |= NotDigitFlags(LoadEightBytes(cells.data() + n - 8));
    return not_digit == 0;
  }

 private:
  explicit DigitArray(std::string cells) : cells_(std::move(cells)) {}
  std::string cells_;
};

// Copies the text of every set element of `digits` (the empty text adds
// nothing) to `out`, which has room for digits.size() characters; returns
// the end of the copy.
char* CopySetElements(const DigitArray& digits, char* out);

}  // namespace corvelanth::internal

#endif  // CORVELANTH_BASE_DIGIT_ARRAY_H_
