// The members of the component object.
#include "component/com/math_operator_object.h"

#include <new>
#include <optional>
#include <string>

#include "component/com/bstr_text.h"
#include "component/com/failure.h"
#include "component/com/module.h"
#include "component/com/type_library.h"
#include "component/com/variant_text.h"

namespace corvelanth::internal {
namespace {

VARIANT_BOOL ToVariantBool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

constexpr DISPID kFirstNumId = 0x68030001;
constexpr DISPID kSecondNumId = 0x68030000;

// The text a number set into FirstNum or SecondNum through Invoke stands
// for. DispInvoke would turn a number into text as VariantChangeType does,
// in the user's locale and with at most 15 significant digits and an
// exponent ("1E+20", "1,5"), which intake then reads as other digits; the
// exact text is put in its place. No value when the call is no such put or
// its value is text or of another kind, which DispInvoke converts as before.
// Throws std::bad_alloc.
std::optional<std::string> OperandNumberText(DISPID id, WORD flags, const DISPPARAMS* arguments) {
  if (id != kFirstNumId && id != kSecondNumId) return std::nullopt;
  if ((flags & DISPATCH_PROPERTYPUT) == 0) return std::nullopt;
  if (arguments == nullptr || arguments->cArgs != 1 || arguments->rgvarg == nullptr) {
    return std::nullopt;
  }
  return NumericText(arguments->rgvarg[0]);
}

}  // namespace

MathOperatorObject::MathOperatorObject() { ObjectCreated(); }

MathOperatorObject::~MathOperatorObject() { ObjectDestroyed(); }

HRESULT MathOperatorObject::Create(REFIID iid, void** object) noexcept {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  MathOperatorObject* created;
  try {
    created = new MathOperatorObject();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  HRESULT hr = created->QueryInterface(iid, object);
  created->Release();
  return hr;
}

// ---- IUnknown

HRESULT MathOperatorObject::QueryInterface(REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
      IsEqualIID(iid, IID__MathOperator) || IsEqualIID(iid, IID__MathOperator2)) {
    *object = static_cast<_MathOperator2*>(this);
  } else if (IsEqualIID(iid, IID_ISupportErrorInfo)) {
    *object = static_cast<ISupportErrorInfo*>(this);
  } else if (IsEqualIID(iid, IID_IProvideClassInfo)) {
    *object = static_cast<IProvideClassInfo*>(this);
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG MathOperatorObject::AddRef() { return ++references_; }

ULONG MathOperatorObject::Release() {
  ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

// ---- IDispatch: names and calls resolved by the type library, calls made
// through the vtable (ITypeInfo::Invoke, by way of DispInvoke), which also
// turns a failed member into DISP_E_EXCEPTION with its error object in
// EXCEPINFO.

HRESULT MathOperatorObject::GetTypeInfoCount(UINT* count) {
  if (count == nullptr) return E_POINTER;
  *count = 1;
  return S_OK;
}

HRESULT MathOperatorObject::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
  if (info == nullptr) return E_POINTER;
  *info = nullptr;
  if (index != 0) return DISP_E_BADINDEX;
  return GetTypeInfoOf(IID__MathOperator2, info);
}

HRESULT MathOperatorObject::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID,
                                          DISPID* ids) {
  if (!IsEqualIID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  ITypeInfo* info = nullptr;
  HRESULT hr = GetInterfaceTypeInfo(&info);
  if (FAILED(hr)) return hr;
  hr = DispGetIDsOfNames(info, names, count, ids);
  info->Release();
  return hr;
}

HRESULT MathOperatorObject::Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* arguments,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argument_error) {
  if (!IsEqualIID(iid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
  // A number for an operand goes in as its exact text instead.
  VARIANT text;
  VariantInit(&text);
  DISPPARAMS with_text;
  try {
    if (std::optional<std::string> number = OperandNumberText(id, flags, arguments)) {
      V_BSTR(&text) = BstrFromUtf8(*number);
      V_VT(&text) = VT_BSTR;
      with_text = *arguments;
      with_text.rgvarg = &text;
      arguments = &with_text;
    }
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  ITypeInfo* info = nullptr;
  HRESULT hr = GetInterfaceTypeInfo(&info);
  if (SUCCEEDED(hr)) {
    hr = DispInvoke(static_cast<_MathOperator2*>(this), info, id, flags, arguments, result,
                    exception, argument_error);
    info->Release();
  }
  VariantClear(&text);
  return hr;
}

// ---- _MathOperator. Out parameters are checked and cleared first; a
// result is stored only when the calculator has produced it.

HRESULT MathOperatorObject::About(BSTR* pAbout) {
  if (pAbout == nullptr) return E_POINTER;
  *pAbout = nullptr;
  return RunMember([&] { *pAbout = BstrFromUtf8(calculator_.About()); });
}

HRESULT MathOperatorObject::get_ErrNum(VARIANT* pErrNum) {
  if (pErrNum == nullptr) return E_POINTER;
  VariantInit(pErrNum);
  return RunMember([&] {
    V_I4(pErrNum) = calculator_.ErrNum();
    V_VT(pErrNum) = VT_I4;
  });
}

HRESULT MathOperatorObject::get_ErrDescription(VARIANT* pErrDescription) {
  if (pErrDescription == nullptr) return E_POINTER;
  VariantInit(pErrDescription);
  return RunMember([&] {
    V_BSTR(pErrDescription) = BstrFromUtf8(calculator_.ErrDescription());
    V_VT(pErrDescription) = VT_BSTR;
  });
}

HRESULT MathOperatorObject::ExpeledTime(VARIANT* pExpeledTime) {
  if (pExpeledTime == nullptr) return E_POINTER;
  VariantInit(pExpeledTime);
  return RunMember([&] {
    V_R8(pExpeledTime) = calculator_.ExpeledTime();
    V_VT(pExpeledTime) = VT_R8;
  });
}

HRESULT MathOperatorObject::put_FirstNum(BSTR vFirstNum) {
  return RunMember([&] { calculator_.FirstNum(Utf8FromBstr(vFirstNum)); });
}

HRESULT MathOperatorObject::put_SecondNum(BSTR vSecondNum) {
  return RunMember([&] { calculator_.SecondNum(Utf8FromBstr(vSecondNum)); });
}

HRESULT MathOperatorObject::Result(BSTR* pResult) {
  if (pResult == nullptr) return E_POINTER;
  *pResult = nullptr;
  return RunMember([&] { *pResult = BstrFromUtf8(calculator_.Result()); });
}

HRESULT MathOperatorObject::Addtion(VARIANT_BOOL* pAddtion) {
  if (pAddtion == nullptr) return E_POINTER;
  *pAddtion = VARIANT_FALSE;
  return RunMember([&] { *pAddtion = ToVariantBool(calculator_.Addtion()); });
}

HRESULT MathOperatorObject::Subtraction(VARIANT_BOOL* pSubtraction) {
  if (pSubtraction == nullptr) return E_POINTER;
  *pSubtraction = VARIANT_FALSE;
  return RunMember([&] { *pSubtraction = ToVariantBool(calculator_.Subtraction()); });
}

HRESULT MathOperatorObject::Multiply() {
  return RunMember([&] { calculator_.Multiply(); });
}

HRESULT MathOperatorObject::Division() {
  return RunMember([&] { calculator_.Division(); });
}

// ---- _MathOperator2

HRESULT MathOperatorObject::Compare(LONG* pCompare) {
  if (pCompare == nullptr) return E_POINTER;
  *pCompare = 0;
  return RunMember([&] { *pCompare = calculator_.Compare(); });
}

HRESULT MathOperatorObject::Remainder() {
  return RunMember([&] { calculator_.Remainder(); });
}

HRESULT MathOperatorObject::IntegerDivision() {
  return RunMember([&] { calculator_.IntegerDivision(); });
}

HRESULT MathOperatorObject::Power() {
  return RunMember([&] { calculator_.Power(); });
}

HRESULT MathOperatorObject::SquareRoot() {
  return RunMember([&] { calculator_.SquareRoot(); });
}

HRESULT MathOperatorObject::get_DivisionScale(LONG* pDivisionScale) {
  if (pDivisionScale == nullptr) return E_POINTER;
  *pDivisionScale = calculator_.DivisionScale();
  return S_OK;
}

HRESULT MathOperatorObject::put_DivisionScale(LONG vDivisionScale) {
  return RunMember([&] { calculator_.DivisionScale(vDivisionScale); });
}

// ---- ISupportErrorInfo, IProvideClassInfo

HRESULT MathOperatorObject::InterfaceSupportsErrorInfo(REFIID iid) {
  return IsEqualIID(iid, IID__MathOperator) || IsEqualIID(iid, IID__MathOperator2) ? S_OK : S_FALSE;
}

HRESULT MathOperatorObject::GetClassInfo(ITypeInfo** info) {
  if (info == nullptr) return E_POINTER;
  *info = nullptr;
  return GetTypeInfoOf(CLSID_MathOperator, info);
}

}  // namespace corvelanth::internal
