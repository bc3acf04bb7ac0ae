// UTF-16 <-> UTF-8 for the interface's strings.
#include "component/com/bstr_text.h"

#include <cassert>
#include <cstdint>
#include <new>

namespace corvelanth::internal {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr std::size_t kMaxBstrLength = 0x7FFFFFFF / sizeof(wchar_t);

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Appends code point `c` (a scalar value, no surrogate) as UTF-8.
void AppendUtf8(char32_t c, std::string& out) {
  assert(c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF));
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Appends code point `c` as UTF-16.
void AppendUtf16(char32_t c, std::wstring& out) {
  if (c < 0x10000) {
    out.push_back(static_cast<wchar_t>(c));
  } else {
    c -= 0x10000;
    out.push_back(static_cast<wchar_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<wchar_t>(0xDC00 + (c & 0x3FF)));
  }
}

}  // namespace

// Goes through the code units once: a high surrogate followed by a low one
// is a pair and gives one supplementary code point; any other surrogate
// stands alone and gives U+FFFD.
std::string Utf8FromUtf16(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t unit = static_cast<char16_t>(text[i]);
    if (IsHighSurrogate(unit) && i + 1 < text.size() &&
        IsLowSurrogate(static_cast<char16_t>(text[i + 1]))) {
      char32_t low = static_cast<char16_t>(text[++i]);
      AppendUtf8(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), out);
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      AppendUtf8(kReplacement, out);
    } else {
      AppendUtf8(unit, out);
    }
  }
  return out;
}

// A decoder after the Unicode recommendation for ill-formed input: the lead
// byte fixes the sequence length and the range of the second byte (which
// excludes overlong forms, surrogates and values above U+10FFFF); a sequence
// that breaks off gives one U+FFFD for the bytes read so far and decoding
// resumes at the byte that broke it.
std::wstring Utf16FromUtf8(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    std::uint8_t lead = byte(i++);
    if (lead < 0x80) {
      out.push_back(static_cast<wchar_t>(lead));
      continue;
    }
    std::size_t trail;
    std::uint8_t second_min = 0x80, second_max = 0xBF;
    char32_t c;
    if (lead >= 0xC2 && lead <= 0xDF) {
      trail = 1;
      c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      trail = 2;
      c = lead & 0x0F;
      if (lead == 0xE0) second_min = 0xA0;
      if (lead == 0xED) second_max = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      trail = 3;
      c = lead & 0x07;
      if (lead == 0xF0) second_min = 0x90;
      if (lead == 0xF4) second_max = 0x8F;
    } else {
      out.push_back(static_cast<wchar_t>(kReplacement));
      continue;
    }
    bool complete = true;
    for (std::size_t k = 0; k < trail; ++k) {
      std::uint8_t min = k == 0 ? second_min : 0x80;
      std::uint8_t max = k == 0 ? second_max : 0xBF;
      if (i >= text.size() || byte(i) < min || byte(i) > max) {
        complete = false;
        break;
      }
      c = (c << 6) | (byte(i++) & 0x3F);
    }
    AppendUtf16(complete ? c : kReplacement, out);
  }
  return out;
}

std::string Utf8FromBstr(BSTR text) {
  if (text == nullptr) return std::string();
  return Utf8FromUtf16(std::wstring_view(text, SysStringLen(text)));
}

// A BSTR counts its bytes in 32 bits; a longer text cannot be handed out.
BSTR BstrFromUtf8(std::string_view text) {
  std::wstring wide = Utf16FromUtf8(text);
  if (wide.size() > kMaxBstrLength) throw std::bad_alloc();
  BSTR result = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  if (result == nullptr) throw std::bad_alloc();
  return result;
}

}  // namespace corvelanth::internal
