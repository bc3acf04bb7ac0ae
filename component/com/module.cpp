// The server's entry points DllMain, DllGetClassObject and DllCanUnloadNow,
// and the module's counts. Registration is in registration.cpp.
#include "component/com/module.h"

#include <objbase.h>

#include <atomic>
#include <cassert>

#include "component/com/class_factory.h"
#include "component/com/corvelanth_idl.h"
#include "component/com/message_box_sink.h"
#include "component/com/type_library.h"

namespace corvelanth::internal {
namespace {

HMODULE module_handle = nullptr;
std::atomic<long> live_objects{0};
std::atomic<long> server_locks{0};

}  // namespace

HMODULE ModuleHandle() noexcept { return module_handle; }

// GetModuleFileNameW truncates silently to the buffer it is given, so the
// buffer grows until the name fits (paths may exceed MAX_PATH).
std::wstring ModulePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD size = static_cast<DWORD>(path.size());
    DWORD length = GetModuleFileNameW(module_handle, path.data(), size);
    if (length == 0) return std::wstring();
    if (length < size) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

void ObjectCreated() noexcept { live_objects.fetch_add(1); }

void ObjectDestroyed() noexcept {
  [[maybe_unused]] long before = live_objects.fetch_sub(1);
  assert(before > 0);
}

void LockServer(bool lock) noexcept {
  if (lock) {
    server_locks.fetch_add(1);
  } else if (server_locks.fetch_sub(1) <= 0) {
    // An unbalanced unlock from a client: keep the count at zero.
    server_locks.fetch_add(1);
  }
}

bool ModuleInUse() noexcept { return live_objects.load() != 0 || server_locks.load() != 0; }

}  // namespace corvelanth::internal

using namespace corvelanth::internal;

// Records the module handle and routes the digit filters' message box to the
// Windows one. Thread notifications stay on: the statically linked run-time
// library needs them for its thread-local storage.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    module_handle = instance;
    InstallMessageBoxSink();
  }
  return TRUE;
}

// Hands out the class factory of MathOperator; any other class identifier is
// refused with CLASS_E_CLASSNOTAVAILABLE.
extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (!IsEqualCLSID(clsid, CLSID_MathOperator)) return CLASS_E_CLASSNOTAVAILABLE;
  return MathOperatorFactory().QueryInterface(iid, object);
}

// S_OK when no object is alive and no lock is held; the cached type library
// is let go then, so that an unload leaves nothing behind.
extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() {
  if (ModuleInUse()) return S_FALSE;
  ReleaseTypeLibrary();
  return S_OK;
}
