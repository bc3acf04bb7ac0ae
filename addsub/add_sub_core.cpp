// Addtion and Subtraction: the timed public operations, their dispatcher and
// the magnitude comparison.
#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>
#include <string_view>

#include "addsub/addsub.h"
#include "base/clock.h"
#include "base/operations.h"

namespace corvelanth::internal {
namespace {

// Compares two operand arrays of one width element by element from index 0,
// by character code: negative, zero or positive as for memcmp. Walks the
// indices of `first`; a `second` that ends before a difference is found
// fails with 9, as reading past its last index would.
int OrderOfDigits(const DigitArray& first, const DigitArray& second) {
  std::size_t common = std::min(first.size(), second.size());
  int order = std::memcmp(first.data(), second.data(), common);
  if (order != 0) return order;
  if (second.size() < first.size()) throw Error(9);
  return 0;
}

// The timed wrapper of both public operations: StartTime on entry, EndTime
// only when the dispatcher succeeded.
bool TimedAddSub(Fields& f, std::uint8_t operation) noexcept {
  return Guarded(f, [&] {
    f.StartTime = ClockReading();
    if (!AddSubCore(f, operation)) return false;
    f.EndTime = ClockReading();
    return true;
  });
}

}  // namespace

bool Addtion(Fields& f) noexcept { return TimedAddSub(f, kOperationAdd); }

bool Subtraction(Fields& f) noexcept { return TimedAddSub(f, kOperationSubtract); }

// AddSubCore:
//   1. align the operands;
//   2. size ResultInt (n + 2 slots, slot 0 for a final carry) and ResultFrac
//      (m + 1 slots), all unset;
//   3. for a subtraction, take the second sign inverted, in a local only;
//   4. equal signs: ResultSign is the first sign, the magnitudes are added;
//   5. different signs: by CompareMagnitudes, the smaller magnitude is
//      subtracted from the larger and ResultSign is the larger one's sign;
//      equal magnitudes give the zero result: no sign, "0" in ResultInt[0]
//      and ResultFrac[0], every other slot unset.
// ResultSign is set before the magnitude work starts.
bool AddSubCore(Fields& f, std::uint8_t operation) noexcept {
  assert(operation == kOperationAdd || operation == kOperationSubtract);
  return Guarded(f, [&] {
    if (!AlignOperands(f)) return false;
    assert(f.FirstInt.size() == f.SecondInt.size());
    assert(f.FirstFrac.size() == f.SecondFrac.size());
    // ResultInt's last index n + 1 must stay a 32-bit index.
    if (f.FirstInt.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
      throw Error(6);
    }
    f.ResultInt.AssignUnset(f.FirstInt.size() + 1);
    f.ResultFrac.AssignUnset(f.FirstFrac.size());

    std::string_view second_sign = f.SecondSign;
    if (operation == kOperationSubtract) second_sign = SameText(f.SecondSign, "+") ? "-" : "+";

    if (SameText(f.FirstSign, second_sign)) {
      AssignText(f.ResultSign, f.FirstSign);
      return AddMagnitudes(f);
    }
    switch (CompareMagnitudes(f)) {
      case kFirstIsLarger:
        AssignText(f.ResultSign, f.FirstSign);
        return SubtractMagnitudes(f, false);
      case kSecondIsLarger:
        AssignText(f.ResultSign, second_sign);
        return SubtractMagnitudes(f, true);
      case kMagnitudesEqual:
        f.ResultSign.clear();
        f.ResultInt[0] = '0';
        f.ResultFrac[0] = '0';
        return true;
      default:  // kComparisonFailed: the failure is recorded.
        return false;
    }
  });
}

// CompareMagnitudes: the first differing digit from the left decides, the
// integer digits before the fraction digits; no difference means equal.
std::uint8_t CompareMagnitudes(Fields& f) noexcept {
  std::uint8_t code = kComparisonFailed;
  Guarded(f, [&] {
    int order = OrderOfDigits(f.FirstInt, f.SecondInt);
    if (order == 0) order = OrderOfDigits(f.FirstFrac, f.SecondFrac);
    code = order > 0 ? kFirstIsLarger : order < 0 ? kSecondIsLarger : kMagnitudesEqual;
    return true;
  });
  return code;
}

}  // namespace corvelanth::internal
