// The type library embedded in this module (resource 1, TYPELIB), loaded
// from the module's own file once and cached.
#ifndef CORVELANTH_COMPONENT_COM_TYPE_LIBRARY_H_
#define CORVELANTH_COMPONENT_COM_TYPE_LIBRARY_H_

#include <windows.h>
// windows.h first
#include <oaidl.h>

namespace corvelanth::internal {

// The library itself, with a reference for the caller.
HRESULT GetTypeLibrary(ITypeLib** library) noexcept;

// The type information the library holds for `guid` (the dispatch side for
// the dual interface), with a reference for the caller.
HRESULT GetTypeInfoOf(REFGUID guid, ITypeInfo** info) noexcept;

// The vtable side of _MathOperator2 (the class's default interface, which
// holds _MathOperator's members too), which IDispatch::Invoke calls through,
// with a reference for the caller.
HRESULT GetInterfaceTypeInfo(ITypeInfo** info) noexcept;

// Drops the cache; the next request loads the library again.
void ReleaseTypeLibrary() noexcept;

}  // namespace corvelanth::internal

#endif  // CORVELANTH_COMPONENT_COM_TYPE_LIBRARY_H_
