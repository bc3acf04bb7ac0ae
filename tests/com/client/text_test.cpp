// The conversion between the interface's UTF-16 strings and the
// calculator's UTF-8 texts, called directly.
#include "client/check.h"
#include "client/groups.h"
#include "component/com/bstr_text.h"

namespace corvelanth::comtest {
namespace {

using internal::Utf16FromUtf8;
using internal::Utf8FromUtf16;

struct ToUtf8Case {
  std::wstring_view utf16;
  std::string_view utf8;
};

// Lone surrogates become U+FFFD (EF BF BD): none turns into the ASCII
// character of its low byte ("1", "-", ".", " ").
constexpr ToUtf8Case kToUtf8[] = {
    {L"", ""},
    {L"12.5", "12.5"},
    {std::wstring_view(L"1\0"
                       L"2",
                       3),
     std::string_view("1\0"
                      "2",
                      3)},
    {L"\u00e9", "\xC3\xA9"},
    {L"\u20ac", "\xE2\x82\xAC"},
    {L"\U0001F600", "\xF0\x9F\x98\x80"},
    {L"\xD831", "\xEF\xBF\xBD"},
    {L"\xDC2D"
     L"5",
     "\xEF\xBF\xBD"
     "5"},
    {L"1\xD82E"
     L"5",
     "1\xEF\xBF\xBD"
     "5"},
    {L"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    {L"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
    {L"\xD83D", "\xEF\xBF\xBD"},
};

struct ToUtf16Case {
  std::string_view utf8;
  std::wstring_view utf16;
};

// Each ill-formed sequence gives one U+FFFD and decoding goes on.
constexpr ToUtf16Case kToUtf16[] = {
    {"", L""},
    {"+12.25", L"+12.25"},
    {"\xC3\xA9", L"\u00e9"},
    {"\xF0\x9F\x98\x80", L"\U0001F600"},
    {"\xC3", L"\xFFFD"},
    {"\xC3"
     "5",
     L"\xFFFD"
     L"5"},
    {"\xC0\xAF", L"\xFFFD\xFFFD"},                      // overlong
    {"\xED\xA0\x80", L"\xFFFD\xFFFD\xFFFD"},            // an encoded surrogate
    {"\xF4\x90\x80\x80", L"\xFFFD\xFFFD\xFFFD\xFFFD"},  // above U+10FFFF
    {"\xE2\x82"
     "1",
     L"\xFFFD"
     L"1"},
    {"\x80", L"\xFFFD"},
    {"\xFF", L"\xFFFD"},
};

}  // namespace

void TextGroup() {
  for (const ToUtf8Case& c : kToUtf8) {
    std::string got = Utf8FromUtf16(c.utf16);
    Check(got == c.utf8, "UTF-8 of \"" + Narrow(c.utf16) + "\" (" + std::to_string(c.utf16.size()) +
                             " units): got " + std::to_string(got.size()) + " bytes");
  }
  for (const ToUtf16Case& c : kToUtf16) {
    std::wstring got = Utf16FromUtf8(c.utf8);
    Check(got == c.utf16,
          "UTF-16 of " + std::to_string(c.utf8.size()) + " bytes: got \"" + Narrow(got) + "\"");
  }
  BSTR null_text = nullptr;
  CheckText(internal::Utf8FromBstr(null_text), "", "a null BSTR is the empty text");
  BSTR made = internal::BstrFromUtf8("+.5");
  CheckText(std::wstring_view(made, SysStringLen(made)), L"+.5", "BstrFromUtf8");
  SysFreeString(made);
}

}  // namespace corvelanth::comtest
