// Creation, the interfaces an object answers, and every member through the
// vtable, as an early-bound C++ client uses them.
#include <ocidl.h>

#include "client/check.h"
#include "client/groups.h"

namespace corvelanth::comtest {
namespace {

// Checks both directions between ProgID and class identifier first, then activates through the
// identifier the lookup returned, so the creation by ProgID depends on that lookup and not on the
// constant.
void CreationByClassAndProgramId() {
  CLSID clsid{};
  CheckHr(CLSIDFromProgID(L"Corvelanth.MathOperator", &clsid), S_OK, "CLSIDFromProgID");
  Check(IsEqualCLSID(clsid, CLSID_MathOperator), "the ProgID names CLSID_MathOperator");
  LPOLESTR prog_id = nullptr;
  // The string is allocated by COM and owned by the caller, so it is compared and freed only when
  // the call succeeded.
  if (CheckHr(ProgIDFromCLSID(CLSID_MathOperator, &prog_id), S_OK, "ProgIDFromCLSID")) {
    CheckText(prog_id, L"Corvelanth.MathOperator", "ProgIDFromCLSID");
    CoTaskMemFree(prog_id);
  }
  Ref<_MathOperator> by_prog_id;
  CheckHr(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID__MathOperator,
                           by_prog_id.OutVoid()),
          S_OK, "CoCreateInstance by ProgID");
  Ref<IDispatch> as_dispatch;
  CheckHr(CoCreateInstance(CLSID_MathOperator, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                           as_dispatch.OutVoid()),
          S_OK, "CoCreateInstance for IDispatch");
  Ref<IUnknown> outer, aggregated;
  // Any live object can serve as the outer unknown. The aggregated creation asks for IID_IUnknown
  // because COM allows no other interface there; with another one, the refusal could have a
  // different cause.
  CreateRegistered()->QueryInterface(IID_IUnknown, outer.OutVoid());
  CheckHr(CoCreateInstance(CLSID_MathOperator, outer.get(), CLSCTX_INPROC_SERVER, IID_IUnknown,
                           aggregated.OutVoid()),
          CLASS_E_NOAGGREGATION, "aggregation is refused");
}

void Interfaces() {
  Ref<_MathOperator> object = CreateRegistered();
  if (!object) return;
  Ref<IUnknown> unknown1, unknown2;
  object->QueryInterface(IID_IUnknown, unknown1.OutVoid());
  Ref<IDispatch> dispatch;
  CheckHr(object->QueryInterface(IID_IDispatch, dispatch.OutVoid()), S_OK, "QI IDispatch");
  if (dispatch) dispatch->QueryInterface(IID_IUnknown, unknown2.OutVoid());
  // COM requires one IUnknown pointer per object, whichever interface the query starts from.
  // Testing unknown1 first keeps two null pointers from passing as equal.
  Check(unknown1 && unknown1.get() == unknown2.get(), "one IUnknown identity");

  Ref<ISupportErrorInfo> support;
  if (CheckHr(object->QueryInterface(IID_ISupportErrorInfo, support.OutVoid()), S_OK,
              "QI ISupportErrorInfo")) {
    CheckHr(support->InterfaceSupportsErrorInfo(IID__MathOperator), S_OK,
            "_MathOperator reports errors through IErrorInfo");
    // S_FALSE is also a success code, so the exact value is compared; SUCCEEDED could not tell
    // this answer from the one above.
    CheckHr(support->InterfaceSupportsErrorInfo(IID_IClassFactory), S_FALSE,
            "other interfaces do not");
  }

  // No events: no connection points.
  Ref<IConnectionPointContainer> points;
  CheckHr(object->QueryInterface(IID_IConnectionPointContainer, points.OutVoid()), E_NOINTERFACE,
          "QI IConnectionPointContainer");
  Ref<IProvideClassInfo> class_info;
  if (CheckHr(object->QueryInterface(IID_IProvideClassInfo, class_info.OutVoid()), S_OK,
              "QI IProvideClassInfo")) {
    Ref<ITypeInfo> info;
    TYPEATTR* attributes = nullptr;
    if (CheckHr(class_info->GetClassInfo(info.Out()), S_OK, "GetClassInfo") &&
        SUCCEEDED(info->GetTypeAttr(&attributes))) {
      Check(IsEqualGUID(attributes->guid, CLSID_MathOperator), "GetClassInfo gives the class");
      // The attributes belong to the type information and must go back to the same ITypeInfo,
      // after their last use.
      info->ReleaseTypeAttr(attributes);
      // The name VBScript's TypeName and VBA's TypeName show.
      Bstr name;
      // MEMBERID_NIL asks for the name of the type itself, not of one of its members.
      info->GetDocumentation(MEMBERID_NIL, name.Out(), nullptr, nullptr, nullptr);
      CheckText(name.View(), L"MathOperator", "the class information names MathOperator");
    }
  }
  Ref<IUnknown> other;
  CheckHr(object->QueryInterface(IID_IClassFactory, other.OutVoid()), E_NOINTERFACE,
          "QI of an interface it does not have");
}

// A new object: its members before anything was set, About, and the
// refused operand.
void NewObjectAndUnguardedMembers() {
  Ref<_MathOperator> object = CreateRegistered();
  if (!object) return;
  _MathOperator* m = object.get();
  // These reads must come before any operand or operation, since they pin down the initial state.
  CheckEqual(ErrNumOf(m), 0, "new object: ErrNum");
  CheckText(ErrDescriptionOf(m), L"", "new object: ErrDescription");
  CheckEqual(ExpeledTimeOf(m), 0.0, "new object: ExpeledTime");
  CheckText(ResultOf(m), L"", "new object: Result");

  Bstr about, again;
  CheckHr(m->About(about.Out()), S_OK, "About");
  CheckHr(m->About(again.Out()), S_OK, "About again");
  std::wstring text(about.View());
  CheckText(again.View(), text, "About gives the same text every time");
  std::size_t breaks = 0;
  // Searching on from at + 2 steps over the CR LF just found, so each pair counts once; three
  // breaks mean four lines.
  for (std::size_t at = text.find(L"\r\n"); at != std::wstring::npos;
       at = text.find(L"\r\n", at + 2)) {
    ++breaks;
  }
  CheckEqual(breaks, std::size_t{3}, "About has four lines joined by CR LF");
  Check(text.find(L"Corvelanth") != std::wstring::npos, "About names Corvelanth");
  Check(text.find(L"0.2 beta") != std::wstring::npos, "About gives the version 0.2 beta");
  // The emptiness test must come first, because back() on an empty string is undefined.
  Check(!text.empty() && text.back() == L'!', "About ends in !");

  CheckHr(m->About(nullptr), E_POINTER, "About(null)");
  CheckHr(m->get_ErrNum(nullptr), E_POINTER, "ErrNum(null)");
  CheckHr(m->get_ErrDescription(nullptr), E_POINTER, "ErrDescription(null)");
  CheckHr(m->ExpeledTime(nullptr), E_POINTER, "ExpeledTime(null)");
  CheckHr(m->Result(nullptr), E_POINTER, "Result(null)");
  CheckHr(m->Addtion(nullptr), E_POINTER, "Addtion(null)");
  CheckHr(m->Subtraction(nullptr), E_POINTER, "Subtraction(null)");

  // A null BSTR is the empty text: refused with 9 in the error record, and
  // the call itself succeeds.
  CheckHr(m->put_FirstNum(nullptr), S_OK, "FirstNum = null BSTR");
  CheckEqual(ErrNumOf(m), 9, "null operand: ErrNum");
  CheckText(ErrDescriptionOf(m), L"Subscript out of range", "null operand: ErrDescription");
  Ref<_MathOperator> other = CreateRegistered();
  // The second object is created after the first has recorded 9, so reading 0 here shows that the
  // record is kept per object.
  if (other) CheckEqual(ErrNumOf(other.get()), 0, "another object keeps its own record");
  // The record is sticky: a nonzero ErrNum tells that some earlier call failed, not that the
  // latest one did.
  SetSecond(m, L"  12  ");
  CheckEqual(ErrNumOf(m), 9, "a later successful call leaves the record");
  double elapsed = ExpeledTimeOf(m);
  Check(elapsed >= 0 && elapsed < 10, "ExpeledTime after an intake: " + std::to_string(elapsed));

  // The guarded members never fail toward the client.
  CheckHr(m->Multiply(), S_OK, "Multiply");
  CheckHr(m->Division(), S_OK, "Division");
  // Starts at 1, which is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so the check below
  // passes only if Addtion wrote the value.
  VARIANT_BOOL done = 1;
  CheckHr(m->Addtion(&done), S_OK, "Addtion");
  Check(done == VARIANT_TRUE || done == VARIANT_FALSE, "Addtion gives -1 or 0");
}

void Booleans() {
  Ref<_MathOperator> object = CreateRegistered();
  if (!object) return;
  // Before any operand is set, Addtion fails (13, recorded) and Subtraction
  // succeeds with the zero result.
  CheckEqual(Operate(object.get(), L"Addtion"), VARIANT_FALSE, "Addtion before any operand");
  CheckEqual(ErrNumOf(object.get()), 13, "Addtion before any operand: ErrNum");
  CheckEqual(Operate(object.get(), L"Subtraction"), VARIANT_TRUE, "Subtraction before any operand");
  // A fresh object, since the first one already carries an error and has no operands.
  Ref<_MathOperator> sum = CreateRegistered();
  SetFirst(sum.get(), L"1");
  SetSecond(sum.get(), L"2");
  VARIANT_BOOL done = 0;
  CheckHr(sum->Addtion(&done), S_OK, "Addtion");
  CheckEqual(static_cast<int>(done), -1, "true is -1");
}

void Arithmetic() {
  for (std::size_t i = 0; i < kArithmeticCaseCount; ++i) {
    const ArithmeticCase& c = kArithmeticCases[i];
    // One object per case: operands cannot carry over, and a failure recorded by an earlier case
    // cannot upset the ErrNum check below.
    Ref<_MathOperator> object = CreateRegistered();
    if (!object) return;
    SetFirst(object.get(), c.first);
    SetSecond(object.get(), c.second);
    Operate(object.get(), c.operation);
    CheckText(ResultOf(object.get()), c.expected,
              Narrow(c.first) + " " + Narrow(c.operation) + " " + Narrow(c.second));
    CheckEqual(ErrNumOf(object.get()), 0, "no failure recorded");
  }
  // A quotient that does not end: 9999 fraction digits, cut, not rounded.
  Ref<_MathOperator> object = CreateRegistered();
  SetFirst(object.get(), L"2");
  SetSecond(object.get(), L"3");
  Operate(object.get(), L"Division");
  // No zero stands before the point, so the text is 2 + 9999 characters long. A rounded quotient
  // would end in 7.
  CheckText(ResultOf(object.get()), L"+." + std::wstring(9999, L'6'), "2 / 3");

  // Objects do not share operands or results.
  Ref<_MathOperator> a = CreateRegistered(), b = CreateRegistered();
  // The calls are interleaved on purpose. With shared operands the last values set would be 10 and
  // 3, and a would give +13; with a shared result, a would read +30 after b multiplies.
  SetFirst(a.get(), L"1");
  SetFirst(b.get(), L"10");
  SetSecond(a.get(), L"2");
  SetSecond(b.get(), L"3");
  Operate(a.get(), L"Addtion");
  Operate(b.get(), L"Multiply");
  CheckText(ResultOf(a.get()), L"+3", "independent objects: a");
  CheckText(ResultOf(b.get()), L"+30", "independent objects: b");
}

}  // namespace

void ObjectsGroup() {
  CreationByClassAndProgramId();
  Interfaces();
  NewObjectAndUnguardedMembers();
  // Without check_arithmetic no computed value is compared. The groups above still call Multiply,
  // Division and Addtion, but accept either outcome of Addtion and look only at the HRESULT of the
  // other two.
  if (check_arithmetic) {
    Booleans();
    Arithmetic();
  }
}

}  // namespace corvelanth::comtest
