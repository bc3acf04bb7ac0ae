// Loading and caching the module's own type library.
#include "component/com/type_library.h"

#include <oleauto.h>

#include <cassert>
#include <string>

#include "component/com/corvelanth_idl.h"
#include "component/com/module.h"

namespace corvelanth::internal {
namespace {

// The cache, guarded by `cache_lock`: the library and the vtable side of the
// interface, each holding one reference of the cache's own.
SRWLOCK cache_lock = SRWLOCK_INIT;
ITypeLib* cached_library = nullptr;
ITypeInfo* cached_interface = nullptr;

// Loads the library from this module's file without touching the registry,
// and finds the vtable side of _MathOperator2: the dual interface's dispatch
// type information refers to it as implemented type -1.
HRESULT LoadCache() noexcept {
  assert(cached_library == nullptr);
  std::wstring path;
  try {
    path = ModulePath();
  } catch (...) {
    return E_OUTOFMEMORY;
  }
  if (path.empty()) return HRESULT_FROM_WIN32(GetLastError());
  ITypeLib* library = nullptr;
  HRESULT hr = LoadTypeLibEx(path.c_str(), REGKIND_NONE, &library);
  if (FAILED(hr)) return hr;
  ITypeInfo* dispatch = nullptr;
  hr = library->GetTypeInfoOfGuid(IID__MathOperator2, &dispatch);
  ITypeInfo* vtable = nullptr;
  if (SUCCEEDED(hr)) {
    HREFTYPE vtable_ref = 0;
    hr = dispatch->GetRefTypeOfImplType(static_cast<UINT>(-1), &vtable_ref);
    if (SUCCEEDED(hr)) hr = dispatch->GetRefTypeInfo(vtable_ref, &vtable);
    dispatch->Release();
  }
  if (FAILED(hr)) {
    library->Release();
    return hr;
  }
  cached_library = library;
  cached_interface = vtable;
  return S_OK;
}

// Runs `use` on the cache under the lock, loading it first if need be.
template <typename Use>
HRESULT WithCache(Use&& use) noexcept {
  AcquireSRWLockExclusive(&cache_lock);
  HRESULT hr = cached_library != nullptr ? S_OK : LoadCache();
  if (SUCCEEDED(hr)) hr = use();
  ReleaseSRWLockExclusive(&cache_lock);
  return hr;
}

}  // namespace

HRESULT GetTypeLibrary(ITypeLib** library) noexcept {
  if (library == nullptr) return E_POINTER;
  *library = nullptr;
  return WithCache([&] {
    cached_library->AddRef();
    *library = cached_library;
    return S_OK;
  });
}

HRESULT GetTypeInfoOf(REFGUID guid, ITypeInfo** info) noexcept {
  if (info == nullptr) return E_POINTER;
  *info = nullptr;
  return WithCache([&] { return cached_library->GetTypeInfoOfGuid(guid, info); });
}

HRESULT GetInterfaceTypeInfo(ITypeInfo** info) noexcept {
  if (info == nullptr) return E_POINTER;
  *info = nullptr;
  return WithCache([&] {
    cached_interface->AddRef();
    *info = cached_interface;
    return S_OK;
  });
}

void ReleaseTypeLibrary() noexcept {
  AcquireSRWLockExclusive(&cache_lock);
  ITypeInfo* vtable = cached_interface;
  ITypeLib* library = cached_library;
  cached_interface = nullptr;
  cached_library = nullptr;
  ReleaseSRWLockExclusive(&cache_lock);
  if (vtable != nullptr) vtable->Release();
  if (library != nullptr) library->Release();
}

}  // namespace corvelanth::internal
