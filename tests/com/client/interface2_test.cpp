// The second interface, _MathOperator2: QueryInterface for both
// identifiers, its members through the vtable with their results and
// failures, and the same members late-bound through IDispatch.
#include "client/check.h"
#include "client/groups.h"

namespace corvelanth::comtest {
namespace {

// The object's _MathOperator2.
Ref<_MathOperator2> Second(_MathOperator* object) {
  // A null object gives an empty Ref and no further failed check, so callers can chain this onto a
  // creation and test just the final Ref.
  Ref<_MathOperator2> second;
  if (object != nullptr) {
    CheckHr(object->QueryInterface(IID__MathOperator2, second.OutVoid()), S_OK,
            "QI _MathOperator2");
  }
  return second;
}

// Asks for each interface starting from the other, then checks identity, direct creation, error
// support and type information. Every query result sits in its own Ref, so all the interfaces are
// held at once while they are compared.
void BothIdentifiers() {
  Ref<_MathOperator> object = CreateRegistered();
  if (!object) return;
  Ref<_MathOperator2> second = Second(object.get());
  Ref<_MathOperator> first;
  CheckHr(object->QueryInterface(IID__MathOperator, first.OutVoid()), S_OK, "QI _MathOperator");
  Ref<_MathOperator> back;
  if (second) {
    CheckHr(second->QueryInterface(IID__MathOperator, back.OutVoid()), S_OK,
            "QI _MathOperator from _MathOperator2");
  }
  Ref<IUnknown> unknown1, unknown2;
  object->QueryInterface(IID_IUnknown, unknown1.OutVoid());
  if (second) second->QueryInterface(IID_IUnknown, unknown2.OutVoid());
  // COM requires that IUnknown, queried from any interface of an object, gives the same pointer.
  // Testing unknown1 first keeps two failed queries, both null, from passing as equal.
  Check(unknown1 && unknown1.get() == unknown2.get(), "one IUnknown identity for both");
  // The default interface comes with the class: created for
  // _MathOperator2 directly.
  Ref<_MathOperator2> created;
  CheckHr(CoCreateInstance(CLSID_MathOperator, nullptr, CLSCTX_INPROC_SERVER, IID__MathOperator2,
                           created.OutVoid()),
          S_OK, "CoCreateInstance for _MathOperator2");
  Ref<ISupportErrorInfo> support;
  if (CheckHr(object->QueryInterface(IID_ISupportErrorInfo, support.OutVoid()), S_OK,
              "QI ISupportErrorInfo")) {
    // S_OK tells a client that error information found after a failing call on this interface
    // belongs to that call; S_FALSE would tell it to ignore it.
    CheckHr(support->InterfaceSupportsErrorInfo(IID__MathOperator2), S_OK,
            "_MathOperator2 reports errors through IErrorInfo");
  }
  // IDispatch describes the default interface.
  Ref<ITypeInfo> info;
  TYPEATTR* attributes = nullptr;
  if (CheckHr(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.Out()), S_OK, "GetTypeInfo(0)") &&
      SUCCEEDED(info->GetTypeAttr(&attributes))) {
    Check(IsEqualGUID(attributes->guid, IID__MathOperator2), "GetTypeInfo gives _MathOperator2");
    // The TYPEATTR belongs to the type info and must go back through the same ITypeInfo. This is
    // reached only when GetTypeAttr succeeded, so the pointer is valid.
    info->ReleaseTypeAttr(attributes);
  }
}

// Sets the operands and the scale, runs `member` through the vtable and
// gives Result (Compare: its number) and ErrNum.
struct Case {
  const wchar_t* member;
  const wchar_t* first;
  // Set for SquareRoot too, although the root is taken of the first operand alone.
  const wchar_t* second;
  LONG scale;
  const wchar_t* expected;  // Result afterwards, or Compare's number
  std::int32_t err;
};

// Digits beyond the scale are cut, not rounded: 2 / 3 at scale 4 gives +.6666. IntegerDivision
// cuts toward zero, so -7.5 / 2 = -3.75 gives -3, and Remainder keeps the sign of the first
// operand: -7 - (-3 * 2) = -1. Division by zero gives the text "E" with ErrNum 0, while a refused
// Power or SquareRoot leaves Result empty and sets ErrNum to 5 or 6.
constexpr Case kCases[] = {
    {L"Compare", L"1.0", L"1.00", 9999, L"0", 0},
    {L"Compare", L"-2", L"1", 9999, L"-1", 0},
    {L"Compare", L"10", L"9.99", 9999, L"1", 0},
    {L"Remainder", L"7.5", L"2", 9999, L"+1.5", 0},
    {L"Remainder", L"-7", L"2", 9999, L"-1", 0},
    {L"Remainder", L"5", L"0", 9999, L"E", 0},
    {L"IntegerDivision", L"-7.5", L"2", 9999, L"-3", 0},
    {L"IntegerDivision", L"1", L"0", 9999, L"E", 0},
    {L"Power", L"1.5", L"3", 9999, L"+3.375", 0},
    {L"Power", L"2", L"-2", 4, L"+.25", 0},
    {L"Power", L"2", L"2.5", 4, L"", 5},
    {L"Power", L"2", L"1000000000000", 4, L"", 6},
    {L"SquareRoot", L"2", L"0", 4, L"+1.4142", 0},
    {L"SquareRoot", L"-4", L"0", 4, L"", 5},
    {L"Division", L"2", L"3", 4, L"+.6666", 0},
};

// Division is the fallback, so a new member name in kCases needs its own branch here or it would
// run Division instead. Only Compare writes to `compared`.
HRESULT RunMember(_MathOperator2* m, std::wstring_view member, LONG* compared) {
  if (member == L"Compare") return m->Compare(compared);
  if (member == L"Remainder") return m->Remainder();
  if (member == L"IntegerDivision") return m->IntegerDivision();
  if (member == L"Power") return m->Power();
  if (member == L"SquareRoot") return m->SquareRoot();
  return m->Division();
}

void MembersThroughTheVtable() {
  for (const Case& c : kCases) {
    Ref<_MathOperator> object = CreateRegistered();
    Ref<_MathOperator2> second = Second(object.get());
    if (!second) return;
    _MathOperator2* m = second.get();
    std::string what = Narrow(c.member) + "(" + Narrow(c.first) + ", " + Narrow(c.second) + ")";
    SetFirst(m, c.first);
    SetSecond(m, c.second);
    CheckHr(m->put_DivisionScale(c.scale), S_OK, what + ": DivisionScale");
    // No case expects 7, so a Compare that returns S_OK without writing its number is caught.
    LONG compared = 7;
    // The guarded members never fail toward the client.
    CheckHr(RunMember(m, c.member, &compared), S_OK, what);
    // Placed after the status check, so --binding-only still calls each member and skips only the
    // values.
    if (!check_arithmetic) continue;
    std::wstring got =
        std::wstring_view(c.member) == L"Compare" ? std::to_wstring(compared) : ResultOf(m);
    CheckText(got, c.expected, what);
    CheckEqual(ErrNumOf(m), c.err, what + ": ErrNum");
  }
}

// Accepted scales run from 0 to 100000000 and a new object has 9999. A null out pointer fails with
// E_POINTER, while an out-of-range scale returns S_OK and is reported through ErrNum and
// ErrDescription.
void DivisionScaleProperty() {
  Ref<_MathOperator> object = CreateRegistered();
  Ref<_MathOperator2> second = Second(object.get());
  if (!second) return;
  _MathOperator2* m = second.get();
  LONG scale = 0;
  CheckHr(m->get_DivisionScale(&scale), S_OK, "DivisionScale");
  CheckEqual(scale, 9999L, "DivisionScale of a new object");
  CheckHr(m->get_DivisionScale(nullptr), E_POINTER, "DivisionScale(null)");
  CheckHr(m->Compare(nullptr), E_POINTER, "Compare(null)");
  // One step outside each end of the range. The earlier value must survive both attempts, so the
  // second pass expects 9999 as well.
  for (LONG bad : {-1L, 100000001L}) {
    CheckHr(m->put_DivisionScale(bad), S_OK, "DivisionScale = " + std::to_string(bad));
    CheckEqual(ErrNumOf(m), 5, "DivisionScale = " + std::to_string(bad) + ": ErrNum");
    CheckText(ErrDescriptionOf(m), L"Invalid procedure call or argument", "ErrDescription");
    m->get_DivisionScale(&scale);
    CheckEqual(scale, 9999L, "a refused DivisionScale changes nothing");
  }
  CheckHr(m->put_DivisionScale(100000000), S_OK, "DivisionScale = 100000000");
  m->get_DivisionScale(&scale);
  CheckEqual(scale, 100000000L, "the largest DivisionScale");
  // An operand never set: 13, recorded.
  Ref<_MathOperator> fresh = CreateRegistered();
  Ref<_MathOperator2> fresh2 = Second(fresh.get());
  if (!fresh2) return;
  // Compare must overwrite the 7 with 0 on failure. Since 0 also means "equal", only ErrNum tells
  // the two apart.
  LONG compared = 7;
  CheckHr(fresh2->Compare(&compared), S_OK, "Compare on a new object");
  CheckEqual(compared, 0L, "Compare's value on failure");
  CheckEqual(ErrNumOf(fresh2.get()), 13, "Compare on a new object: ErrNum");
}

// Late bound, as a script calls: names resolve to the new dispatch ids,
// the old members still resolve through the default interface, and calls
// and the property work through Invoke.
void MembersThroughDispatch() {
  Ref<IDispatch> object;
  if (!CheckHr(CoCreateInstance(CLSID_MathOperator, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                object.OutVoid()),
               S_OK, "CoCreateInstance for IDispatch")) {
    return;
  }
  struct Named {
    const wchar_t* name;
    DISPID id;
  };
  // Division and FirstNum must keep the ids dispatch_test.cpp expects, so callers that stored an
  // id keep working. The new members have ids of their own.
  constexpr Named kIds[] = {{L"Compare", 0x60040000},         {L"Remainder", 0x60040001},
                            {L"IntegerDivision", 0x60040002}, {L"Power", 0x60040003},
                            {L"SquareRoot", 0x60040004},      {L"DivisionScale", 0x68040000},
                            {L"Division", 0x6003001A},        {L"FirstNum", 0x68030001}};
  for (const Named& n : kIds) {
    LPOLESTR name = const_cast<LPOLESTR>(n.name);
    DISPID id = 0;
    if (CheckHr(object->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id), S_OK,
                "GetIDsOfNames(" + Narrow(n.name) + ")")) {
      CheckEqual(static_cast<long>(id), static_cast<long>(n.id), Narrow(n.name) + " dispatch id");
    }
  }
  Variant value;
  V_VT(&value.v) = VT_BSTR;
  V_BSTR(&value.v) = SysAllocString(L"2");
  Variant out;
  CheckHr(InvokeByName(object.get(), L"FirstNum", DISPATCH_PROPERTYPUT, nullptr, &value.v), S_OK,
          "FirstNum = 2");
  // Invoke does not take ownership of an argument, so the same BSTR can serve both puts.
  CheckHr(InvokeByName(object.get(), L"SecondNum", DISPATCH_PROPERTYPUT, nullptr, &value.v), S_OK,
          "SecondNum = 2");
  // The type is checked before V_I4 reads the union, so a result of another kind fails there and
  // its bits are not taken for a number.
  if (CheckHr(InvokeByName(object.get(), L"Compare", DISPATCH_METHOD, out.Out()), S_OK,
              "Compare") &&
      CheckEqual(V_VT(&out.v), VT_I4, "Compare gives a Long") && check_arithmetic) {
    CheckEqual(V_I4(&out.v), 0, "Compare(2, 2)");
  }
  Variant scale;
  // A 16-bit value must be widened to the property's LONG on the way in; the get below returns
  // VT_I4, not the type that was put.
  V_VT(&scale.v) = VT_I2;
  V_I2(&scale.v) = 3;
  CheckHr(InvokeByName(object.get(), L"DivisionScale", DISPATCH_PROPERTYPUT, nullptr, &scale.v),
          S_OK, "DivisionScale = 3 (an Integer)");
  if (CheckHr(InvokeByName(object.get(), L"DivisionScale", DISPATCH_PROPERTYGET, out.Out()), S_OK,
              "DivisionScale") &&
      CheckEqual(V_VT(&out.v), VT_I4, "DivisionScale gives a Long")) {
    CheckEqual(V_I4(&out.v), 3, "DivisionScale after the put");
  }
  // Depends on the puts above: FirstNum is still 2 and the scale is now 3, so 1.41421... is cut to
  // +1.414.
  CheckHr(InvokeByName(object.get(), L"SquareRoot", DISPATCH_METHOD, nullptr), S_OK, "SquareRoot");
  if (CheckHr(InvokeByName(object.get(), L"Result", DISPATCH_METHOD, out.Out()), S_OK, "Result") &&
      check_arithmetic) {
    CheckText(std::wstring_view(V_BSTR(&out.v), SysStringLen(V_BSTR(&out.v))), L"+1.414",
              "SquareRoot(2) at scale 3");
  }
  // A value outside a Long is the argument's overflow, not a call.
  Variant huge;
  V_VT(&huge.v) = VT_R8;
  V_R8(&huge.v) = 1e10;
  // 1e10 is above 2147483647, so converting the argument fails and the caller sees an HRESULT. By
  // contrast 100000001 fits a LONG, reaches the property and is refused there with S_OK and ErrNum
  // 5.
  CheckHr(InvokeByName(object.get(), L"DivisionScale", DISPATCH_PROPERTYPUT, nullptr, &huge.v),
          DISP_E_OVERFLOW, "DivisionScale = 1e10");
}

}  // namespace

void Interface2Group() {
  BothIdentifiers();
  MembersThroughTheVtable();
  DivisionScaleProperty();
  MembersThroughDispatch();
}

}  // namespace corvelanth::comtest
