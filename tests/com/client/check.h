// The harness of com_client: checks that report and count, and small owners
// for the component model's references, strings and variants.
#ifndef CORVELANTH_TESTS_COM_CLIENT_CHECK_H_
#define CORVELANTH_TESTS_COM_CLIENT_CHECK_H_

#include <windows.h>
// windows.h first
#include <oleauto.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "component/com/corvelanth_idl.h"

namespace corvelanth::comtest {

// Whether the run checks arithmetic results too (off with --binding-only).
extern bool check_arithmetic;

// Prints "FAIL - <what>" and counts the failure.
void Fail(const std::string& what);
int FailureCount();

std::string Narrow(std::wstring_view text);  // UTF-8, for messages
std::string Hex(HRESULT hr);

// Checks with the value in the message when they fail.
bool Check(bool ok, const std::string& what);
bool CheckHr(HRESULT actual, HRESULT expected, const std::string& what);
bool CheckText(std::wstring_view actual, std::wstring_view expected, const std::string& what);
bool CheckText(std::string_view actual, std::string_view expected, const std::string& what);
template <typename A, typename B>
bool CheckEqual(const A& actual, const B& expected, const std::string& what) {
  if (actual == expected) return true;
  Fail(what + ": got " + std::to_string(actual) + ", expected " + std::to_string(expected));
  return false;
}

// Owns one reference.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  Ref(Ref&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ~Ref() { Reset(); }
  void Reset() {
    if (p_ != nullptr) p_->Release();
    p_ = nullptr;
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For out parameters: releases what is held first.
  T** Out() {
    Reset();
    return &p_;
  }
  void** OutVoid() { return reinterpret_cast<void**>(Out()); }

 private:
  T* p_ = nullptr;
};

// Owns one BSTR.
class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(std::wstring_view text)
      : b_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  ~Bstr() { SysFreeString(b_); }
  BSTR get() const { return b_; }
  BSTR* Out() {
    SysFreeString(b_);
    b_ = nullptr;
    return &b_;
  }
  std::wstring_view View() const { return b_ ? std::wstring_view(b_, SysStringLen(b_)) : L""; }

 private:
  BSTR b_ = nullptr;
};

// Owns one VARIANT.
struct Variant {
  VARIANT v;
  Variant() { VariantInit(&v); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  ~Variant() { VariantClear(&v); }
  VARIANT* Out() {
    VariantClear(&v);
    return &v;
  }
};

// A new object from the registered server, by class identifier.
Ref<_MathOperator> CreateRegistered();

// The server of the test build (bin/CorvelanthTest.dll), loaded by path:
// its module and a new object from its class factory.
HMODULE TestBuildModule();
Ref<_MathOperator> CreateFromTestBuild();

// The path of a file beside com_client.exe.
std::wstring BesideClient(std::wstring_view name);

// Calls member `name` through IDispatch::GetIDsOfNames and Invoke, with
// `flags` and at most one argument (for a property put it is passed as the
// named argument DISPID_PROPERTYPUT). Returns Invoke's status code.
HRESULT InvokeByName(IDispatch* object, const wchar_t* name, WORD flags, VARIANT* result,
                     const VARIANT* argument = nullptr, EXCEPINFO* exception = nullptr);

// Members through the vtable, checking the status code and the value type.
std::wstring ResultOf(_MathOperator* object);
std::int32_t ErrNumOf(_MathOperator* object);
std::wstring ErrDescriptionOf(_MathOperator* object);
double ExpeledTimeOf(_MathOperator* object);
void SetFirst(_MathOperator* object, std::wstring_view text);
void SetSecond(_MathOperator* object, std::wstring_view text);
// Runs operation `name` ("Addtion", ...); for Addtion and Subtraction
// returns their VARIANT_BOOL, else VARIANT_TRUE.
VARIANT_BOOL Operate(_MathOperator* object, std::wstring_view name);

// One arithmetic case: the operands, the member that computes, the text
// Result gives afterwards.
struct ArithmeticCase {
  const wchar_t* first;
  const wchar_t* second;
  const wchar_t* operation;  // "Addtion", "Subtraction", "Multiply" or "Division"
  const wchar_t* expected;
};
extern const ArithmeticCase kArithmeticCases[];
extern const std::size_t kArithmeticCaseCount;

}  // namespace corvelanth::comtest

#endif  // CORVELANTH_TESTS_COM_CLIENT_CHECK_H_
