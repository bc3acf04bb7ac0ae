// Texts between the component model's strings (BSTR, UTF-16) and the
// calculator's UTF-8 texts.
#ifndef CORVELANTH_COMPONENT_COM_BSTR_TEXT_H_
#define CORVELANTH_COMPONENT_COM_BSTR_TEXT_H_

#include <windows.h>
// windows.h first
#include <oleauto.h>

#include <string>
#include <string_view>

namespace corvelanth::internal {

// UTF-8 of UTF-16 `text`. A surrogate without its partner becomes U+FFFD, so
// no code unit can turn into an ASCII character (a digit, a sign, a space or
// the point) on the way. Throws std::bad_alloc.
std::string Utf8FromUtf16(std::wstring_view text);

// UTF-16 of UTF-8 `text`; each ill-formed sequence becomes one U+FFFD.
// Throws std::bad_alloc.
std::wstring Utf16FromUtf8(std::string_view text);

// The text of a BSTR: all SysStringLen code units, embedded nulls included;
// a null BSTR is the empty text. Throws std::bad_alloc.
std::string Utf8FromBstr(BSTR text);

// A new BSTR holding `text`, for the caller to free. Throws std::bad_alloc
// when it cannot be allocated.
BSTR BstrFromUtf8(std::string_view text);

}  // namespace corvelanth::internal

#endif  // CORVELANTH_COMPONENT_COM_BSTR_TEXT_H_
