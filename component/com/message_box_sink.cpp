// The message box sink: MessageBoxW, or OutputDebugStringW without a desktop.
#include "component/com/message_box_sink.h"

#include <windows.h>

#include "corvelanth/math_operator.h"

namespace corvelanth::internal {
namespace {

// True when the process's window station is the visible one a user works
// in. A service runs in a non-interactive station; a station whose flags
// cannot be read counts as non-interactive too.
bool HasInteractiveDesktop() noexcept {
  HWINSTA station = GetProcessWindowStation();
  if (station == nullptr) return false;
  USEROBJECTFLAGS flags{};
  if (!GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr)) return false;
  return (flags.dwFlags & WSF_VISIBLE) != 0;
}

}  // namespace

// Converts into a fixed buffer on the stack: each UTF-8 byte gives at most
// one UTF-16 code unit, so 1023 bytes always fit (a sequence cut at the end
// becomes U+FFFD). The box is owned by the thread's active window, if any, so
// that it is modal to the client's window.
void ShowWindowsMessageBox(std::string_view text) noexcept {
  constexpr int kCapacity = 1024;
  wchar_t wide[kCapacity];
  int bytes = text.size() < static_cast<std::size_t>(kCapacity) ? static_cast<int>(text.size())
                                                                : kCapacity - 1;
  int length =
      bytes == 0 ? 0 : MultiByteToWideChar(CP_UTF8, 0, text.data(), bytes, wide, kCapacity - 1);
  wide[length] = L'\0';
  if (HasInteractiveDesktop()) {
    MessageBoxW(GetActiveWindow(), wide, L"", MB_OK);
  } else {
    OutputDebugStringW(wide);
  }
}

void InstallMessageBoxSink() noexcept { SetMessageBoxSink(&ShowWindowsMessageBox); }

}  // namespace corvelanth::internal
