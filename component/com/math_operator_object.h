// The component object: the interface _MathOperator over one portable
// corvelanth::MathOperator.
#ifndef CORVELANTH_COMPONENT_COM_MATH_OPERATOR_OBJECT_H_
#define CORVELANTH_COMPONENT_COM_MATH_OPERATOR_OBJECT_H_

#include <windows.h>
// windows.h first
#include <ocidl.h>

#include <atomic>

#include "component/com/corvelanth_idl.h"
#include "corvelanth/math_operator.h"

namespace corvelanth::internal {

// One calculator object. Each member converts its arguments, forwards to the
// calculator and converts the result back; IDispatch goes through the
// embedded type library. Besides _MathOperator2 and its base _MathOperator
// (one vtable: _MathOperator's is its first part) and IDispatch, IUnknown, it
// answers ISupportErrorInfo and IProvideClassInfo.
class MathOperatorObject final : public _MathOperator2,
                                 public ISupportErrorInfo,
                                 public IProvideClassInfo {
 public:
  // Creates an object and asks it for `iid`; the object dies at once if it
  // does not have that interface. E_OUTOFMEMORY when it cannot be made.
  static HRESULT Create(REFIID iid, void** object) noexcept;

  MathOperatorObject(const MathOperatorObject&) = delete;
  MathOperatorObject& operator=(const MathOperatorObject&) = delete;

  // The calculator this object wraps.
  MathOperator& Calculator() noexcept { return calculator_; }

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  // IDispatch
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                             DISPID* ids) override;
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* arguments,
                      VARIANT* result, EXCEPINFO* exception, UINT* argument_error) override;

  // _MathOperator, in vtable order
  STDMETHODIMP About(BSTR* pAbout) override;
  STDMETHODIMP get_ErrNum(VARIANT* pErrNum) override;
  STDMETHODIMP get_ErrDescription(VARIANT* pErrDescription) override;
  STDMETHODIMP ExpeledTime(VARIANT* pExpeledTime) override;
  STDMETHODIMP put_FirstNum(BSTR vFirstNum) override;
  STDMETHODIMP put_SecondNum(BSTR vSecondNum) override;
  STDMETHODIMP Result(BSTR* pResult) override;
  STDMETHODIMP Addtion(VARIANT_BOOL* pAddtion) override;
  STDMETHODIMP Subtraction(VARIANT_BOOL* pSubtraction) override;
  STDMETHODIMP Multiply() override;
  STDMETHODIMP Division() override;

  // _MathOperator2, in vtable order
  STDMETHODIMP Compare(LONG* pCompare) override;
  STDMETHODIMP Remainder() override;
  STDMETHODIMP IntegerDivision() override;
  STDMETHODIMP Power() override;
  STDMETHODIMP SquareRoot() override;
  STDMETHODIMP get_DivisionScale(LONG* pDivisionScale) override;
  STDMETHODIMP put_DivisionScale(LONG vDivisionScale) override;

  // ISupportErrorInfo
  STDMETHODIMP InterfaceSupportsErrorInfo(REFIID iid) override;

  // IProvideClassInfo
  STDMETHODIMP GetClassInfo(ITypeInfo** info) override;

 private:
  MathOperatorObject();
  ~MathOperatorObject();

  std::atomic<ULONG> references_{1};
  MathOperator calculator_;
};

}  // namespace corvelanth::internal

#endif  // CORVELANTH_COMPONENT_COM_MATH_OPERATOR_OBJECT_H_
