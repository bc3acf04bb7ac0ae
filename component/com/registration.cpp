// DllRegisterServer and DllUnregisterServer.
//
// Registration writes, under HKEY_CLASSES_ROOT:
//   CLSID\{class}                      "Corvelanth.MathOperator"
//   CLSID\{class}\InprocServer32       this file, ThreadingModel "Apartment"
//   CLSID\{class}\ProgID               "Corvelanth.MathOperator"
//   CLSID\{class}\TypeLib              {library}
//   CLSID\{class}\VERSION              "1.0"
//   Corvelanth.MathOperator            "Corvelanth.MathOperator"
//   Corvelanth.MathOperator\CLSID      {class}
// and registers the type library 1.0, which adds TypeLib\{library}\1.0 and
// Interface\{_MathOperator}. Unregistration removes all of it and succeeds
// when there is nothing left to remove.
#include <olectl.h>
#include <windows.h>

#include <string>

#include "component/com/corvelanth_idl.h"
#include "component/com/module.h"
#include "component/com/type_library.h"

namespace corvelanth::internal {
namespace {

constexpr wchar_t kProgId[] = L"Corvelanth.MathOperator";

#ifdef _WIN64
constexpr SYSKIND kSysKind = SYS_WIN64;
#else
constexpr SYSKIND kSysKind = SYS_WIN32;
#endif

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
std::wstring GuidText(REFGUID guid) {
  wchar_t text[40];
  int length = StringFromGUID2(guid, text, 40);
  return std::wstring(text, length > 0 ? length - 1 : 0);
}

std::wstring ClassKey() { return L"CLSID\\" + GuidText(CLSID_MathOperator); }

// Creates HKCR\`key` if need be and sets its value `name` (null: the default
// value) to the text `value`.
LSTATUS SetText(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
  HKEY handle = nullptr;
  LSTATUS status = RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                   nullptr, &handle, nullptr);
  if (status != ERROR_SUCCESS) return status;
  status = RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(handle);
  return status;
}

// Whether HKCR\`key` names our class in its default value. A key that is
// missing or has no default value names no class at all.
enum class Naming { kNone, kOurs, kOther };

Naming ClassNamedBy(const std::wstring& key) {
  wchar_t value[64];
  DWORD size = sizeof value;
  LSTATUS status =
      RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size);
  if (status == ERROR_FILE_NOT_FOUND) return Naming::kNone;
  if (status != ERROR_SUCCESS) return Naming::kOther;
  bool ours =
      CompareStringOrdinal(value, -1, GuidText(CLSID_MathOperator).c_str(), -1, TRUE) == CSTR_EQUAL;
  return ours ? Naming::kOurs : Naming::kOther;
}

// Deletes HKCR\`key` with everything below it; a key that is not there
// counts as deleted.
bool DeleteTree(const std::wstring& key) {
  LSTATUS status = RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

// The class and program identifier entries. False when one of them could
// not be written.
bool RegisterClassEntries(const std::wstring& path) {
  std::wstring class_key = ClassKey();
  std::wstring class_id = GuidText(CLSID_MathOperator);
  const std::wstring inproc = class_key + L"\\InprocServer32";
  return SetText(class_key, nullptr, kProgId) == ERROR_SUCCESS &&
         SetText(inproc, nullptr, path) == ERROR_SUCCESS &&
         SetText(inproc, L"ThreadingModel", L"Apartment") == ERROR_SUCCESS &&
         SetText(class_key + L"\\ProgID", nullptr, kProgId) == ERROR_SUCCESS &&
         SetText(class_key + L"\\TypeLib", nullptr, GuidText(LIBID_Corvelanth)) == ERROR_SUCCESS &&
         SetText(class_key + L"\\VERSION", nullptr, L"1.0") == ERROR_SUCCESS &&
         SetText(kProgId, nullptr, kProgId) == ERROR_SUCCESS &&
         SetText(std::wstring(kProgId) + L"\\CLSID", nullptr, class_id) == ERROR_SUCCESS;
}

// Registers the embedded type library under this file's path.
HRESULT RegisterLibrary(const std::wstring& path) {
  ITypeLib* library = nullptr;
  HRESULT hr = GetTypeLibrary(&library);
  if (FAILED(hr)) return hr;
  hr = RegisterTypeLib(library, const_cast<OLECHAR*>(path.c_str()), nullptr);
  library->Release();
  return hr;
}

// Removes every entry registration writes. The program identifier is left
// alone when it has come to name another class. The type library's entries
// are removed by UnRegisterTypeLib, which fails when they are gone already;
// that is no failure here.
HRESULT Unregister() {
  bool removed = DeleteTree(ClassKey());
  if (ClassNamedBy(std::wstring(kProgId) + L"\\CLSID") != Naming::kOther) {
    removed = DeleteTree(kProgId) && removed;
  }
  UnRegisterTypeLib(LIBID_Corvelanth, 1, 0, LOCALE_NEUTRAL, kSysKind);
  return removed ? S_OK : SELFREG_E_CLASS;
}

}  // namespace
}  // namespace corvelanth::internal

using namespace corvelanth::internal;

// Registers the class, its program identifier and the type library for this
// file. A registration that fails part way is undone.
extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() {
  try {
    std::wstring path = ModulePath();
    if (path.empty()) return SELFREG_E_CLASS;
    if (!RegisterClassEntries(path)) {
      Unregister();
      return SELFREG_E_CLASS;
    }
    if (FAILED(RegisterLibrary(path))) {
      Unregister();
      return SELFREG_E_TYPELIB;
    }
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
  try {
    return Unregister();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}
