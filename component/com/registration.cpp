// DllRegisterServer, DllUnregisterServer and DllInstall.
//
// A registration goes under one classes root: the machine's,
// HKLM\Software\Classes (DllRegisterServer, regsvr32; DllInstall with
// "machine"), or the user's, HKCU\Software\Classes (DllInstall with "user",
// regsvr32 /n /i:user), which needs no administrator rights. It writes,
// below that root:
//
//   in this module's own registry view (64-bit or 32-bit):
//     CLSID\{class}                      "Corvelanth.MathOperator"
//     CLSID\{class}\InprocServer32       this file, ThreadingModel "Apartment"
//     CLSID\{class}\ProgID               "Corvelanth.MathOperator"
//     CLSID\{class}\TypeLib              {library}
//     CLSID\{class}\VERSION              the library's version, "1.1"
//   in both views (keys that both bitnesses' registrations share):
//     Corvelanth.MathOperator            "Corvelanth.MathOperator"
//     Corvelanth.MathOperator\CLSID      {class}
//     TypeLib\{library}\1.1              the library's help string, FLAGS "0"
//     TypeLib\{library}\1.1\0\win64      this file (win32 for the 32-bit one)
//     Interface\{_MathOperator}          "_MathOperator", the universal
//                                        marshaler as ProxyStubClsid and
//                                        ProxyStubClsid32, TypeLib {library}
//                                        with Version "1.1"
//     Interface\{_MathOperator2}         the same for "_MathOperator2"
//
// The library's version and help string are read from the type library
// embedded in this file, so that they are written once, in the IDL.
//
// Version 1.1 of the library serves clients of 1.0 as well (a request for
// 1.0 finds the highest 1.x registered), so 1.0 is not written; what an
// earlier build registered as 1.0 for this platform is removed with the rest.
//
// Unregistration removes the class key in its own view and its own
// platform's TypeLib\{library}\1.x\0\win64 (or win32) in both views; the
// shared keys go only when no registration of the class is left in either
// view under that root, so removing one bitness never breaks the other. The
// program identifier is left alone when it has come to name another class.
// Unregistering succeeds when there is nothing left to remove.
#include <olectl.h>
#include <windows.h>

#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "component/com/corvelanth_idl.h"
#include "component/com/module.h"
#include "component/com/type_library.h"

namespace corvelanth::internal {
namespace {

constexpr wchar_t kProgId[] = L"Corvelanth.MathOperator";
// The automation marshaler, which works from the type library.
constexpr wchar_t kUniversalMarshaler[] = L"{00020424-0000-0000-C000-000000000046}";

#ifdef _WIN64
constexpr REGSAM kOwnView = KEY_WOW64_64KEY;
constexpr wchar_t kPlatform[] = L"win64";
#else
constexpr REGSAM kOwnView = KEY_WOW64_32KEY;
constexpr wchar_t kPlatform[] = L"win32";
#endif
// On 32-bit Windows both flags are ignored and name the one registry.
constexpr REGSAM kViews[] = {KEY_WOW64_64KEY, KEY_WOW64_32KEY};

enum class Scope { kMachine, kUser };

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
std::wstring GuidText(REFGUID guid) {
  wchar_t text[40];
  int length = StringFromGUID2(guid, text, 40);
  return std::wstring(text, length > 0 ? length - 1 : 0);
}

// One key below a classes root, in one registry view.
struct Key {
  Scope scope;
  REGSAM view;
  std::wstring path;  // relative to the classes root

  HKEY Hive() const { return scope == Scope::kUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }
  std::wstring FullPath() const { return L"Software\\Classes\\" + path; }
  Key Below(const std::wstring& name) const { return Key{scope, view, path + L"\\" + name}; }
};

std::wstring ClassPath() { return L"CLSID\\" + GuidText(CLSID_MathOperator); }
std::wstring LibraryPath() { return L"TypeLib\\" + GuidText(LIBID_Corvelanth); }

// What the registration takes from the embedded type library: its version
// as registry text ("1.1"), every version of the same major number up to it
// (those an earlier build may have registered), and its help string.
struct LibraryFacts {
  std::wstring version;
  std::vector<std::wstring> versions;
  std::wstring help;
};

// A type library's version as its registry key names it: "major.minor",
// both in hexadecimal.
std::wstring VersionText(WORD major, WORD minor) {
  wchar_t text[16];
  swprintf(text, 16, L"%x.%x", static_cast<unsigned>(major), static_cast<unsigned>(minor));
  return text;
}

// Reads the facts from the library; fails as loading it does. Nothing is
// held when the strings are made (they may throw std::bad_alloc).
HRESULT ReadLibraryFacts(LibraryFacts* facts) {
  ITypeLib* library = nullptr;
  HRESULT hr = GetTypeLibrary(&library);
  if (FAILED(hr)) return hr;
  WORD major = 0, minor = 0;
  TLIBATTR* attributes = nullptr;
  hr = library->GetLibAttr(&attributes);
  if (SUCCEEDED(hr)) {
    major = attributes->wMajorVerNum;
    minor = attributes->wMinorVerNum;
    library->ReleaseTLibAttr(attributes);
  }
  BSTR help = nullptr;
  if (SUCCEEDED(hr)) hr = library->GetDocumentation(MEMBERID_NIL, nullptr, &help, nullptr, nullptr);
  library->Release();
  if (FAILED(hr)) return hr;
  std::wstring help_text;
  if (help != nullptr) {
    try {
      help_text.assign(help, SysStringLen(help));
    } catch (...) {
      SysFreeString(help);
      throw;
    }
    SysFreeString(help);
  }
  facts->help = std::move(help_text);
  for (WORD k = 0; k <= minor; ++k) facts->versions.push_back(VersionText(major, k));
  facts->version = facts->versions.back();
  return S_OK;
}

// The interfaces, with their names.
struct InterfaceEntry {
  const IID& iid;
  const wchar_t* name;
};
const InterfaceEntry kInterfaces[] = {{IID__MathOperator, L"_MathOperator"},
                                      {IID__MathOperator2, L"_MathOperator2"}};
std::wstring InterfacePath(const InterfaceEntry& face) {
  return L"Interface\\" + GuidText(face.iid);
}

// Creates `key` if need be and sets its value `name` (null: the default
// value) to the text `value`.
LSTATUS SetText(const Key& key, const wchar_t* name, const std::wstring& value) {
  HKEY handle = nullptr;
  LSTATUS status = RegCreateKeyExW(key.Hive(), key.FullPath().c_str(), 0, nullptr, 0,
                                   KEY_SET_VALUE | key.view, nullptr, &handle, nullptr);
  if (status != ERROR_SUCCESS) return status;
  status = RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(handle);
  return status;
}

bool Exists(const Key& key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(key.Hive(), key.FullPath().c_str(), 0, KEY_QUERY_VALUE | key.view, &handle) !=
      ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(handle);
  return true;
}

// Whether the default value of `key` names our class. A key that is missing
// or has no default value names no class at all.
enum class Naming { kNone, kOurs, kOther };

Naming ClassNamedBy(const Key& key) {
  HKEY handle = nullptr;
  LSTATUS status =
      RegOpenKeyExW(key.Hive(), key.FullPath().c_str(), 0, KEY_QUERY_VALUE | key.view, &handle);
  if (status == ERROR_FILE_NOT_FOUND) return Naming::kNone;
  if (status != ERROR_SUCCESS) return Naming::kOther;
  wchar_t value[64];
  DWORD size = sizeof value;
  status = RegGetValueW(handle, nullptr, nullptr, RRF_RT_REG_SZ, nullptr, value, &size);
  RegCloseKey(handle);
  if (status == ERROR_FILE_NOT_FOUND) return Naming::kNone;
  if (status != ERROR_SUCCESS) return Naming::kOther;
  bool ours =
      CompareStringOrdinal(value, -1, GuidText(CLSID_MathOperator).c_str(), -1, TRUE) == CSTR_EQUAL;
  return ours ? Naming::kOurs : Naming::kOther;
}

// Deletes `key` with everything below it; a key that is not there counts as
// deleted. The key is opened in its view first, so that what lies below it
// is deleted in that view too.
bool DeleteTree(const Key& key) {
  HKEY handle = nullptr;
  LSTATUS status = RegOpenKeyExW(
      key.Hive(), key.FullPath().c_str(), 0,
      DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | KEY_SET_VALUE | key.view, &handle);
  if (status == ERROR_FILE_NOT_FOUND) return true;
  if (status != ERROR_SUCCESS) return false;
  status = RegDeleteTreeW(handle, nullptr);
  RegCloseKey(handle);
  if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return false;
  status = RegDeleteKeyExW(key.Hive(), key.FullPath().c_str(), key.view, 0);
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

// Deletes `key` when nothing is left below it (no subkey); true when it is
// gone or still needed.
bool DeleteIfEmpty(const Key& key) {
  HKEY handle = nullptr;
  LSTATUS status =
      RegOpenKeyExW(key.Hive(), key.FullPath().c_str(), 0, KEY_QUERY_VALUE | key.view, &handle);
  if (status == ERROR_FILE_NOT_FOUND) return true;
  if (status != ERROR_SUCCESS) return false;
  DWORD subkeys = 0;
  status = RegQueryInfoKeyW(handle, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr);
  RegCloseKey(handle);
  if (status != ERROR_SUCCESS) return false;
  return subkeys != 0 || DeleteTree(key);
}

// The class entries in this module's own view.
bool RegisterClassEntries(Scope scope, const std::wstring& path, const LibraryFacts& facts) {
  const Key key{scope, kOwnView, ClassPath()};
  const Key inproc = key.Below(L"InprocServer32");
  return SetText(key, nullptr, kProgId) == ERROR_SUCCESS &&
         SetText(inproc, nullptr, path) == ERROR_SUCCESS &&
         SetText(inproc, L"ThreadingModel", L"Apartment") == ERROR_SUCCESS &&
         SetText(key.Below(L"ProgID"), nullptr, kProgId) == ERROR_SUCCESS &&
         SetText(key.Below(L"TypeLib"), nullptr, GuidText(LIBID_Corvelanth)) == ERROR_SUCCESS &&
         SetText(key.Below(L"VERSION"), nullptr, facts.version) == ERROR_SUCCESS;
}

// The key of one interface in view `view`: its name, the universal
// marshaler, and the type library that describes it.
bool RegisterInterface(Scope scope, REGSAM view, const InterfaceEntry& entry,
                       const LibraryFacts& facts) {
  const Key face{scope, view, InterfacePath(entry)};
  return SetText(face, nullptr, entry.name) == ERROR_SUCCESS &&
         SetText(face.Below(L"ProxyStubClsid"), nullptr, kUniversalMarshaler) == ERROR_SUCCESS &&
         SetText(face.Below(L"ProxyStubClsid32"), nullptr, kUniversalMarshaler) == ERROR_SUCCESS &&
         SetText(face.Below(L"TypeLib"), nullptr, GuidText(LIBID_Corvelanth)) == ERROR_SUCCESS &&
         SetText(face.Below(L"TypeLib"), L"Version", facts.version) == ERROR_SUCCESS;
}

// The shared entries in view `view`: the program identifier, the type
// library with this file as its `kPlatform` image, and the interfaces.
bool RegisterSharedEntries(Scope scope, REGSAM view, const std::wstring& path,
                           const LibraryFacts& facts) {
  const Key prog_id{scope, view, kProgId};
  const Key version{scope, view, LibraryPath() + L"\\" + facts.version};
  bool written =
      SetText(prog_id, nullptr, kProgId) == ERROR_SUCCESS &&
      SetText(prog_id.Below(L"CLSID"), nullptr, GuidText(CLSID_MathOperator)) == ERROR_SUCCESS &&
      SetText(version, nullptr, facts.help) == ERROR_SUCCESS &&
      SetText(version.Below(L"FLAGS"), nullptr, L"0") == ERROR_SUCCESS &&
      SetText(version.Below(std::wstring(L"0\\") + kPlatform), nullptr, path) == ERROR_SUCCESS;
  for (const InterfaceEntry& entry : kInterfaces) {
    written = written && RegisterInterface(scope, view, entry, facts);
  }
  return written;
}

// Whether a registration of the class (its InprocServer32 key) is left in
// either view under the root of `scope`.
bool AnyRegistrationLeft(Scope scope) {
  for (REGSAM view : kViews) {
    if (Exists(Key{scope, view, ClassPath() + L"\\InprocServer32"})) return true;
  }
  return false;
}

// Removes what this module's registration under `scope` wrote, and the
// shared keys when it was the last registration of the class there.
HRESULT Unregister(Scope scope) {
  LibraryFacts facts;
  if (FAILED(ReadLibraryFacts(&facts))) return SELFREG_E_TYPELIB;
  bool removed = DeleteTree(Key{scope, kOwnView, ClassPath()});
  for (REGSAM view : kViews) {
    for (const std::wstring& number : facts.versions) {
      const Key version{scope, view, LibraryPath() + L"\\" + number};
      removed = DeleteTree(version.Below(std::wstring(L"0\\") + kPlatform)) && removed;
      removed = DeleteIfEmpty(version.Below(L"0")) && removed;
    }
  }
  if (AnyRegistrationLeft(scope)) return removed ? S_OK : SELFREG_E_CLASS;
  for (REGSAM view : kViews) {
    const Key prog_id{scope, view, kProgId};
    if (ClassNamedBy(prog_id.Below(L"CLSID")) != Naming::kOther) {
      removed = DeleteTree(prog_id) && removed;
    }
    removed = DeleteTree(Key{scope, view, LibraryPath()}) && removed;
    for (const InterfaceEntry& entry : kInterfaces) {
      removed = DeleteTree(Key{scope, view, InterfacePath(entry)}) && removed;
    }
  }
  return removed ? S_OK : SELFREG_E_CLASS;
}

// Registers the class under `scope` for this file. A registration that fails
// part way is undone.
HRESULT Register(Scope scope) {
  std::wstring path = ModulePath();
  if (path.empty()) return SELFREG_E_CLASS;
  LibraryFacts facts;
  if (FAILED(ReadLibraryFacts(&facts))) return SELFREG_E_TYPELIB;
  bool written = RegisterClassEntries(scope, path, facts);
  for (REGSAM view : kViews) {
    written = written && RegisterSharedEntries(scope, view, path, facts);
  }
  if (!written) {
    Unregister(scope);
    return SELFREG_E_CLASS;
  }
  return S_OK;
}

// Runs an entry point's body; exhausted memory (the key texts) becomes
// E_OUTOFMEMORY instead of leaving the module.
template <typename Body>
HRESULT Guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace
}  // namespace corvelanth::internal

using namespace corvelanth::internal;

// Registers the class, its program identifier, the type library and the
// interface machine-wide, for this file.
extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() {
  return Guarded([] { return Register(Scope::kMachine); });
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
  return Guarded([] { return Unregister(Scope::kMachine); });
}

// regsvr32 /i:CMD (install) and /u /i:CMD (uninstall); with /n it is called
// alone. CMD "user" (any case) registers for the current user only, under
// HKCU\Software\Classes; "machine", or none, machine-wide as
// DllRegisterServer does. Any other command is refused with E_INVALIDARG.
extern "C" HRESULT STDAPICALLTYPE DllInstall(BOOL install, LPCWSTR command) {
  Scope scope;
  if (command == nullptr || *command == L'\0' ||
      CompareStringOrdinal(command, -1, L"machine", -1, TRUE) == CSTR_EQUAL) {
    scope = Scope::kMachine;
  } else if (CompareStringOrdinal(command, -1, L"user", -1, TRUE) == CSTR_EQUAL) {
    scope = Scope::kUser;
  } else {
    return E_INVALIDARG;
  }
  return Guarded([&] { return install ? Register(scope) : Unregister(scope); });
}
