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
  // The ProgID resolves through the manifest. (Wine hands out an alias of
  // the class identifier, which activation maps back to the class, so the
  // identifier itself is not compared.)
  CLSID clsid{};
  Ref<_MathOperator> by_prog_id;
  if (CheckHr(CLSIDFromProgID(L"Corvelanth.MathOperator", &clsid), S_OK,
              "CLSIDFromProgID from the manifest")) {
    CheckHr(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID__MathOperator,
                             by_prog_id.OutVoid()),
            S_OK, "CoCreateInstance by ProgID without registration");
  }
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
