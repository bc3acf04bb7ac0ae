// Failures handed to clients: a status code and the thread's error object.
#include "component/com/failure.h"

#include <oleauto.h>

#include <string>

#include "component/com/bstr_text.h"
#include "component/com/corvelanth_idl.h"

namespace corvelanth::internal {

HRESULT ControlFailure(std::int32_t number) noexcept {
  if (number < 1 || number > 0xFFFF) return E_FAIL;
  return MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, static_cast<unsigned>(number));
}

// Builds the error object through ICreateErrorInfo. If the description
// cannot be converted for want of memory, the object goes out without it;
// if no object can be made at all, the thread's error object is cleared so
// that the client does not read a stale one. The status code is returned
// either way.
HRESULT ReportFailure(const Error& failure) noexcept {
  HRESULT status = ControlFailure(failure.Number());
  ICreateErrorInfo* create = nullptr;
  if (FAILED(CreateErrorInfo(&create))) {
    SetErrorInfo(0, nullptr);
    return status;
  }
  create->SetGUID(IID__MathOperator);
  create->SetSource(const_cast<LPOLESTR>(kErrorSource));
  try {
    std::wstring description = Utf16FromUtf8(failure.Description());
    create->SetDescription(description.data());
  } catch (...) {
  }
  IErrorInfo* info = nullptr;
  if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
    SetErrorInfo(0, info);
    info->Release();
  } else {
    SetErrorInfo(0, nullptr);
  }
  create->Release();
  return status;
}

}  // namespace corvelanth::internal
