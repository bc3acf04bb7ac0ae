// Numbers set into the operands through late-bound dispatch: the exact text
// each numeric VARIANT kind stands for, called directly, and the operand it
// gives through Invoke, by value and by reference, also under a locale whose
// decimal separator is a comma.
#include <cfloat>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "client/check.h"
#include "client/groups.h"
#include "component/com/variant_text.h"

namespace corvelanth::comtest {
namespace {

using internal::NumericText;

// One numeric value: its kind, the value, and the text it must give.
struct NumberCase {
  VARIANT value;
  std::string text;
};

VARIANT Of(VARTYPE type) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = type;
  return v;
}
VARIANT I1(signed char x) {
  VARIANT v = Of(VT_I1);
  V_I1(&v) = static_cast<CHAR>(x);
  return v;
}
VARIANT I2(SHORT x) {
  VARIANT v = Of(VT_I2);
  V_I2(&v) = x;
  return v;
}
VARIANT I4(LONG x) {
  VARIANT v = Of(VT_I4);
  V_I4(&v) = x;
  return v;
}
VARIANT I8(LONGLONG x) {
  VARIANT v = Of(VT_I8);
  V_I8(&v) = x;
  return v;
}
VARIANT Int(INT x) {
  VARIANT v = Of(VT_INT);
  V_INT(&v) = x;
  return v;
}
VARIANT UI1(BYTE x) {
  VARIANT v = Of(VT_UI1);
  V_UI1(&v) = x;
  return v;
}
VARIANT UI2(USHORT x) {
  VARIANT v = Of(VT_UI2);
  V_UI2(&v) = x;
  return v;
}
VARIANT UI4(ULONG x) {
  VARIANT v = Of(VT_UI4);
  V_UI4(&v) = x;
  return v;
}
VARIANT UI8(ULONGLONG x) {
  VARIANT v = Of(VT_UI8);
  V_UI8(&v) = x;
  return v;
}
VARIANT UInt(UINT x) {
  VARIANT v = Of(VT_UINT);
  V_UINT(&v) = x;
  return v;
}
VARIANT R4(float x) {
  VARIANT v = Of(VT_R4);
  V_R4(&v) = x;
  return v;
}
VARIANT R8(double x) {
  VARIANT v = Of(VT_R8);
  V_R8(&v) = x;
  return v;
}
VARIANT Cy(LONGLONG ten_thousandths) {
  VARIANT v = Of(VT_CY);
  V_CY(&v).int64 = ten_thousandths;
  return v;
}
// A DECIMAL of the 96-bit magnitude hi:mid:lo, `scale` and sign.
VARIANT Dec(ULONG hi, ULONG mid, ULONG lo, BYTE scale, bool negative = false) {
  VARIANT v;
  VariantInit(&v);
  DECIMAL& d = V_DECIMAL(&v);
  d.Hi32 = hi;
  d.Mid32 = mid;
  d.Lo32 = lo;
  d.scale = scale;
  d.sign = negative ? DECIMAL_NEG : 0;
  V_VT(&v) = VT_DECIMAL;
  return v;
}

const std::vector<NumberCase>& NumberCases() {
  static const std::vector<NumberCase> cases = {
      {I1(-128), "-128"},
      {I1(0), "0"},
      {I2(-32768), "-32768"},
      {I2(12), "12"},
      {I4(2147483647), "2147483647"},
      {I4(-7), "-7"},
      {I8(std::numeric_limits<LONGLONG>::min()), "-9223372036854775808"},
      {Int(-40), "-40"},
      {UI1(255), "255"},
      {UI2(65535), "65535"},
      {UI4(4294967295u), "4294967295"},
      {UI8(18446744073709551615ull), "18446744073709551615"},
      {UInt(3000000000u), "3000000000"},
      // Floats and doubles: the shortest text that reads back, without an
      // exponent and in no locale's form.
      {R4(0.1f), ".1"},
      {R4(1.5f), "1.5"},
      {R4(FLT_MAX), "340282350000000000000000000000000000000"},
      {R4(-16777216.0f), "-16777216"},
      {R8(1e20), "100000000000000000000"},
      {R8(1e21), "1000000000000000000000"},
      {R8(0.1), ".1"},
      {R8(1e-7), ".0000001"},
      {R8(1.5), "1.5"},
      {R8(-2.5), "-2.5"},
      {R8(0.1 + 0.2), ".30000000000000004"},
      {R8(123456789.125), "123456789.125"},
      {R8(9007199254740993.0), "9007199254740992"},
      {R8(0.0), "0"},
      {R8(5e-324), "." + std::string(323, '0') + "5"},
      // Currency: ten-thousandths, exactly.
      {Cy(15000), "1.5"},
      {Cy(12345678), "1234.5678"},
      {Cy(-1), "-.0001"},
      {Cy(std::numeric_limits<LONGLONG>::min()), "-922337203685477.5808"},
      {Cy(0), "0"},
      // Decimals: the 96-bit magnitude and its scale, exactly.
      {Dec(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0), "79228162514264337593543950335"},
      {Dec(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 28, true), "-7.9228162514264337593543950335"},
      {Dec(0, 0, 1, 28), ".0000000000000000000000000001"},
      {Dec(0, 0, 15000, 4), "1.5"},
      {Dec(0, 1, 0, 0), "4294967296"},
      {Dec(0, 0, 0, 3, true), "0"},
  };
  return cases;
}

std::string Describe(const VARIANT& v) { return "VARTYPE " + std::to_string(V_VT(&v)); }

std::string Describe(const NumberCase& c) { return Describe(c.value) + " for " + c.text; }

// The same value behind a reference of its kind.
VARIANT ByReference(VARIANT& value) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = V_VT(&value) | VT_BYREF;
  if (V_VT(&value) == VT_DECIMAL) {
    V_DECIMALREF(&v) = &V_DECIMAL(&value);
  } else {
    V_BYREF(&v) = &V_UI1(&value);
  }
  return v;
}

// The same value behind VT_VARIANT | VT_BYREF, as script engines pass
// variables.
VARIANT ByVariantReference(VARIANT& value) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_VARIANT | VT_BYREF;
  V_VARIANTREF(&v) = &value;
  return v;
}

void CheckNumericText(const VARIANT& value, std::optional<std::string> expected,
                      const std::string& what) {
  std::optional<std::string> text = NumericText(value);
  if (!expected) {
    Check(!text, what + ": no numeric text, got \"" + text.value_or("") + "\"");
  } else if (Check(text.has_value(), what + ": a numeric text")) {
    CheckText(*text, *expected, what);
  }
}

}  // namespace

void NumberTextGroup() {
  for (const NumberCase& c : NumberCases()) {
    VARIANT value = c.value;
    CheckNumericText(value, c.text, "by value: " + Describe(c));
    VARIANT reference = ByReference(value);
    CheckNumericText(reference, c.text, "by reference: " + Describe(c));
    VARIANT indirect = ByVariantReference(value);
    CheckNumericText(indirect, c.text, "behind a variant reference: " + Describe(c));
    VARIANT indirect_reference = ByVariantReference(reference);
    CheckNumericText(indirect_reference, c.text,
                     "a reference behind a variant reference: " + Describe(c));
  }
  // Kinds that are no number, and numbers without a decimal text.
  VARIANT text = Of(VT_BSTR);
  V_BSTR(&text) = nullptr;
  CheckNumericText(text, std::nullopt, "VT_BSTR");
  VARIANT boolean = Of(VT_BOOL);
  V_BOOL(&boolean) = VARIANT_TRUE;
  CheckNumericText(boolean, std::nullopt, "VT_BOOL");
  VARIANT date = Of(VT_DATE);
  V_DATE(&date) = 1.5;
  CheckNumericText(date, std::nullopt, "VT_DATE");
  CheckNumericText(Of(VT_EMPTY), std::nullopt, "VT_EMPTY");
  CheckNumericText(Of(VT_NULL), std::nullopt, "VT_NULL");
  CheckNumericText(R8(std::numeric_limits<double>::infinity()), std::nullopt, "infinity");
  CheckNumericText(R8(std::numeric_limits<double>::quiet_NaN()), std::nullopt, "NaN");
  CheckNumericText(R4(-std::numeric_limits<float>::infinity()), std::nullopt, "float -infinity");
  CheckNumericText(Dec(0, 0, 1, 29), std::nullopt, "a DECIMAL of scale 29");
  VARIANT null_reference = Of(VT_R8 | VT_BYREF);
  V_R8REF(&null_reference) = nullptr;
  CheckNumericText(null_reference, std::nullopt, "a null reference");
  VARIANT null_variant_reference = Of(VT_VARIANT | VT_BYREF);
  V_VARIANTREF(&null_variant_reference) = nullptr;
  CheckNumericText(null_variant_reference, std::nullopt, "a null variant reference");
}

namespace {

constexpr WORD kGet = DISPATCH_METHOD | DISPATCH_PROPERTYGET;

// Result after FirstNum = `first` through Invoke, SecondNum = "0" and
// Addtion; the status of the put in `put`.
std::wstring SumWithZero(const VARIANT& first, HRESULT& put) {
  Ref<IDispatch> object;
  if (!CheckHr(CoCreateInstance(CLSID_MathOperator, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                object.OutVoid()),
               S_OK, "CoCreateInstance")) {
    return L"?";
  }
  put = InvokeByName(object.get(), L"FirstNum", DISPATCH_PROPERTYPUT, nullptr, &first);
  Variant zero, result;
  V_VT(&zero.v) = VT_BSTR;
  V_BSTR(&zero.v) = SysAllocString(L"0");
  InvokeByName(object.get(), L"SecondNum", DISPATCH_PROPERTYPUT, nullptr, &zero.v);
  InvokeByName(object.get(), L"Addtion", kGet, result.Out());
  InvokeByName(object.get(), L"Result", kGet, result.Out());
  return V_VT(&result.v) == VT_BSTR ? std::wstring(V_BSTR(&result.v)) : L"?";
}

// The Result that adding 0 to the operand text `text` gives: the sign, then
// the text itself (intake keeps it as it is).
std::wstring SumOfText(const std::string& text) {
  if (text == "0") return L"0";
  std::wstring wide(text.begin(), text.end());
  return wide.front() == L'-' ? wide : L"+" + wide;
}

// Every case through Invoke in the three ways a value can come.
void NumbersThroughInvoke(const std::string& context) {
  for (const NumberCase& c : NumberCases()) {
    VARIANT value = c.value;
    VARIANT reference = ByReference(value);
    VARIANT indirect = ByVariantReference(value);
    const VARIANT* ways[] = {&value, &reference, &indirect};
    const char* names[] = {"by value", "by reference", "behind a variant reference"};
    for (int way = 0; way < 3; ++way) {
      HRESULT put = E_FAIL;
      std::wstring sum = SumWithZero(*ways[way], put);
      std::string what = context + "FirstNum " + names[way] + ": " + Describe(c);
      CheckHr(put, S_OK, what);
      CheckText(sum, SumOfText(c.text), what + " + 0");
    }
  }
}

// Values of other kinds become the text VariantChangeType gives, as they
// always have: the sum equals that of the converted text put through the
// vtable.
void OtherKindsAsBefore() {
  VARIANT boolean = Of(VT_BOOL);
  V_BOOL(&boolean) = VARIANT_TRUE;
  VARIANT date = Of(VT_DATE);
  V_DATE(&date) = 36526.25;
  for (VARIANT* value : {&boolean, &date}) {
    Variant text;
    if (!CheckHr(VariantChangeType(&text.v, value, 0, VT_BSTR), S_OK, "VariantChangeType")) {
      continue;
    }
    HRESULT put = E_FAIL;
    std::wstring sum = SumWithZero(*value, put);
    CheckHr(put, S_OK, "FirstNum = " + Describe(*value));
    Ref<_MathOperator> object = CreateRegistered();
    if (!object) return;
    SetFirst(object.get(), V_BSTR(&text.v));
    SetSecond(object.get(), L"0");
    Operate(object.get(), L"Addtion");
    CheckText(sum, ResultOf(object.get()), Describe(*value) + " converted as before");
  }
  // Text still goes in as it is, exponent letters and all.
  Variant text;
  V_VT(&text.v) = VT_BSTR;
  V_BSTR(&text.v) = SysAllocString(L"1E+20");
  HRESULT put = E_FAIL;
  CheckText(SumWithZero(text.v, put), L"+120", "the text \"1E+20\" + 0");
}

}  // namespace

void NumbersGroup() {
  if (!check_arithmetic) return;
  NumbersThroughInvoke("");
  OtherKindsAsBefore();
}

// The user's decimal separator set to a comma for the run: VariantChangeType
// then writes 1.5 as "1,5", which intake would read as 15. The numbers
// still give their exact texts. The separator is put back at the end.
void NumbersCommaGroup() {
  if (!check_arithmetic) return;
  wchar_t before[16] = L".";
  GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, before, 16);
  if (!Check(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L",") != FALSE,
             "setting the decimal separator to a comma")) {
    return;
  }
  Bstr shown;
  CheckHr(VarBstrFromR8(1.5, LOCALE_USER_DEFAULT, 0, shown.Out()), S_OK, "VarBstrFromR8");
  if (Check(shown.View() == L"1,5", "the locale writes 1.5 as 1,5: got " + Narrow(shown.View()))) {
    NumbersThroughInvoke("comma locale: ");
  }
  SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, before);
}

}  // namespace corvelanth::comtest
