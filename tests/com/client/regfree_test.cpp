// Registration-free activation: com_client_regfree.exe, whose manifest
// depends on the assembly Corvelanth (the manifest embedded in
// Corvelanth.dll beside it), creates and uses the object while nothing at
// all is registered.
#include "client/check.h"
#include "client/groups.h"

namespace corvelanth::comtest {

void RegFreeGroup() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, L"CLSID\\{060777F6-2422-488C-B5A1-C8698EDDDE0F}", 0,
                    KEY_READ, &key) == ERROR_SUCCESS) {
    RegCloseKey(key);
    Fail("the class is registered: this test needs it unregistered");
    return;
  }
  CLSID clsid{};
  CheckHr(CLSIDFromProgID(L"Corvelanth.MathOperator", &clsid), S_OK,
          "CLSIDFromProgID from the manifest");
  Check(IsEqualCLSID(clsid, CLSID_MathOperator), "the manifest's ProgID names the class");
  Ref<_MathOperator> object;
  if (!CheckHr(CoCreateInstance(CLSID_MathOperator, nullptr, CLSCTX_INPROC_SERVER,
                                IID__MathOperator, object.OutVoid()),
               S_OK, "CoCreateInstance without registration")) {
    return;
  }
  HMODULE module = GetModuleHandleW(L"Corvelanth.dll");
  wchar_t path[MAX_PATH * 4] = L"";
  if (module != nullptr) GetModuleFileNameW(module, path, MAX_PATH * 4);
  Check(CompareStringOrdinal(path, -1, BesideClient(L"Corvelanth.dll").c_str(), -1, TRUE) ==
            CSTR_EQUAL,
        "the DLL beside the program is loaded: " + Narrow(path));
  // Late binding works from the type library embedded in the DLL.
  Variant first, result;
  V_VT(&first.v) = VT_R8;
  V_R8(&first.v) = 1e20;
  CheckHr(InvokeByName(object.get(), L"FirstNum", DISPATCH_PROPERTYPUT, nullptr, &first.v), S_OK,
          "Invoke FirstNum");
  SetSecond(object.get(), L"1");
  if (check_arithmetic) {
    CheckHr(InvokeByName(object.get(), L"Addtion", DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                         result.Out()),
            S_OK, "Invoke Addtion");
    CheckText(ResultOf(object.get()), L"+100000000000000000001", "1E+20 + 1");
  }
}

}  // namespace corvelanth::comtest
