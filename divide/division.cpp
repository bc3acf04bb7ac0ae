// Division: the driver and its preparation.
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "base/operations.h"
#include "divide/divide.h"
#include "filter/mod_filter.h"
#include "kernels/quotient.h"
#include "multiply/multiply.h"

namespace corvelanth::internal {
namespace {

// Removes leading "0" elements while more than one element is left; an
// array without them keeps the storage it shares.
void RemoveLeadingZeros(SharedDigits& digits) {
  const std::string& cells = digits.Cells();
  std::size_t keep_from = 0;
  while (keep_from + 1 < cells.size() && cells[keep_from] == '0') ++keep_from;
  if (keep_from != 0) digits.Mutable().Cells().erase(0, keep_from);
}

// Whether the digit loop below may be left to QuotientRun, which gives the
// same fields for operands of digits: DigitTable maps each value to its own
// digit (else the steps' additions fail or write other texts).
bool FastQuotientApplies(const Fields& f) {
  constexpr std::string_view kDigits = "0123456789";
  return std::string_view(f.DigitTable).substr(0, kDigits.size()) == kDigits;
}

}  // namespace

bool PrepareDivision(Fields& f) noexcept {
  return Guarded(f, [&] {
    if (!FlattenOperands(f)) return false;
    // Long ones share the flattened operands' storage until they change.
    f.DividendDigits.ShareFrom(f.FirstDigits);
    f.DivisorDigits.ShareFrom(f.SecondDigits);
    if (f.FirstScale != f.SecondScale) {
      // Zeros behind the operand with fewer fraction digits scale both by the
      // same power of ten.
      std::int64_t d = std::abs(static_cast<std::int64_t>(f.FirstScale) - f.SecondScale);
      SharedDigits& shorter = f.FirstScale > f.SecondScale ? f.DivisorDigits : f.DividendDigits;
      constexpr std::int64_t kMaxElements = std::numeric_limits<std::int32_t>::max();
      if (d > kMaxElements - static_cast<std::int64_t>(shorter.size())) throw Error(6);
      shorter.Mutable().Cells().append(static_cast<std::size_t>(d), '0');
    }
    RemoveLeadingZeros(f.DividendDigits);
    RemoveLeadingZeros(f.DivisorDigits);
    return true;
  });
}

// Divides the first operand by the second into ResultInt, ResultFrac and
// ResultSign.
//
// ResultInt and ResultFrac become one unset element each and StartTime is
// stamped before the guard. A zero divisor gives ["E"] with an empty sign
// (tested first, so also for 0 / 0), a zero dividend ["0"] with an empty
// sign. Otherwise the first step gives the integer digits, one element per
// character, and each later step brings down a zero and gives one fraction
// digit, until the remainder is zero or DivisionScale + 1 steps (the first
// included) have run; the quotient is then cut off after DivisionScale fraction digits
// (9999 on a new object), unrounded.
// ResultFrac always ends in exactly one unset element. Operands of digits
// only are required (13 otherwise, as in Multiply); the digit steps run only
// for a DigitTable other than the ten digits, and otherwise QuotientRun
// computes the same digits in one division.
//
// Ends at the first failure of the preparation or of a step, which recorded
// it, or of its own, which its tail records; the result fields stay as they
// stand and EndTime is not stamped.
void Division(Fields& f) noexcept {
  f.ResultInt.AssignUnset(1);
  f.ResultFrac.AssignUnset(1);
  f.StartTime = ClockReading();
  Guarded(f, [&] {
    if (!PrepareDivision(f)) return false;
    SetProductSign(f);
    // The divisor is never changed, so the steps read it in place; the
    // working dividend is copied only when the digit steps run.
    const DigitArray& divisor = f.DivisorDigits;
    const std::int32_t scale = f.DivisionScale;
    assert(scale >= 0);
    if (ModFilter::IsAllZero(divisor)) {
      f.ResultInt = DigitArray::FromDigits("E");
      f.ResultSign.clear();
      f.EndTime = ClockReading();
      return true;
    }
    if (ModFilter::IsAllZero(f.DividendDigits)) {
      f.ResultInt = DigitArray::FromDigits("0");
      f.ResultSign.clear();
      f.EndTime = ClockReading();
      return true;
    }
    // A cell that is not a digit (an operand never set) fails with 13 before
    // anything changes, as the first digit step would.
    RequireDigitCells(divisor.Cells());
    RequireDigitCells(f.DividendDigits.Cells());
    if (FastQuotientApplies(f)) {
      // The digits go straight into the result arrays' storage. A failure
      // leaves both as they were (one unset element each); after the
      // digits ResultFrac has room for its final unset element, which
      // cannot fail.
      std::string& fraction = f.ResultFrac.Cells();
      QuotientRun(f.DividendDigits.Cells(), divisor.Cells(), static_cast<std::size_t>(scale),
                  f.ResultInt.Cells(), fraction);
      fraction.push_back(DigitArray::kUnset);
      f.EndTime = ClockReading();
      return true;
    }
    DigitArray dividend = f.DividendDigits;
    StepBuffers buffers;
    bool first_done = false;
    const std::int64_t max_steps = static_cast<std::int64_t>(scale) + 1;
    for (std::int64_t steps = 0; steps != max_steps && !ModFilter::IsAllZero(dividend);) {
      ++steps;
      if (!first_done) {
        std::string text = DivideStep(f, divisor, dividend, buffers);
        if (text.empty()) return false;
        f.ResultInt = DigitArray::FromDigits(text);
        first_done = true;
      } else {
        dividend.Append('0');
        std::string text = DivideStep(f, divisor, dividend, buffers);
        if (text.empty()) return false;
        // Each digit fills the final unset element, and a new one follows
        // (lengthened first, so that the array ends unset whatever happens).
        for (char c : text) {
          f.ResultFrac.Append(DigitArray::kUnset);
          f.ResultFrac[f.ResultFrac.size() - 2] = c;
        }
      }
    }
    f.EndTime = ClockReading();
    return true;
  });
}

}  // namespace corvelanth::internal
