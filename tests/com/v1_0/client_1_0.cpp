// client_1_0: an early-bound client compiled against version 1.0 of the
// type library (corvelanth_1_0.idl, _MathOperator alone), run against the
// current Corvelanth.dll. It must find everything where 1.0 put it: the
// class, _MathOperator and its vtable, the dispatch ids, and the library
// when asking the registry for version 1.0.
//
//   client_1_0 [--binding-only]
//
// Prints "FAIL - ..." for each failed check and ends with "client_1_0: all
// checks passed" (exit code 0) or a count (exit code 1).
#include <windows.h>
// windows.h first
#include <oleauto.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "v1_0/corvelanth_1_0_idl.h"

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::printf("FAIL - %s\n", what);
    ++failures;
  }
}

bool Succeeded(HRESULT hr, const char* what) {
  if (FAILED(hr)) std::printf("FAIL - %s: 0x%08lX\n", what, static_cast<unsigned long>(hr));
  if (FAILED(hr)) ++failures;
  return SUCCEEDED(hr);
}

std::wstring Text(BSTR b) { return b ? std::wstring(b, SysStringLen(b)) : std::wstring(); }

// Sets the operands, runs `operation` through the 1.0 vtable and gives
// Result.
std::wstring Compute(_MathOperator* m, const wchar_t* first, const wchar_t* second,
                     HRESULT (STDMETHODCALLTYPE _MathOperator::*operation)()) {
  BSTR a = SysAllocString(first);
  BSTR b = SysAllocString(second);
  Succeeded(m->put_FirstNum(a), "FirstNum");
  Succeeded(m->put_SecondNum(b), "SecondNum");
  SysFreeString(a);
  SysFreeString(b);
  Succeeded((m->*operation)(), "operation");
  BSTR result = nullptr;
  Succeeded(m->Result(&result), "Result");
  std::wstring text = Text(result);
  SysFreeString(result);
  return text;
}

void Run(bool arithmetic) {
  _MathOperator* m = nullptr;
  if (!Succeeded(CoCreateInstance(CLSID_MathOperator, nullptr, CLSCTX_INPROC_SERVER,
                                  IID__MathOperator, reinterpret_cast<void**>(&m)),
                 "CoCreateInstance(_MathOperator)")) {
    return;
  }
  // Every 1.0 member through its vtable slot.
  VARIANT v;
  VariantInit(&v);
  Check(SUCCEEDED(m->get_ErrNum(&v)) && V_VT(&v) == VT_I4 && V_I4(&v) == 0,
        "ErrNum of a new object");
  VariantClear(&v);
  BSTR about = nullptr;
  Check(SUCCEEDED(m->About(&about)) && Text(about).find(L"Corvelanth") != std::wstring::npos,
        "About");
  SysFreeString(about);
  std::wstring quotient = Compute(m, L"1", L"8", &_MathOperator::Division);
  std::wstring product = Compute(m, L"1.5", L"-2", &_MathOperator::Multiply);
  VARIANT_BOOL done = VARIANT_FALSE;
  BSTR a = SysAllocString(L"12.5");
  BSTR b = SysAllocString(L"-0.25");
  m->put_FirstNum(a);
  m->put_SecondNum(b);
  SysFreeString(a);
  SysFreeString(b);
  Check(SUCCEEDED(m->Addtion(&done)) && done == VARIANT_TRUE, "Addtion");
  BSTR sum = nullptr;
  m->Result(&sum);
  std::wstring sum_text = Text(sum);
  SysFreeString(sum);
  Check(SUCCEEDED(m->Subtraction(&done)) && done == VARIANT_TRUE, "Subtraction");
  Check(SUCCEEDED(m->ExpeledTime(&v)) && V_VT(&v) == VT_R8, "ExpeledTime");
  VariantClear(&v);
  Check(SUCCEEDED(m->get_ErrDescription(&v)) && V_VT(&v) == VT_BSTR, "ErrDescription");
  VariantClear(&v);
  if (arithmetic) {
    Check(quotient == L"+.125", "Division 1 / 8 through the 1.0 vtable");
    Check(product == L"-3.0", "Multiply 1.5 x -2 through the 1.0 vtable");
    Check(sum_text == L"+12.25", "Addtion through the 1.0 vtable");
    // The default DivisionScale keeps the 9999 fraction digits of 1.0.
    std::wstring third = Compute(m, L"2", L"3", &_MathOperator::Division);
    Check(third == L"+." + std::wstring(9999, L'6'), "Division 2 / 3 gives 9999 digits");
  }

  // Late bound through the same object: the 1.0 names keep their ids.
  IDispatch* dispatch = nullptr;
  if (Succeeded(m->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)),
                "QI IDispatch")) {
    struct Named {
      const wchar_t* name;
      DISPID id;
    };
    const Named kIds[] = {
        {L"About", 0x60030006},       {L"ErrNum", 0x68030003},   {L"ErrDescription", 0x68030002},
        {L"ExpeledTime", 0x60030008}, {L"FirstNum", 0x68030001}, {L"SecondNum", 0x68030000},
        {L"Result", 0x6003000A},      {L"Addtion", 0x6003000C},  {L"Subtraction", 0x6003000D},
        {L"Multiply", 0x60030015},    {L"Division", 0x6003001A}};
    for (const Named& n : kIds) {
      LPOLESTR name = const_cast<LPOLESTR>(n.name);
      DISPID id = 0;
      Check(SUCCEEDED(dispatch->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id)) &&
                id == n.id,
            "a 1.0 name keeps its dispatch id");
    }
    dispatch->Release();
  }
  m->Release();

  // The registry gives a library for a request of version 1.0, and it
  // describes _MathOperator as 1.0 did.
  ITypeLib* library = nullptr;
  if (Succeeded(LoadRegTypeLib(LIBID_Corvelanth, 1, 0, LOCALE_NEUTRAL, &library),
                "LoadRegTypeLib(Corvelanth 1.0)")) {
    ITypeInfo* info = nullptr;
    if (Succeeded(library->GetTypeInfoOfGuid(IID__MathOperator, &info),
                  "GetTypeInfoOfGuid(_MathOperator)")) {
      HREFTYPE ref = 0;
      ITypeInfo* vtable = nullptr;
      TYPEATTR* attributes = nullptr;
      if (SUCCEEDED(info->GetRefTypeOfImplType(static_cast<UINT>(-1), &ref)) &&
          SUCCEEDED(info->GetRefTypeInfo(ref, &vtable)) &&
          SUCCEEDED(vtable->GetTypeAttr(&attributes))) {
        Check(attributes->cFuncs == 11, "_MathOperator keeps its eleven members");
        vtable->ReleaseTypeAttr(attributes);
      }
      if (vtable) vtable->Release();
      info->Release();
    }
    library->Release();
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool arithmetic = !(argc >= 2 && std::strcmp(argv[1], "--binding-only") == 0);
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
    std::printf("FAIL - CoInitializeEx\n");
    return 1;
  }
  Run(arithmetic);
  CoUninitialize();
  if (failures != 0) {
    std::printf("client_1_0: %d checks failed\n", failures);
    return 1;
  }
  std::printf("client_1_0: all checks passed\n");
  return 0;
}
