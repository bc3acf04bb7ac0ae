// The message box of the digit filters.
#ifndef CORVELANTH_BASE_MESSAGE_BOX_H_
#define CORVELANTH_BASE_MESSAGE_BOX_H_

#include <string_view>

namespace corvelanth::internal {

// Shows `text` through the installed sink and returns when it is dismissed.
void ShowMessageBox(std::string_view text) noexcept;

}  // namespace corvelanth::internal

#endif  // CORVELANTH_BASE_MESSAGE_BOX_H_
