// How a member call reports its outcome to the client.
#ifndef CORVELANTH_COMPONENT_COM_FAILURE_H_
#define CORVELANTH_COMPONENT_COM_FAILURE_H_

#include <windows.h>
// windows.h first
#include <oleauto.h>

#include <cstdint>
#include <new>

#include "corvelanth/math_operator.h"

namespace corvelanth::internal {

// The source named in every error object of this component.
inline constexpr wchar_t kErrorSource[] = L"Corvelanth.MathOperator";

// The status code of run-time error `number`: MAKE_HRESULT(SEVERITY_ERROR,
// FACILITY_CONTROL, number), i.e. 0x800A0000 + number, the form script
// engines turn back into Err.Number. A number outside 1..65535 has no such
// form and gives E_FAIL.
HRESULT ControlFailure(std::int32_t number) noexcept;

// Sets the thread's error object to `failure` (its description, the source
// "Corvelanth.MathOperator", the interface _MathOperator) and returns its
// status code.
HRESULT ReportFailure(const Error& failure) noexcept;

// Runs the body of one interface member and turns what it throws into the
// call's status code: an Error into its run-time error (ReportFailure),
// exhausted memory (in the binding's own conversions) into E_OUTOFMEMORY.
// The calculator's guarded members throw nothing, so for them only the
// binding's conversions can fail.
template <typename Body>
HRESULT RunMember(Body&& body) noexcept {
  try {
    body();
    return S_OK;
  } catch (const Error& failure) {
    return ReportFailure(failure);
  } catch (const std::bad_alloc&) {
    SetErrorInfo(0, nullptr);
    return E_OUTOFMEMORY;
  } catch (...) {
    SetErrorInfo(0, nullptr);
    return E_UNEXPECTED;
  }
}

}  // namespace corvelanth::internal

#endif  // CORVELANTH_COMPONENT_COM_FAILURE_H_
