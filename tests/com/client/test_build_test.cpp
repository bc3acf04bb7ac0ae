// Through CorvelanthTest.dll, the test build of the server, whose hooks make
// states no call sequence makes: a failing unguarded member and its report,
// the operand fields that intake made of a string, and the message box.
#include <cstring>

#include "client/check.h"
#include "client/groups.h"

namespace corvelanth::comtest {
namespace {

using EmptyResultFracHook = HRESULT(WINAPI*)(IUnknown*);
using FirstOperandHook = HRESULT(WINAPI*)(IUnknown*, char*, UINT);
using ShowMessageBoxHook = void(WINAPI*)(const char*);
using ClockReadingHook = double(WINAPI*)();
using RecordMessageBoxesHook = HRESULT(WINAPI*)(BOOL, char*, UINT);

template <typename F>
F Hook(const char* name) {
  HMODULE module = TestBuildModule();
  F hook =
      module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
  Check(hook != nullptr, std::string("the test build exports ") + name);
  return hook;
}

constexpr HRESULT kSubscriptOutOfRange = static_cast<HRESULT>(0x800A0009);

// Result over a ResultFrac without elements fails with 9: through the
// vtable as 0x800A0009 with an error object, through Invoke as
// DISP_E_EXCEPTION with the same in EXCEPINFO. The error record stays as it
// was, and EndTime is not stamped.
void FailingResult() {
  auto empty_result_frac = Hook<EmptyResultFracHook>("CorvelanthTestEmptyResultFrac");
  Ref<_MathOperator> object = CreateFromTestBuild();
  if (!empty_result_frac || !object) return;
  CheckHr(empty_result_frac(object.get()), S_OK, "emptying ResultFrac");

  SetErrorInfo(0, nullptr);
  Bstr text;
  CheckHr(object->Result(text.Out()), kSubscriptOutOfRange, "vtable: Result");
  Check(text.get() == nullptr, "vtable: no text from a failed Result");
  Ref<IErrorInfo> info;
  if (CheckHr(GetErrorInfo(0, info.Out()), S_OK, "vtable: the error object is set")) {
    Bstr description, source;
    info->GetDescription(description.Out());
    info->GetSource(source.Out());
    CheckText(description.View(), L"Subscript out of range", "vtable: description");
    CheckText(source.View(), L"Corvelanth.MathOperator", "vtable: source");
    GUID guid{};
    info->GetGUID(&guid);
    Check(IsEqualGUID(guid, IID__MathOperator), "vtable: the error names _MathOperator");
  }
  CheckEqual(ErrNumOf(object.get()), 0, "a failed Result leaves ErrNum");
  CheckText(ErrDescriptionOf(object.get()), L"", "a failed Result leaves ErrDescription");
  Check(ExpeledTimeOf(object.get()) < 0, "a failed Result stamps StartTime but not EndTime");

  Ref<IDispatch> dispatch;
  object->QueryInterface(IID_IDispatch, dispatch.OutVoid());
  Variant result;
  EXCEPINFO exception{};
  CheckHr(InvokeByName(dispatch.get(), L"Result", DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                       result.Out(), nullptr, &exception),
          DISP_E_EXCEPTION, "Invoke: Result");
  CheckHr(exception.scode, kSubscriptOutOfRange, "Invoke: scode");
  CheckText(exception.bstrDescription ? exception.bstrDescription : L"", L"Subscript out of range",
            "Invoke: description");
  CheckText(exception.bstrSource ? exception.bstrSource : L"", L"Corvelanth.MathOperator",
            "Invoke: source");
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrHelpFile);
  CheckEqual(ErrNumOf(object.get()), 0, "a failed Invoke of Result leaves ErrNum");

  // The hook finds only objects of its own module.
  Ref<IUnknown> stranger;
  CoCreateInstance(CLSID_StdGlobalInterfaceTable, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                   stranger.OutVoid());
  if (stranger) CheckHr(empty_result_frac(stranger.get()), E_INVALIDARG, "hook on a stranger");
}

struct OperandCase {
  std::wstring_view text;  // data() null: a null BSTR
  const char* fields;      // FirstSign FirstInt FirstFrac after FirstNum
};

// What intake makes of strings that only the conversion can get wrong:
// characters outside ASCII whose low byte is a digit, a sign, the point or
// a space, lone surrogates, and embedded nulls.
const OperandCase kOperandCases[] = {
    {L"-007.0100", R"(- ["7"] ["0","1"])"},
    {std::wstring_view(), R"(+ [""] ["0"])"},  // refused: the arrays keep their values
    {L"\x0131"
     L"5",
     R"(+ ["5"] ["0"])"},  // U+0131: low byte "1"
    {L"\x0F32"
     L"5",
     R"(+ ["5"] ["0"])"},                   // U+0F32: low byte "2"
    {L"\xFF11\xFF12", R"(+ ["0"] ["0"])"},  // fullwidth digits are not digits
    {L"\xD831"
     L"2",
     R"(+ ["2"] ["0"])"},  // lone high surrogate, low byte "1"
    {L"\xDC2D"
     L"5",
     R"(+ ["5"] ["0"])"},  // lone low surrogate, low byte "-"
    {L"\x012D"
     L"5",
     R"(+ ["5"] ["0"])"},               // U+012D: low byte "-"
    {L"\xD820-7", R"(+ ["7"] ["0"])"},  // low byte " ": not trimmed
    {L"1\xD82E"
     L"5",
     R"(+ ["1","5"] ["0"])"},  // low byte ".": no point
    {L"\xD83D\xDE00"
     L"4",
     R"(+ ["4"] ["0"])"},  // a surrogate pair
    {std::wstring_view(L"1\0"
                       L"2.5",
                       5),
     R"(+ ["1","2"] ["5"])"},  // an embedded null
};

void OperandText() {
  auto first_operand = Hook<FirstOperandHook>("CorvelanthTestFirstOperand");
  if (!first_operand) return;
  for (const OperandCase& c : kOperandCases) {
    Ref<_MathOperator> object = CreateFromTestBuild();
    if (!object) return;
    Bstr value;
    if (c.text.data() != nullptr) {
      *value.Out() = SysAllocStringLen(c.text.data(), static_cast<UINT>(c.text.size()));
    }
    CheckHr(object->put_FirstNum(value.get()), S_OK, "FirstNum");
    char fields[256];
    if (CheckHr(first_operand(object.get(), fields, sizeof fields), S_OK, "reading the operand")) {
      CheckText(fields, c.fields, "operand from \"" + Narrow(c.text) + "\"");
    }
  }
}

// What OutputDebugString passes on, caught where a debugger would see it:
// the wide form if the system raises one, else the ANSI form.
std::string debug_text;
bool debug_text_wide = false;

LONG CALLBACK CatchDebugString(EXCEPTION_POINTERS* pointers) {
  const EXCEPTION_RECORD* record = pointers->ExceptionRecord;
  constexpr DWORD kWide = 0x4001000A;  // DBG_PRINTEXCEPTION_WIDE_C
  if (record->NumberParameters < 2) return EXCEPTION_CONTINUE_SEARCH;
  const ULONG_PTR length = record->ExceptionInformation[0];
  const ULONG_PTR text = record->ExceptionInformation[1];
  if (record->ExceptionCode == kWide) {
    debug_text = Narrow(
        std::wstring_view(reinterpret_cast<const wchar_t*>(text), length > 0 ? length - 1 : 0));
    debug_text_wide = true;
  } else if (record->ExceptionCode == DBG_PRINTEXCEPTION_C && !debug_text_wide) {
    debug_text.append(reinterpret_cast<const char*>(text), length > 0 ? length - 1 : 0);
  }
  return EXCEPTION_CONTINUE_SEARCH;
}

// With the interactive window station, the text is shown by MessageBoxW
// with an empty caption and MB_OK alone: an OK button, no icon (recorded in
// place of the real box, which nobody would dismiss here).
void MessageBoxOnDesktop() {
  auto show = Hook<ShowMessageBoxHook>("CorvelanthTestShowMessageBox");
  auto record = Hook<RecordMessageBoxesHook>("CorvelanthTestRecordMessageBoxes");
  if (!show || !record) return;
  USEROBJECTFLAGS flags{};
  GetUserObjectInformationW(GetProcessWindowStation(), UOI_FLAGS, &flags, sizeof flags, nullptr);
  Check((flags.dwFlags & WSF_VISIBLE) != 0, "the process's window station is interactive");
  char boxes[1024];
  record(TRUE, boxes, sizeof boxes);
  show("The Error No is = 7 Error Description = Out of memory");
  CheckHr(record(FALSE, boxes, sizeof boxes), S_OK, "reading the recorded boxes");
  CheckText(boxes, "|The Error No is = 7 Error Description = Out of memory|0\n",
            "one box: empty caption, the text, MB_OK (0)");
}

// Without an interactive window station (as in a service) the box's text
// goes to OutputDebugStringW.
void MessageBoxWithoutDesktop() {
  auto show = Hook<ShowMessageBoxHook>("CorvelanthTestShowMessageBox");
  auto record = Hook<RecordMessageBoxesHook>("CorvelanthTestRecordMessageBoxes");
  if (!show || !record) return;
  char boxes[1024];
  record(TRUE, boxes, sizeof boxes);
  HWINSTA interactive = GetProcessWindowStation();
  HWINSTA hidden = CreateWindowStationW(L"CorvelanthTestStation", 0, WINSTA_ALL_ACCESS, nullptr);
  if (!Check(hidden != nullptr, "CreateWindowStation")) return;
  USEROBJECTFLAGS flags{};
  GetUserObjectInformationW(hidden, UOI_FLAGS, &flags, sizeof flags, nullptr);
  Check((flags.dwFlags & WSF_VISIBLE) == 0, "a new window station is not interactive");
  Check(SetProcessWindowStation(hidden) != 0, "SetProcessWindowStation");
  void* handler = AddVectoredExceptionHandler(1, CatchDebugString);
  const char* text = "The Error No is = 7 Error Description = Out of memory";
  show(text);
  RemoveVectoredExceptionHandler(handler);
  SetProcessWindowStation(interactive);
  CloseWindowStation(hidden);
  CheckText(debug_text, text, "the text reaches OutputDebugString");
  record(FALSE, boxes, sizeof boxes);
  CheckText(boxes, "", "no message box without a desktop");
}

// The calls' clock reads seconds since local midnight, as the system's
// local time gives them (the test runs in a zone away from UTC).
void Clock() {
  auto reading = Hook<ClockReadingHook>("CorvelanthTestClockReading");
  if (!reading) return;
  SYSTEMTIME local{};
  GetLocalTime(&local);
  double system =
      local.wHour * 3600.0 + local.wMinute * 60.0 + local.wSecond + local.wMilliseconds / 1000.0;
  double clock = reading();
  double difference = clock - system;
  if (difference > 43200) difference -= 86400;  // read on either side of midnight
  if (difference < -43200) difference += 86400;
  Check(clock >= 0 && clock < 86400 && difference > -2 && difference < 2,
        "clock reading " + std::to_string(clock) + " s against the local time of day " +
            std::to_string(system) + " s");
}

}  // namespace

void TestBuildGroup() {
  Clock();
  FailingResult();
  OperandText();
  MessageBoxOnDesktop();
  MessageBoxWithoutDesktop();
}

}  // namespace corvelanth::comtest
