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

// The text value `name` of `key` below HKCU\Software\Classes, or "<none>".
std::wstring UserValue(const std::wstring& key, const wchar_t* name = nullptr) {
  wchar_t value[1024];
  DWORD size = sizeof value;
  std::wstring path = L"Software\\Classes\\" + key;
  if (RegGetValueW(HKEY_CURRENT_USER, path.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) !=
      ERROR_SUCCESS) {
    return L"<none>";
  }
  return value;
}

bool UserKeyExists(const std::wstring& key) {
  HKEY handle = nullptr;
  std::wstring path = L"Software\\Classes\\" + key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(handle);
  return true;
}

#ifdef _WIN64
constexpr wchar_t kPlatform[] = L"win64";
#else
constexpr wchar_t kPlatform[] = L"win32";
#endif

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
  std::wstring library = Value(kLibraryKey + L"\\1.0\\0\\" + kPlatform);
  Check(SamePath(library, file), "type library 1.0 is " + Narrow(library));
}

// After regsvr32 /n /i:user: the keys are under HKCU\Software\Classes and
// name this file, none is under the machine's classes, and the server they
// name makes working objects. (Windows merges the user's classes into
// HKEY_CLASSES_ROOT, where CoCreateInstance finds them; Wine 8 does not, so
// the server is loaded the way that lookup would load it.)
void PerUserGroup() {
  std::wstring file = BesideClient(L"Corvelanth.dll");
  std::wstring server = UserValue(kClassKey + L"\\InprocServer32");
  Check(SamePath(server, file), "HKCU InprocServer32 is " + Narrow(server));
  CheckText(UserValue(kClassKey + L"\\InprocServer32", L"ThreadingModel"), L"Apartment",
            "HKCU ThreadingModel");
  CheckText(UserValue(kClassKey + L"\\ProgID"), kProgId, "HKCU CLSID\\{...}\\ProgID");
  CheckText(UserValue(std::wstring(kProgId) + L"\\CLSID"), GuidText(CLSID_MathOperator),
            "HKCU Corvelanth.MathOperator\\CLSID");
  CheckText(UserValue(kInterfaceKey + L"\\TypeLib"), GuidText(LIBID_Corvelanth),
            "HKCU Interface\\{...}\\TypeLib");
  std::wstring library = UserValue(kLibraryKey + L"\\1.0\\0\\" + kPlatform);
  Check(SamePath(library, file), "HKCU type library 1.0 is " + Narrow(library));
  for (const std::wstring& key : {kClassKey, std::wstring(kProgId), kLibraryKey, kInterfaceKey}) {
    Check(!KeyExists(key), "HKCR (the machine's classes) has no " + Narrow(key));
  }
  HMODULE module = LoadLibraryW(server.c_str());
  if (!Check(module != nullptr, "loading the per-user server")) return;
  using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
  auto get = reinterpret_cast<GetClassObject>(
      reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
  Ref<IClassFactory> factory;
  Ref<_MathOperator> object;
  if (Check(get != nullptr, "DllGetClassObject") &&
      CheckHr(get(CLSID_MathOperator, IID_IClassFactory, factory.OutVoid()), S_OK,
              "per-user server: DllGetClassObject") &&
      CheckHr(factory->CreateInstance(nullptr, IID__MathOperator, object.OutVoid()), S_OK,
              "per-user server: CreateInstance") &&
      check_arithmetic) {
    SetFirst(object.get(), L"1");
    SetSecond(object.get(), L"2");
    Operate(object.get(), L"Addtion");
    CheckText(ResultOf(object.get()), L"+3", "per-user server: 1 + 2");
  }
  object.Reset();
  factory.Reset();
}

// After /u /n /i:user: nothing is left under HKCU\Software\Classes.
void PerUserGoneGroup() {
  for (const std::wstring& key : {kClassKey, std::wstring(kProgId), kLibraryKey, kInterfaceKey}) {
    Check(!UserKeyExists(key), "HKCU\\Software\\Classes\\" + Narrow(key) + " is gone");
  }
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
