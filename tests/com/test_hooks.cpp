// Extra exports of CorvelanthTest.dll, a test build of the component server
// (the same objects as Corvelanth.dll plus these hooks). They reach into an
// object's fields to make states that no call sequence makes. The test build
// is loaded by path and never registered.
#include <windows.h>

#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "base/clock.h"
#include "component/com/math_operator_object.h"
#include "component/com/module.h"
#include "base/fields.h"
#include "base/message_box.h"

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

// The message boxes the sink asked for while recording.
std::string recorded_boxes;

// Stands in for MessageBoxW: records "<caption>|<text>|<type>" per call and
// answers as if OK had been pressed.
int WINAPI RecordMessageBox(HWND, LPCWSTR text, LPCWSTR caption, UINT type) {
  auto narrow = [](LPCWSTR wide) {
    std::string out;
    for (; wide != nullptr && *wide != 0; ++wide) out.push_back(static_cast<char>(*wide));
    return out;
  };
  recorded_boxes += (caption == nullptr ? std::string("<null>") : narrow(caption)) + "|" +
                    narrow(text) + "|" + std::to_string(type) + "\n";
  return IDOK;
}

// The import address table slot through which this module calls
// USER32!MessageBoxW, or null.
void** MessageBoxSlot() {
  auto base = reinterpret_cast<BYTE*>(ModuleHandle());
  auto dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
  auto nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  auto descriptor = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
  for (; descriptor->Name != 0; ++descriptor) {
    if (_stricmp(reinterpret_cast<char*>(base + descriptor->Name), "user32.dll") != 0) continue;
    auto names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + descriptor->OriginalFirstThunk);
    auto slots = reinterpret_cast<void**>(base + descriptor->FirstThunk);
    for (std::size_t i = 0; names[i].u1.AddressOfData != 0; ++i) {
      if (IMAGE_SNAP_BY_ORDINAL(names[i].u1.Ordinal)) continue;
      auto by_name = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names[i].u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<char*>(by_name->Name), "MessageBoxW") == 0) return &slots[i];
    }
  }
  return nullptr;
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

// Routes this module's calls of MessageBoxW to a recorder (true) or back to
// the system (false), and hands out what was recorded since the last call
// (one line "<caption>|<text>|<type>" per box; <null> for a null caption).
extern "C" HRESULT WINAPI CorvelanthTestRecordMessageBoxes(BOOL record, char* buffer, UINT size) {
  static void* system_function = nullptr;
  void** slot = MessageBoxSlot();
  if (slot == nullptr || buffer == nullptr || size == 0) return E_FAIL;
  if (system_function == nullptr) system_function = *slot;
  void* wanted = record ? reinterpret_cast<void*>(&RecordMessageBox) : system_function;
  DWORD protection = 0;
  VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
  *slot = wanted;
  VirtualProtect(slot, sizeof *slot, protection, &protection);
  std::string text = std::exchange(recorded_boxes, std::string());
  if (text.size() >= size) return E_NOT_SUFFICIENT_BUFFER;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return S_OK;
}
