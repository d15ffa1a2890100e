#include "platform/clipboard/clipboard.h"

#include "platform/detail/state.h"

namespace tw::platform {

std::uint32_t clipboard_sequence_number() {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  return s.clipboard_sequence;
}

std::optional<std::string> clipboard_text() {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  return s.clipboard_text;
}

void set_clipboard_text(std::string_view text) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  s.clipboard_text = std::string(text);
  ++s.clipboard_sequence;
  s.bump();
}

}  // namespace tw::platform
