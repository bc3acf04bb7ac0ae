// Division: the driver's preparation and the long-division step with its
// digit routines.
//
// The step divides whole numbers held as digit arrays without leading zeros.
// It finds the quotient digit by digit, school fashion: the dividend's digits
// are brought down one at a time into a running remainder, and each quotient
// digit is the count of divisor multiples (at most nine) that fit into it.
#ifndef CORVELANTH_DIVIDE_DIVIDE_H_
#define CORVELANTH_DIVIDE_DIVIDE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/fields.h"

namespace corvelanth::internal {

// The most steps one Division runs on a new object (DivisionScale 9999): the
// integer step and 9999 fraction steps.
inline constexpr std::int32_t kMaxDivisionSteps = 10000;

// Flattens both operands, then builds DividendDigits and DivisorDigits: the
// flattened digits with zeros appended to the one with fewer fraction digits
// (both become whole numbers times one power of ten), leading zeros removed
// down to one element. Guarded: returns false once a failure is recorded,
// also when FlattenOperands recorded one.
bool PrepareDivision(Fields& f) noexcept;

// Working arrays of the step, kept between the steps of one division so that
// their storage is reused. Their contents mean nothing between steps.
struct StepBuffers {
  DigitArray remainder;    // the running remainder, digits brought down into it
  DigitArray running;      // the multiple of the divisor being tried
  DigitArray last;         // the last multiple not greater than the remainder
  DigitArray accumulator;  // the count of one quotient digit, units first
};

// One long-division step: returns the integer quotient of `dividend` by
// `divisor` as digit text without leading zeros ("0" when the dividend is the
// smaller) and replaces `dividend` by the remainder, without leading zeros
// (["0"] when the division comes out even).
//
// Preconditions: both arrays hold digits without leading zeros, the divisor is
// not zero, and f.DivisorDigits holds the divisor's digits (AddDivisor adds
// it). An element that is not a digit fails with 13 before anything changes.
//
// Algorithm: equal arrays give "1" and ["0"], a greater divisor "0" and the
// dividend unchanged. Otherwise the remainder starts with the dividend's
// first (divisor length - 1) digits, which are too few to hold the divisor;
// for each further digit, it is brought down and the multiples of the divisor
// are counted up while they stay below the remainder, then the last one that
// fits is subtracted. Each quotient digit costs at most nine additions.
//
// Guarded: on failure the failure is recorded (by this step or by AddDivisor
// or SubtractMultiple), the empty text is returned and `dividend` is left as
// it was.
std::string DivideStep(Fields& f, const DigitArray& divisor, DigitArray& dividend,
                       StepBuffers& buffers) noexcept;

// Adds f.DivisorDigits to `multiple` in place, right-aligned, by column
// addition; a carry out of the first digit puts a "1" in front. Requires a
// multiple at least as long as the divisor (9 otherwise). Guarded: returns
// false once a failure is recorded, the multiple changed as far as it got.
bool AddDivisor(Fields& f, DigitArray& multiple) noexcept;

// `dividend` minus `multiple` by column subtraction with borrow, without
// leading zeros (["0"] for an even result). Requires a dividend not smaller
// than the multiple. Works in the dividend's own storage, so a moved-in
// dividend costs no allocation. Guarded: no value once a failure is recorded.
std::optional<DigitArray> SubtractMultiple(Fields& f, DigitArray dividend,
                                           const DigitArray& multiple) noexcept;

// Adds `number` (decimal digits, most significant first) to `accumulator`, a
// whole number held units first, whose elements are digits or the empty text
// (counting as 0); the accumulator grows as the carry needs. Not guarded:
// fails with 13 for a non-digit.
void AddToQuotient(const Fields& f, DigitArray& accumulator, std::string_view number);

}  // namespace corvelanth::internal

#endif  // CORVELANTH_DIVIDE_DIVIDE_H_
