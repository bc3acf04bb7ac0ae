// The class factory: a new, independent MathOperator per request.
#include "component/com/class_factory.h"

#include "component/com/math_operator_object.h"
#include "component/com/module.h"

namespace corvelanth::internal {
namespace {

class ClassFactory final : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
      *object = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // A static object: the counts are for the client's bookkeeping only.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }

  // Creates an object and asks it for `iid`; aggregation is not supported.
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    return MathOperatorObject::Create(iid, object);
  }

  STDMETHODIMP LockServer(BOOL lock) override {
    internal::LockServer(lock != FALSE);
    return S_OK;
  }
};

ClassFactory factory;

}  // namespace

IClassFactory& MathOperatorFactory() noexcept { return factory; }

}  // namespace corvelanth::internal
