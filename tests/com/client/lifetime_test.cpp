// The server's lifetime: DllCanUnloadNow counts live objects and server
// locks only, and the system unloads the file once it says so.
#include "client/check.h"
#include "client/groups.h"

namespace corvelanth::comtest {
namespace {

using CanUnloadNow = HRESULT(STDAPICALLTYPE*)();
using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);

// GetProcAddress returns null for a name that is not exported, and the casts keep it null, so the
// caller can test the typed pointer. Going through void* avoids a direct cast between unrelated
// function types.
template <typename F>
F Entry(HMODULE module, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

// DllCanUnloadNow answers for the whole module, so any object still held changes the next answer.
// The order of creations and resets is therefore part of the test.
void LifetimeGroup() {
  Ref<_MathOperator> first = CreateRegistered();
  // GetModuleHandleW adds no reference, so this handle does not itself keep the file loaded and
  // spoil the unloading check at the end.
  HMODULE module = GetModuleHandleW(L"Corvelanth.dll");
  if (!Check(first && module != nullptr, "creating an object loads Corvelanth.dll")) return;
  wchar_t path[MAX_PATH * 4];
  GetModuleFileNameW(module, path, MAX_PATH * 4);
  // Compared ordinally and without regard to case, since Windows may report the same path in
  // different case.
  Check(CompareStringOrdinal(path, -1, BesideClient(L"Corvelanth.dll").c_str(), -1, TRUE) ==
            CSTR_EQUAL,
        "the registered file is loaded: " + Narrow(path));
  auto can_unload = Entry<CanUnloadNow>(module, "DllCanUnloadNow");
  auto get_class_object = Entry<GetClassObject>(module, "DllGetClassObject");
  if (!Check(can_unload && get_class_object, "the entry points are exported by name")) return;

  CheckHr(can_unload(), S_FALSE, "DllCanUnloadNow while an object lives");
  Ref<_MathOperator> second = CreateRegistered();
  first.Reset();
  CheckHr(can_unload(), S_FALSE, "DllCanUnloadNow while the second object lives");
  second.Reset();
  CheckHr(can_unload(), S_OK, "DllCanUnloadNow after the last release");

  Ref<IClassFactory> factory;
  CheckHr(get_class_object(CLSID_MathOperator, IID_IClassFactory, factory.OutVoid()), S_OK,
          "DllGetClassObject");
  Ref<IUnknown> none;
  CheckHr(get_class_object(IID__MathOperator, IID_IClassFactory, none.OutVoid()),
          CLASS_E_CLASSNOTAVAILABLE, "DllGetClassObject for another class");
  CheckHr(get_class_object(CLSID_MathOperator, IID_IClassFactory, nullptr), E_POINTER,
          "DllGetClassObject without an out pointer");
  if (!factory) return;
  CheckHr(can_unload(), S_OK, "a factory reference does not hold the module");
  // Locks are counted, so each TRUE needs its FALSE; one left over would keep the module loaded.
  factory->LockServer(TRUE);
  CheckHr(can_unload(), S_FALSE, "DllCanUnloadNow while locked");
  factory->LockServer(FALSE);
  CheckHr(can_unload(), S_OK, "DllCanUnloadNow after unlocking");
  Ref<_MathOperator> made;
  CheckHr(factory->CreateInstance(nullptr, IID__MathOperator, made.OutVoid()), S_OK,
          "IClassFactory::CreateInstance");
  CheckHr(can_unload(), S_FALSE, "DllCanUnloadNow with an object from the factory");
  made.Reset();
  // Must go before the unloading: a factory reference does not hold the module, and releasing it
  // afterwards would call into unmapped code.
  factory.Reset();

  // Nothing holds the module now: the system may unload it.
  CoFreeUnusedLibrariesEx(0, 0);
  CoFreeUnusedLibrariesEx(0, 0);
  // Looked up by name again because `module` and both entry pointers are stale once the file is
  // unloaded; they must not be used from here on.
  Check(GetModuleHandleW(L"Corvelanth.dll") == nullptr, "CoFreeUnusedLibraries unloads it");
  // And a new object loads it again.
  Ref<_MathOperator> again = CreateRegistered();
  Check(again && ErrNumOf(again.get()) == 0, "an object after reloading");
}

}  // namespace corvelanth::comtest
