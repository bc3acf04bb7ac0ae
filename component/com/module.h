// The state of the server module itself: its handle and file name, and the
// counts that decide whether it may be unloaded.
#ifndef CORVELANTH_COMPONENT_COM_MODULE_H_
#define CORVELANTH_COMPONENT_COM_MODULE_H_

#include <windows.h>

#include <string>

namespace corvelanth::internal {

// The module handle DllMain received; null before the module is attached.
HMODULE ModuleHandle() noexcept;

// The full path of this module's file. Throws std::bad_alloc; returns the
// empty text when the system cannot give it.
std::wstring ModulePath();

// Counts of live objects and of server locks (IClassFactory::LockServer).
// DllCanUnloadNow allows unloading when both are zero.
void ObjectCreated() noexcept;
void ObjectDestroyed() noexcept;
void LockServer(bool lock) noexcept;
bool ModuleInUse() noexcept;

}  // namespace corvelanth::internal

#endif  // CORVELANTH_COMPONENT_COM_MODULE_H_
