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
  // The answer is built in one buffer: the sign first, then the joined text,
  // whose leading zeros are then cut out in place.
  std::string answer;
  answer.reserve(f.ResultSign.size() + f.ResultInt.size() + f.ResultFrac.size() + 1);
  answer.append(f.ResultSign);
  const std::size_t body = answer.size();
  AppendSetElements(f.ResultInt, answer);
  if (f.ResultFrac.empty()) throw Error(9);
  bool first_above_zero = static_cast<unsigned char>(f.ResultFrac[0]) > '0';
  bool fraction_shown =
      f.ResultFrac.size() > 1 || (DigitArray::IsTextCell(f.ResultFrac[0]) && first_above_zero);
  if (fraction_shown) {
    answer.push_back('.');
    AppendSetElements(f.ResultFrac, answer);
  }
  std::string_view text = std::string_view(answer).substr(body);
  if (text == "0") {
    f.ResultSign.clear();
    answer.assign(1, '0');
  } else {
    std::size_t zeros = text.size() - ModFilter::TrimLeadingZeros(text).size();
    answer.erase(body, zeros);
  }
  f.EndTime = ClockReading();
  return answer;
}

}  // namespace corvelanth::internal
