// The digit filters' message box on Windows.
#ifndef CORVELANTH_COMPONENT_COM_MESSAGE_BOX_SINK_H_
#define CORVELANTH_COMPONENT_COM_MESSAGE_BOX_SINK_H_

#include <string_view>

namespace corvelanth::internal {

// Shows `text` in a modal message box with only an OK button, no icon and an
// empty caption, and returns when it is dismissed. A process without an
// interactive window station (a service) has nobody to dismiss a box: there
// the text goes to OutputDebugStringW. Allocates nothing, so it works when
// memory is exhausted, which is what brings the filters to show it; a text
// longer than 1023 UTF-16 code units is cut there.
void ShowWindowsMessageBox(std::string_view text) noexcept;

// Makes ShowWindowsMessageBox the sink of the calculator's message box.
void InstallMessageBoxSink() noexcept;

}  // namespace corvelanth::internal

#endif  // CORVELANTH_COMPONENT_COM_MESSAGE_BOX_SINK_H_
