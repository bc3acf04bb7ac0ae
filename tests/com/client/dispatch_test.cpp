// Late binding: names to dispatch ids, and every member through Invoke.
#include "client/check.h"
#include "client/groups.h"

namespace corvelanth::comtest {
namespace {

// Drives the math object through IDispatch alone, the way a script engine does: names are resolved
// to dispatch ids, members are invoked by name, and arithmetic answers are read back as text. The
// table below feeds the lookup checks, a local table in Calls gives the expected result types, and
// kArithmeticCases supplies operands and answers. An object keeps its operands and Result between
// calls, so operands are put first, then the operation runs, then Result is read.
struct Member {
  const wchar_t* name;
  DISPID id;
};

// The eleven members and their dispatch ids.
constexpr Member kMembers[] = {
    {L"About", 0x60030006},       {L"ErrNum", 0x68030003},   {L"ErrDescription", 0x68030002},
    {L"ExpeledTime", 0x60030008}, {L"FirstNum", 0x68030001}, {L"SecondNum", 0x68030000},
    {L"Result", 0x6003000A},      {L"Addtion", 0x6003000C},  {L"Subtraction", 0x6003000D},
    {L"Multiply", 0x60030015},    {L"Division", 0x6003001A},
};

constexpr WORD kGet = DISPATCH_METHOD | DISPATCH_PROPERTYGET;  // what script engines pass

// A failed creation is recorded by CheckHr and leaves the returned Ref empty, so callers test it
// before use. Separate calls give separate objects, with no operands or errors carried over.
Ref<IDispatch> NewDispatch() {
  Ref<IDispatch> object;
  CheckHr(CoCreateInstance(CLSID_MathOperator, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                           object.OutVoid()),
          S_OK, "CoCreateInstance for IDispatch");
  return object;
}

void Names() {
  Ref<IDispatch> object = NewDispatch();
  if (!object) return;
  UINT count = 0;
  CheckHr(object->GetTypeInfoCount(&count), S_OK, "GetTypeInfoCount");
  CheckEqual(count, 1u, "GetTypeInfoCount");
  Ref<ITypeInfo> info;
  CheckHr(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.Out()), S_OK, "GetTypeInfo(0)");
  // With a count of 1, index 0 is the only valid one, so the first index past it must be refused.
  CheckHr(object->GetTypeInfo(1, LOCALE_USER_DEFAULT, info.Out()), DISP_E_BADINDEX,
          "GetTypeInfo(1)");
  for (const Member& member : kMembers) {
    // Starts at DISPID_UNKNOWN (-1), so a lookup that reports success without writing the id still
    // fails the comparison.
    DISPID id = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(member.name)};
    CheckHr(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK,
            "GetIDsOfNames " + Narrow(member.name));
    CheckEqual(static_cast<long>(id), static_cast<long>(member.id),
               "dispatch id of " + Narrow(member.name));
  }
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR lower[] = {const_cast<LPOLESTR>(L"addtion")};
  CheckHr(object->GetIDsOfNames(IID_NULL, lower, 1, LOCALE_USER_DEFAULT, &id), S_OK,
          "names are matched without regard to case");
  CheckEqual(static_cast<long>(id), 0x6003000CL, "dispatch id of addtion");
  // The member is really spelled "Addtion"; the dictionary spelling must stay unknown.
  LPOLESTR unknown[] = {const_cast<LPOLESTR>(L"Addition")};
  CheckHr(object->GetIDsOfNames(IID_NULL, unknown, 1, LOCALE_USER_DEFAULT, &id), DISP_E_UNKNOWNNAME,
          "GetIDsOfNames Addition");
  // The interface id parameter is reserved and must be IID_NULL. The name used here is one that
  // just resolved, so only the interface id can cause the refusal.
  CheckHr(object->GetIDsOfNames(IID_IDispatch, lower, 1, LOCALE_USER_DEFAULT, &id),
          DISP_E_UNKNOWNINTERFACE, "GetIDsOfNames with an interface id");
}

// Each member with the kind of call a script makes, and the type it hands
// back.
void Calls() {
  Ref<IDispatch> object = NewDispatch();
  if (!object) return;
  struct Call {
    const wchar_t* name;
    VARTYPE type;  // VT_EMPTY: no result
  };
  // No operand has been put on this object yet, so even the operations must return S_OK without
  // one. Only the status and the VARTYPE are compared, not the values.
  const Call calls[] = {
      {L"About", VT_BSTR},       {L"ErrNum", VT_I4},      {L"ErrDescription", VT_BSTR},
      {L"ExpeledTime", VT_R8},   {L"Result", VT_BSTR},    {L"Addtion", VT_BOOL},
      {L"Subtraction", VT_BOOL}, {L"Multiply", VT_EMPTY}, {L"Division", VT_EMPTY},
  };
  for (const Call& call : calls) {
    // A fresh Variant per call, since a type left from the previous call could hide a missing
    // result or spoil a VT_EMPTY check.
    Variant result;
    CheckHr(InvokeByName(object.get(), call.name, kGet, result.Out()), S_OK,
            "Invoke " + Narrow(call.name));
    CheckEqual(V_VT(&result.v), call.type, "type of " + Narrow(call.name));
  }

  // The operands are write-only; the read-only properties cannot be put.
  Variant text;
  V_VT(&text.v) = VT_BSTR;
  V_BSTR(&text.v) = SysAllocString(L"");
  Variant ignored;
  CheckHr(InvokeByName(object.get(), L"FirstNum", DISPATCH_PROPERTYPUT, nullptr, &text.v), S_OK,
          "put FirstNum");
  Variant number;
  CheckHr(InvokeByName(object.get(), L"ErrNum", kGet, number.Out()), S_OK, "get ErrNum");
  CheckEqual(V_I4(&number.v), 9, "ErrNum after putting the empty text");
  for (const wchar_t* name : {L"FirstNum", L"SecondNum"}) {
    CheckHr(InvokeByName(object.get(), name, kGet, ignored.Out()), DISP_E_MEMBERNOTFOUND,
            "reading " + Narrow(name));
  }
  // The name exists but has no put, hence DISP_E_MEMBERNOTFOUND and not DISP_E_UNKNOWNNAME.
  CheckHr(InvokeByName(object.get(), L"ErrNum", DISPATCH_PROPERTYPUT, nullptr, &text.v),
          DISP_E_MEMBERNOTFOUND, "putting ErrNum");
  // An argument of another type is coerced to text.
  Variant seven;
  V_VT(&seven.v) = VT_I4;
  V_I4(&seven.v) = 7;
  CheckHr(InvokeByName(object.get(), L"SecondNum", DISPATCH_PROPERTYPUT, nullptr, &seven.v), S_OK,
          "put SecondNum = 7");
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  // Invoked directly by the id of Result, because InvokeByName takes no interface id to get wrong.
  CheckHr(object->Invoke(0x6003000A, IID_IDispatch, LOCALE_USER_DEFAULT, kGet, &none, ignored.Out(),
                         nullptr, nullptr),
          DISP_E_UNKNOWNINTERFACE, "Invoke with an interface id");
}

void Arithmetic() {
  for (std::size_t i = 0; i < kArithmeticCaseCount; ++i) {
    const ArithmeticCase& c = kArithmeticCases[i];
    Ref<IDispatch> object = NewDispatch();
    if (!object) return;
    Variant first, second, result;
    V_VT(&first.v) = VT_BSTR;
    V_BSTR(&first.v) = SysAllocString(c.first);
    V_VT(&second.v) = VT_BSTR;
    V_BSTR(&second.v) = SysAllocString(c.second);
    // The status of the puts is not checked here; an operand that did not arrive shows up as a
    // wrong Result below.
    InvokeByName(object.get(), L"FirstNum", DISPATCH_PROPERTYPUT, nullptr, &first.v);
    InvokeByName(object.get(), L"SecondNum", DISPATCH_PROPERTYPUT, nullptr, &second.v);
    CheckHr(InvokeByName(object.get(), c.operation, kGet, result.Out()), S_OK,
            "Invoke " + Narrow(c.operation));
    // Only operations that return a Boolean are compared; Multiply and Division leave VT_EMPTY.
    // VARIANT_TRUE is -1, so a plain C++ true (1) would fail.
    if (V_VT(&result.v) == VT_BOOL) CheckEqual(V_BOOL(&result.v), VARIANT_TRUE, "true is -1");
    CheckHr(InvokeByName(object.get(), L"Result", kGet, result.Out()), S_OK, "Invoke Result");
    std::wstring_view text = V_VT(&result.v) == VT_BSTR ? V_BSTR(&result.v) : L"?";
    CheckText(text, c.expected,
              "Invoke: " + Narrow(c.first) + " " + Narrow(c.operation) + " " + Narrow(c.second));
  }
}

}  // namespace

void DispatchGroup() {
  Names();
  Calls();
  // Names and Calls test the binding and also run under --binding-only; only the computed texts
  // are skipped.
  if (check_arithmetic) Arithmetic();
}

}  // namespace corvelanth::comtest
