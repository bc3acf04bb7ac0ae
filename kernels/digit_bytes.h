// Digit text eight bytes at a time: the load of eight bytes as one integer
// and the test whether they are all digits "0" to "9".
#ifndef CORVELANTH_KERNELS_DIGIT_BYTES_H_
#define CORVELANTH_KERNELS_DIGIT_BYTES_H_

#include <cstdint>
#include <cstring>

namespace corvelanth::internal {

// The eight bytes p[0..7] as one integer, in the machine's byte order.
inline std::uint64_t LoadEightBytes(const char* p) noexcept {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// Zero exactly when every byte of `word` is a digit "0" to "9"; else some
// high bits set. A byte b below 0x80 has its high bit set in word + 0x46..
// when b > '9' and clear in word + 0x50.. when b < '0'; a byte of 0x80 or
// more has it set in `word`. A carry out of a byte, or one that a carry into
// it brings about, comes only from a byte flagged already, so no word of
// digits alone gets a flag. The flags are not a mask of the bytes (beyond
// the first byte flagged they may be wrong): callers test them for zero,
// one word or the OR of several at a time. Keeping the high bits in the
// sums spares the mask that a per-byte answer would need, an operation in
// the loop of DigitRunLength.
constexpr std::uint64_t NotDigitFlags(std::uint64_t word) noexcept {
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  const std::uint64_t above_nine = word + 0x4646464646464646u;
  const std::uint64_t from_zero = word + 0x5050505050505050u;
  return (word | above_nine | ~from_zero) & kHigh;
}

}  // namespace corvelanth::internal

#endif  // CORVELANTH_KERNELS_DIGIT_BYTES_H_
