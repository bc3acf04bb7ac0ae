// Result: the result fields joined into text.
#include "component/clock.h"
#include "component/operations.h"
#include "filter/mod_filter.h"

namespace corvelanth::internal {
namespace {

// Appends the text of every set element (the empty text adds nothing), a run
// of text cells at a time.
void AppendSetElements(const DigitArray& digits, std::string& out) {
  const char* p = digits.data();
  const char* end = p + digits.size();
  while (p < end) {
    while (p < end && !DigitArray::IsTextCell(*p)) ++p;
    const char* run = p;
    while (p < end && DigitArray::IsTextCell(*p)) ++p;
    out.append(run, static_cast<std::size_t>(p - run));
  }
}

}  // namespace

// Joins ResultInt, then "." and ResultFrac when the fraction has more than
// one element or a first element greater than "0"; a text of exactly "0"
// loses the sign (ResultSign is cleared), any other loses its leading zeros.
// Fails with 9 when ResultFrac has no element 0.
std::string Result(Fields& f) {
  f.StartTime = ClockReading();
  std::string text;
  text.reserve(f.ResultSign.size() + f.ResultInt.size() + f.ResultFrac.size() + 1);
  AppendSetElements(f.ResultInt, text);
  if (f.ResultFrac.empty()) throw Error(9);
  bool first_above_zero = static_cast<unsigned char>(f.ResultFrac[0]) > '0';
  bool fraction_shown =
      f.ResultFrac.size() > 1 || (DigitArray::IsTextCell(f.ResultFrac[0]) && first_above_zero);
  if (fraction_shown) {
    text.push_back('.');
    AppendSetElements(f.ResultFrac, text);
  }
  if (text == "0") {
    f.ResultSign.clear();
  } else {
    text = ModFilter::TrimLeadingZeros(std::move(text));
  }
  text.insert(0, f.ResultSign);
  f.EndTime = ClockReading();
  return text;
}

}  // namespace corvelanth::internal
