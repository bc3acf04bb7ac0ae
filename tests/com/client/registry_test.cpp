// The registry entries of the server: what registration writes, machine-wide
// and per user, and that unregistration leaves none of it. The client's
// bitness is the server's, so it sees the registry view the server was
// registered in.
#include "client/check.h"
#include "client/groups.h"

namespace corvelanth::comtest {
namespace {

std::wstring GuidText(REFGUID guid) {
  wchar_t text[40];
  StringFromGUID2(guid, text, 40);
  return text;
}

// Where entries are read: HKEY_CLASSES_ROOT, as the component model sees
// them, or the user's own classes.
struct Classes {
  HKEY hive;
  std::wstring prefix;  // of every key below the hive
  std::string name;     // for messages
};
const Classes kMerged{HKEY_CLASSES_ROOT, L"", "HKCR"};
const Classes kUser{HKEY_CURRENT_USER, L"Software\\Classes\\", "HKCU\\Software\\Classes"};

bool KeyExists(const Classes& classes, const std::wstring& key) {
  HKEY handle = nullptr;
  std::wstring path = classes.prefix + key;
  if (RegOpenKeyExW(classes.hive, path.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(handle);
  return true;
}

// The text value `name` (null: the default value) of `key`, or "<none>".
std::wstring Value(const Classes& classes, const std::wstring& key, const wchar_t* name = nullptr) {
  wchar_t value[1024];
  DWORD size = sizeof value;
  std::wstring path = classes.prefix + key;
  if (RegGetValueW(classes.hive, path.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) !=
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
const std::wstring kInterface2Key = L"Interface\\" + GuidText(IID__MathOperator2);
constexpr wchar_t kProgId[] = L"Corvelanth.MathOperator";
const std::wstring kKeys[] = {kClassKey, kProgId, kLibraryKey, kInterfaceKey, kInterface2Key};

#ifdef _WIN64
constexpr wchar_t kPlatform[] = L"win64";
#else
constexpr wchar_t kPlatform[] = L"win32";
#endif

// The entries of a registration of the DLL beside the client under
// `classes`; returns the server file they name.
std::wstring CheckEntries(const Classes& classes) {
  const std::string& at = classes.name;
  std::wstring file = BesideClient(L"Corvelanth.dll");
  std::wstring server = Value(classes, kClassKey + L"\\InprocServer32");
  Check(SamePath(server, file), at + ": InprocServer32 is " + Narrow(server));
  CheckText(Value(classes, kClassKey + L"\\InprocServer32", L"ThreadingModel"), L"Apartment",
            at + ": ThreadingModel");
  CheckText(Value(classes, kClassKey + L"\\ProgID"), kProgId, at + ": CLSID\\{...}\\ProgID");
  CheckText(Value(classes, kClassKey + L"\\TypeLib"), GuidText(LIBID_Corvelanth),
            at + ": CLSID\\{...}\\TypeLib");
  CheckText(Value(classes, std::wstring(kProgId) + L"\\CLSID"), GuidText(CLSID_MathOperator),
            at + ": Corvelanth.MathOperator\\CLSID");
  // Both interfaces, described by version 1.1 of the library, which also
  // serves clients of 1.0.
  for (const std::wstring& face : {kInterfaceKey, kInterface2Key}) {
    CheckText(Value(classes, face + L"\\TypeLib"), GuidText(LIBID_Corvelanth),
              at + ": " + Narrow(face) + "\\TypeLib");
    CheckText(Value(classes, face + L"\\TypeLib", L"Version"), L"1.1",
              at + ": " + Narrow(face) + "\\TypeLib Version");
    Check(KeyExists(classes, face + L"\\ProxyStubClsid32"),
          at + ": " + Narrow(face) + " has a marshaler");
  }
  CheckText(Value(classes, kInterfaceKey), L"_MathOperator", at + ": Interface _MathOperator");
  CheckText(Value(classes, kInterface2Key), L"_MathOperator2", at + ": Interface _MathOperator2");
  CheckText(Value(classes, kClassKey + L"\\VERSION"), L"1.1", at + ": CLSID\\{...}\\VERSION");
  std::wstring library = Value(classes, kLibraryKey + L"\\1.1\\0\\" + kPlatform);
  Check(SamePath(library, file), at + ": type library 1.1 is " + Narrow(library));
  Check(!KeyExists(classes, kLibraryKey + L"\\1.0"), at + ": no type library 1.0 key");
  return server;
}

void CheckNoEntries(const Classes& classes) {
  for (const std::wstring& key : kKeys) {
    Check(!KeyExists(classes, key), classes.name + "\\" + Narrow(key) + " is gone");
  }
}

}  // namespace

void RegistryGroup() { CheckEntries(kMerged); }

// After regsvr32 /n /i:user: the keys are under HKCU\Software\Classes and
// name this file, none is among the machine's classes, and the server they
// name makes working objects. (Windows merges the user's classes into
// HKEY_CLASSES_ROOT, where CoCreateInstance finds them; Wine 8 does not, so
// the server is loaded the way that lookup would load it.)
void PerUserGroup() {
  std::wstring server = CheckEntries(kUser);
  CheckNoEntries(kMerged);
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
}

// After /u /n /i:user: nothing is left under HKCU\Software\Classes.
void PerUserGoneGroup() { CheckNoEntries(kUser); }

void RegistryGoneGroup() {
  CheckNoEntries(kMerged);
  CLSID clsid{};
  CheckHr(CLSIDFromProgID(kProgId, &clsid), CO_E_CLASSSTRING,
          "CLSIDFromProgID after unregistering");
}

}  // namespace corvelanth::comtest
