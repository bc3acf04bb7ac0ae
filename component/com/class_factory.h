// The class factory of MathOperator.
#ifndef CORVELANTH_COMPONENT_COM_CLASS_FACTORY_H_
#define CORVELANTH_COMPONENT_COM_CLASS_FACTORY_H_

#include <windows.h>
// windows.h first
#include <unknwn.h>

namespace corvelanth::internal {

// The module's one factory. It lives as long as the module; its references
// are not counted and do not keep the module loaded.
IClassFactory& MathOperatorFactory() noexcept;

}  // namespace corvelanth::internal

#endif  // CORVELANTH_COMPONENT_COM_CLASS_FACTORY_H_
