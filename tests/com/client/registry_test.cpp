// The registry entries of the server: what registration writes, and that
// unregistration leaves none of it. The client's bitness is the server's, so
// it sees the registry view the server was registered in.
#include "client/check.h"
#include "client/groups.h"

namespace corvelanth::comtest {
namespace {

std::wstring GuidText(REFGUID guid) {
  wchar_t text[40];
  StringFromGUID2(guid, text, 40);
  return text;
}

bool KeyExists(const std::wstring& key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(handle);
  return true;
}

// The text value `name` (null: the default value) of HKCR\`key`, or "<none>".
std::wstring Value(const std::wstring& key, const wchar_t* name = nullptr) {
  wchar_t value[1024];
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) !=
      ERROR_SUCCESS) {
    return L"<none>";
  }
  return value;
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

const std::wstring kClassKey = L"CLSID\\" + GuidText(CLSID_MathOperator);
const std::wstring kLibraryKey = L"TypeLib\\" + GuidText(LIBID_Corvelanth);
const std::wstring kInterfaceKey = L"Interface\\" + GuidText(IID__MathOperator);
constexpr wchar_t kProgId[] = L"Corvelanth.MathOperator";

}  // namespace

void RegistryGroup() {
  std::wstring file = BesideClient(L"Corvelanth.dll");
  std::wstring server = Value(kClassKey + L"\\InprocServer32");
  Check(SamePath(server, file), "InprocServer32 is " + Narrow(server));
  CheckText(Value(kClassKey + L"\\InprocServer32", L"ThreadingModel"), L"Apartment",
            "ThreadingModel");
  CheckText(Value(kClassKey + L"\\ProgID"), kProgId, "CLSID\\{...}\\ProgID");
  CheckText(Value(kClassKey + L"\\TypeLib"), GuidText(LIBID_Corvelanth), "CLSID\\{...}\\TypeLib");
  CheckText(Value(std::wstring(kProgId) + L"\\CLSID"), GuidText(CLSID_MathOperator),
            "Corvelanth.MathOperator\\CLSID");
  CheckText(Value(kInterfaceKey + L"\\TypeLib"), GuidText(LIBID_Corvelanth),
            "Interface\\{...}\\TypeLib");
  Check(KeyExists(kInterfaceKey + L"\\ProxyStubClsid32"), "the interface has a marshaler");
#ifdef _WIN64
  std::wstring library = Value(kLibraryKey + L"\\1.0\\0\\win64");
#else
  std::wstring library = Value(kLibraryKey + L"\\1.0\\0\\win32");
#endif
  Check(SamePath(library, file), "type library 1.0 is " + Narrow(library));
}

void RegistryGoneGroup() {
  for (const std::wstring& key : {kClassKey, std::wstring(kProgId), kLibraryKey, kInterfaceKey}) {
    Check(!KeyExists(key), "HKCR\\" + Narrow(key) + " is gone");
  }
  CLSID clsid{};
  CheckHr(CLSIDFromProgID(kProgId, &clsid), CO_E_CLASSSTRING,
          "CLSIDFromProgID after unregistering");
}

}  // namespace corvelanth::comtest
