// Extra exports of CorvelanthTest.dll, a test build of the component server
// (the same objects as Corvelanth.dll plus these hooks). They reach into an
// object's fields to make states that no call sequence makes. The test build
// is loaded by path and never registered.
#include <windows.h>

#include <cstring>
#include <string>

#include "component/clock.h"
#include "component/com/math_operator_object.h"
#include "component/fields.h"
#include "component/message_box.h"

namespace corvelanth::internal {
namespace {

// The implementation behind `object`, or null when `object` is not an
// object of this module: its _MathOperator side must use the vtable that an
// object made here uses.
MathOperatorObject* ObjectOf(IUnknown* object) {
  if (object == nullptr) return nullptr;
  _MathOperator* given = nullptr;
  if (FAILED(object->QueryInterface(IID__MathOperator, reinterpret_cast<void**>(&given)))) {
    return nullptr;
  }
  _MathOperator* probe = nullptr;
  MathOperatorObject::Create(IID__MathOperator, reinterpret_cast<void**>(&probe));
  bool ours =
      probe != nullptr && *reinterpret_cast<void**>(probe) == *reinterpret_cast<void**>(given);
  if (probe != nullptr) probe->Release();
  given->Release();
  return ours ? static_cast<MathOperatorObject*>(given) : nullptr;
}

}  // namespace
}  // namespace corvelanth::internal

using namespace corvelanth::internal;

// Leaves `object` with a ResultFrac without elements, the one state in which
// Result fails (with 9).
extern "C" HRESULT WINAPI CorvelanthTestEmptyResultFrac(IUnknown* object) {
  MathOperatorObject* found = ObjectOf(object);
  if (found == nullptr) return E_INVALIDARG;
  FieldsAccess::Of(found->Calculator()).ResultFrac = DigitArray();
  return S_OK;
}

// Writes the first operand of `object` as `SIGN INT FRAC` (the arrays as
// DigitArray::Describe shows them, e.g. `+ ["1","2"] ["5"]`) into `buffer`.
extern "C" HRESULT WINAPI CorvelanthTestFirstOperand(IUnknown* object, char* buffer, UINT size) {
  MathOperatorObject* found = ObjectOf(object);
  if (found == nullptr || buffer == nullptr || size == 0) return E_INVALIDARG;
  const Fields& f = FieldsAccess::Of(found->Calculator());
  std::string text = f.FirstSign + " " + f.FirstInt.Describe() + " " + f.FirstFrac.Describe();
  if (text.size() >= size) return E_NOT_SUFFICIENT_BUFFER;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return S_OK;
}

// Shows `text` the way the digit filters show their message box.
extern "C" void WINAPI CorvelanthTestShowMessageBox(const char* text) { ShowMessageBox(text); }

// The clock every timed call stamps: seconds since local midnight.
extern "C" double WINAPI CorvelanthTestClockReading() { return ClockReading(); }
