// The replaceable sink behind the filters' message box.
#include "base/message_box.h"

#include <atomic>
#include <cstdio>

#include "corvelanth/math_operator.h"

namespace corvelanth {
namespace {

// Messages go through one process-wide atomic function pointer, which starts out as a writer to
// standard error.
void WriteToStandardError(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

// Never null, since SetMessageBoxSink replaces null with the default, so ShowMessageBox calls it
// unchecked.
std::atomic<MessageBoxSink> installed_sink{&WriteToStandardError};

}  // namespace

MessageBoxSink SetMessageBoxSink(MessageBoxSink sink) noexcept {
  return installed_sink.exchange(sink ? sink : &WriteToStandardError);
}

namespace internal {

// An exception escaping the sink terminates the program, because this is noexcept.
void ShowMessageBox(std::string_view text) noexcept {
  installed_sink.load(std::memory_order_relaxed)(text);
}

}  // namespace internal
}  // namespace corvelanth
