// Hostile operand values through the registered server: a null BSTR and
// values that are not texts, through the vtable and through IDispatch::Invoke,
// and texts of a million code units, lone surrogates among them, through
// FirstNum and back out of Result.
#include "client/check.h"
#include "client/groups.h"

namespace corvelanth::comtest {
namespace {

constexpr WORD kGet = DISPATCH_METHOD | DISPATCH_PROPERTYGET;  // what script engines pass

// Puts `value` into operand `name` ("FirstNum" or "SecondNum") through
// Invoke; returns Invoke's status code.
HRESULT PutByDispatch(_MathOperator* object, const wchar_t* name, const VARIANT& value) {
  return InvokeByName(object, name, DISPATCH_PROPERTYPUT, nullptr, &value);
}

HRESULT PutNullByVtable(_MathOperator* object, bool first) {
  return first ? object->put_FirstNum(nullptr) : object->put_SecondNum(nullptr);
}

HRESULT PutNullByDispatch(_MathOperator* object, bool first) {
  Variant null_text;
  V_VT(&null_text.v) = VT_BSTR;
  V_BSTR(&null_text.v) = nullptr;
  return PutByDispatch(object, first ? L"FirstNum" : L"SecondNum", null_text.v);
}

// A null BSTR is the empty text, by either door and for either operand: the
// call succeeds, 9 is recorded, and the operand keeps the value it had.
void NullBstr() {
  struct Door {
    const char* name;
    HRESULT (*put_null)(_MathOperator*, bool first);
  };
  const Door doors[] = {{"vtable", PutNullByVtable}, {"Invoke", PutNullByDispatch}};
  for (const Door& door : doors) {
    for (bool first : {true, false}) {
      std::string what =
          std::string(door.name) + ": " + (first ? "FirstNum" : "SecondNum") + " = null BSTR";
      Ref<_MathOperator> object = CreateRegistered();
      if (!object) return;
      _MathOperator* m = object.get();
      SetFirst(m, L"-12.5");
      SetSecond(m, L"2");
      CheckHr(door.put_null(m, first), S_OK, what);
      CheckEqual(ErrNumOf(m), 9, what + ": ErrNum");
      CheckText(ErrDescriptionOf(m), L"Subscript out of range", what + ": ErrDescription");
      Check(ExpeledTimeOf(m) <= 0, what + ": EndTime is not stamped");
      if (!check_arithmetic) continue;
      // The refused operand keeps its digits; its sign has become "+".
      Operate(m, L"Multiply");
      CheckText(ResultOf(m), first ? L"+25.0" : L"-25.0", what + ": the operands afterwards");
    }
  }
}

// Values that are not texts: VT_EMPTY is coerced to the empty text (9);
// VT_NULL and a missing argument cannot be coerced and are refused by the
// dispatch layer before the member runs, leaving the record alone.
void NotTexts() {
  Ref<_MathOperator> object = CreateRegistered();
  if (!object) return;
  _MathOperator* m = object.get();
  Variant empty;
  CheckHr(PutByDispatch(m, L"FirstNum", empty.v), S_OK, "FirstNum = VT_EMPTY");
  CheckEqual(ErrNumOf(m), 9, "FirstNum = VT_EMPTY: ErrNum");

  Ref<_MathOperator> other = CreateRegistered();
  if (!other) return;
  Variant null_value;
  V_VT(&null_value.v) = VT_NULL;
  HRESULT hr = PutByDispatch(other.get(), L"SecondNum", null_value.v);
  Check(FAILED(hr), "SecondNum = VT_NULL is refused: got " + Hex(hr));
  DISPID id = 0x68030000;  // SecondNum
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  Variant ignored;
  UINT argument_error = 0;
  hr = other->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &none, ignored.Out(),
                     nullptr, &argument_error);
  Check(FAILED(hr), "SecondNum put without an argument is refused: got " + Hex(hr));
  CheckEqual(ErrNumOf(other.get()), 0, "refused puts leave the record");
}

// A million code units: digits with lone surrogates between them whose low
// bytes are a sign, a point, a space and digits. None of them counts.
std::wstring LongText(std::size_t units, std::wstring& digits) {
  const wchar_t kLoners[] = {0xDC2D, 0xD82E, 0xD820, 0xDC31, 0xD839};
  std::wstring text;
  text.reserve(units);
  for (std::size_t i = 0; text.size() < units; ++i) {
    wchar_t digit = static_cast<wchar_t>(L'1' + i % 9);
    text += digit;
    digits += digit;
    if (text.size() < units) text += kLoners[i % 5];
  }
  return text;
}

std::wstring WithoutFirst(std::wstring_view text) { return std::wstring(text.substr(1)); }

void LongTexts() {
  if (!check_arithmetic) return;
  constexpr std::size_t kUnits = 1'000'000;
  std::wstring digits;
  std::wstring text = LongText(kUnits, digits);
  // Times -1 through the vtable, then added to itself through Invoke.
  Ref<_MathOperator> object = CreateRegistered();
  if (!object) return;
  _MathOperator* m = object.get();
  Bstr long_text(text);
  CheckHr(m->put_FirstNum(long_text.get()), S_OK, "FirstNum = a million code units");
  SetSecond(m, L"-1");
  Operate(m, L"Multiply");
  std::wstring product = ResultOf(m);
  CheckEqual(product.size(), digits.size() + 1, "length of the long product");
  CheckText(WithoutFirst(product), digits, "the long text read as its digits");
  Check(!product.empty() && product[0] == L'-', "the long product is negative");
  CheckEqual(ErrNumOf(m), 0, "no failure recorded");

  Ref<IDispatch> late;
  CheckHr(m->QueryInterface(IID_IDispatch, late.OutVoid()), S_OK, "QI IDispatch");
  if (!late) return;
  Variant value;
  V_VT(&value.v) = VT_BSTR;
  V_BSTR(&value.v) = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  CheckHr(PutByDispatch(m, L"FirstNum", value.v), S_OK, "Invoke: FirstNum = a million units");
  CheckHr(PutByDispatch(m, L"SecondNum", value.v), S_OK, "Invoke: SecondNum = a million units");
  Variant done, sum;
  CheckHr(InvokeByName(late.get(), L"Addtion", kGet, done.Out()), S_OK, "Invoke Addtion");
  CheckHr(InvokeByName(late.get(), L"Result", kGet, sum.Out()), S_OK, "Invoke Result");
  if (!CheckEqual(V_VT(&sum.v), VT_BSTR, "Result holds VT_BSTR")) return;
  std::wstring_view got(V_BSTR(&sum.v), SysStringLen(V_BSTR(&sum.v)));
  // Twice a digit string of 1..9 repeating: each column is 2..18 plus the
  // carry from the right.
  std::wstring expected(digits.size() + 1, L'0');
  int carry = 0;
  for (std::size_t i = digits.size(); i-- > 0;) {
    int column = 2 * (digits[i] - L'0') + carry;
    expected[i + 1] = static_cast<wchar_t>(L'0' + column % 10);
    carry = column / 10;
  }
  expected[0] = L'+';
  if (carry) expected.insert(1, 1, L'1');
  CheckText(got, expected, "Invoke: the long sum");
}

}  // namespace

void BadInputGroup() {
  NullBstr();
  NotTexts();
  LongTexts();
}

}  // namespace corvelanth::comtest
