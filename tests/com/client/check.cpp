// The harness of com_client, the ways to reach the servers, and the table of
// arithmetic cases shared by the vtable and dispatch groups.
#include "client/check.h"

#include <cstdio>
#include <vector>

namespace corvelanth::comtest {
namespace {

int failures = 0;

}  // namespace

bool check_arithmetic = true;

// Each message is flushed at once, so those already printed survive if a later call crashes the
// process.
void Fail(const std::string& what) {
  ++failures;
  std::printf("FAIL - %s\n", what.c_str());
  std::fflush(stdout);
}

int FailureCount() { return failures; }

// The first conversion call only measures; the second fills exactly that many bytes. Lengths are
// passed explicitly, so zero characters inside the text are kept and no terminator is counted.
// Empty text returns early because WideCharToMultiByte refuses a length of 0.
std::string Narrow(std::wstring_view text) {
  if (text.empty()) return std::string();
  int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                 nullptr, nullptr);
  std::string out(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

// HRESULT is signed; the cast lets %08lX print E_INVALIDARG as 0x80070057.
std::string Hex(HRESULT hr) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(hr));
  return text;
}

bool Check(bool ok, const std::string& what) {
  if (!ok) Fail(what);
  return ok;
}

// Compares the codes exactly, not by SUCCEEDED: S_FALSE fails where S_OK is expected.
bool CheckHr(HRESULT actual, HRESULT expected, const std::string& what) {
  if (actual == expected) return true;
  Fail(what + ": got " + Hex(actual) + ", expected " + Hex(expected));
  return false;
}

namespace {

// A text for a message: long ones shortened to their ends and length.
std::string Shown(std::string_view text) {
  if (text.size() <= 80) return "\"" + std::string(text) + "\"";
  // Only texts over 80 bytes get here, so the two ends of 30 cannot overlap.
  return "\"" + std::string(text.substr(0, 30)) + "..." +
         std::string(text.substr(text.size() - 30)) + "\" (" + std::to_string(text.size()) +
         " characters)";
}

}  // namespace

bool CheckText(std::string_view actual, std::string_view expected, const std::string& what) {
  if (actual == expected) return true;
  Fail(what + ": got " + Shown(actual) + ", expected " + Shown(expected));
  return false;
}

bool CheckText(std::wstring_view actual, std::wstring_view expected, const std::string& what) {
  // Wide texts are compared as they are; UTF-8 copies are made only on a mismatch, which spares
  // long texts that agree.
  if (actual == expected) return true;
  return CheckText(Narrow(actual), Narrow(expected), what);
}

// A failure is counted and gives an empty Ref, so callers test it before use. COM must already be
// initialized on the calling thread.
Ref<_MathOperator> CreateRegistered() {
  Ref<_MathOperator> object;
  HRESULT hr = CoCreateInstance(CLSID_MathOperator, nullptr, CLSCTX_INPROC_SERVER,
                                IID__MathOperator, object.OutVoid());
  CheckHr(hr, S_OK, "CoCreateInstance(CLSID_MathOperator)");
  return object;
}

std::wstring BesideClient(std::wstring_view name) {
  std::vector<wchar_t> path(32768);
  DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  std::wstring text(path.data(), length);
  // Cuts after the last separator and keeps it. If there is none, npos + 1 wraps to 0 and the
  // whole path goes, leaving just `name`.
  text.erase(text.find_last_of(L"\\/") + 1);
  return text.append(name);
}

HMODULE TestBuildModule() {
  // The static loads the DLL on the first call and keeps the result, even a null one, so a failed
  // load is not retried but is counted at each call.
  static HMODULE module = LoadLibraryW(BesideClient(L"CorvelanthTest.dll").c_str());
  if (module == nullptr) Fail("LoadLibrary(CorvelanthTest.dll)");
  return module;
}

// Gets the factory from the DLL's own DllGetClassObject, so the class is not looked up in the
// registry. A failed step is counted and gives an empty Ref.
Ref<_MathOperator> CreateFromTestBuild() {
  Ref<_MathOperator> object;
  HMODULE module = TestBuildModule();
  if (module == nullptr) return object;
  using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
  auto get = reinterpret_cast<GetClassObject>(
      reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
  if (!Check(get != nullptr, "the test build exports DllGetClassObject")) return object;
  Ref<IClassFactory> factory;
  if (!CheckHr(get(CLSID_MathOperator, IID_IClassFactory, factory.OutVoid()), S_OK,
               "test build: DllGetClassObject")) {
    return object;
  }
  CheckHr(factory->CreateInstance(nullptr, IID__MathOperator, object.OutVoid()), S_OK,
          "test build: CreateInstance");
  return object;
}

// If GetIDsOfNames fails, its error code is returned and Invoke is not called.
HRESULT InvokeByName(IDispatch* object, const wchar_t* name, WORD flags, VARIANT* result,
                     const VARIANT* argument, EXCEPINFO* exception) {
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) return hr;
  VARIANT arguments[1];
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS parameters = {nullptr, nullptr, 0, 0};
  if (argument != nullptr) {
    // A shallow copy: the caller still owns any string inside, so clearing it here would free that
    // string twice.
    arguments[0] = *argument;
    parameters.rgvarg = arguments;
    parameters.cArgs = 1;
    // IDispatch expects the new value of a property put as the named argument DISPID_PROPERTYPUT;
    // for other calls it is passed by position.
    if (flags & DISPATCH_PROPERTYPUT) {
      parameters.rgdispidNamedArgs = &put;
      parameters.cNamedArgs = 1;
    }
  }
  UINT argument_error = 0;
  return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters, result, exception,
                        &argument_error);
}

std::wstring ResultOf(_MathOperator* object) {
  Bstr text;
  CheckHr(object->Result(text.Out()), S_OK, "Result");
  Check(text.get() != nullptr, "Result hands out a BSTR");
  // Copies the characters before `text` frees the BSTR. A null one has been counted above and
  // comes back as empty text.
  return std::wstring(text.View());
}

std::int32_t ErrNumOf(_MathOperator* object) {
  Variant value;
  CheckHr(object->get_ErrNum(value.Out()), S_OK, "ErrNum");
  // The type is checked before the union is read; another type is counted and gives -1.
  if (!CheckEqual(V_VT(&value.v), VT_I4, "ErrNum holds VT_I4")) return -1;
  return V_I4(&value.v);
}

std::wstring ErrDescriptionOf(_MathOperator* object) {
  Variant value;
  CheckHr(object->get_ErrDescription(value.Out()), S_OK, "ErrDescription");
  if (!CheckEqual(V_VT(&value.v), VT_BSTR, "ErrDescription holds VT_BSTR")) return L"?";
  BSTR text = V_BSTR(&value.v);
  return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

double ExpeledTimeOf(_MathOperator* object) {
  Variant value;
  CheckHr(object->ExpeledTime(value.Out()), S_OK, "ExpeledTime");
  if (!CheckEqual(V_VT(&value.v), VT_R8, "ExpeledTime holds VT_R8")) return -1e300;
  return V_R8(&value.v);
}

void SetFirst(_MathOperator* object, std::wstring_view text) {
  Bstr value(text);
  CheckHr(object->put_FirstNum(value.get()), S_OK, "FirstNum = \"" + Narrow(text) + "\"");
}

void SetSecond(_MathOperator* object, std::wstring_view text) {
  Bstr value(text);
  CheckHr(object->put_SecondNum(value.get()), S_OK, "SecondNum = \"" + Narrow(text) + "\"");
}

VARIANT_BOOL Operate(_MathOperator* object, std::wstring_view name) {
  VARIANT_BOOL done = VARIANT_TRUE;
  // Stays E_INVALIDARG when `name` matches none of the four, so a misspelt operation fails the
  // check below. Multiply and Division do not touch `done`, which remains VARIANT_TRUE.
  HRESULT hr = E_INVALIDARG;
  if (name == L"Addtion") hr = object->Addtion(&done);
  if (name == L"Subtraction") hr = object->Subtraction(&done);
  if (name == L"Multiply") hr = object->Multiply();
  if (name == L"Division") hr = object->Division();
  CheckHr(hr, S_OK, Narrow(name));
  return done;
}

// Results as the operations are defined to give them. They need the
// arithmetic of the main library; --binding-only skips them.
const ArithmeticCase kArithmeticCases[] = {
    {L"12.5", L"-0.25", L"Addtion", L"+12.25"},
    {L"5", L"-5", L"Addtion", L"0"},
    {L"-007.0100", L"0", L"Addtion", L"-7.01"},
    {L"1,234.5", L"0", L"Addtion", L"+1234.5"},
    {L"123456789012345678901234567890", L"987654321098765432109876543210", L"Addtion",
     L"+1111111110111111111011111111100"},
    {L"2", L"7", L"Subtraction", L"-5"},
    {L"3", L"-4", L"Subtraction", L"+7"},
    {L"12.5", L"0.4", L"Multiply", L"+5.00"},
    {L"-3", L"7", L"Multiply", L"-21"},
    {L"1.05", L"20", L"Multiply", L"+21.00"},
    {L"0", L"5", L"Multiply", L"0"},
    {L"1", L"8", L"Division", L"+.125"},
    {L"-6", L"4", L"Division", L"-1.5"},
    {L"5", L"0", L"Division", L"E"},
    {L"0", L"5", L"Division", L"0"},
};
// Computed beside the table because the header declares the array without a size, so sizeof cannot
// be applied to it elsewhere.
const std::size_t kArithmeticCaseCount = sizeof kArithmeticCases / sizeof kArithmeticCases[0];

}  // namespace corvelanth::comtest
