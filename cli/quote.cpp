// Quoting text from the input for the diagnostics.
#include "cli/quote.h"

namespace corvelanth::cli {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence of two to four bytes that
// starts `text` (no overlong forms, no surrogates, nothing above U+10FFFF),
// or 0 when it does not start one.
std::size_t SequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!IsContinuation(byte(i))) return 0;
  }
  return length;
}

void AppendHex(std::string& out, unsigned char c) {
  constexpr char kHex[] = "0123456789ABCDEF";
  out += "\\x";
  out += kHex[c >> 4];
  out += kHex[c & 0xF];
}

// "... (N WHAT)" after a cut text.
void AppendLength(std::string& out, std::size_t length, const char* what) {
  out += " (";
  out += std::to_string(length);
  out += ' ';
  out += what;
  out += ')';
}

}  // namespace

std::string Quoted(std::string_view text) {
  std::string out = "'";
  std::size_t i = 0;
  while (i < text.size() && i < kShownBytes) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
      ++i;
    } else if (c == '\t' || c == '\n' || c == '\r') {
      out += c == '\t' ? "\\t" : c == '\n' ? "\\n" : "\\r";
      ++i;
    } else if (std::size_t n = c >= 0x80 ? SequenceLength(text.substr(i)) : 0; n != 0) {
      // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F.
      if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
        AppendHex(out, c);
        AppendHex(out, static_cast<unsigned char>(text[i + 1]));
      } else {
        out.append(text.substr(i, n));
      }
      i += n;
    } else {
      AppendHex(out, c);
      ++i;
    }
  }
  const bool cut = i < text.size();
  out += cut ? "...'" : "'";
  if (cut) AppendLength(out, text.size(), "bytes");
  return out;
}

std::string Shortened(std::string_view text) {
  if (text.size() <= kShownBytes) return std::string(text);
  std::string out(text.substr(0, kShownBytes));
  out += "...";
  AppendLength(out, text.size(), "characters");
  return out;
}

}  // namespace corvelanth::cli
