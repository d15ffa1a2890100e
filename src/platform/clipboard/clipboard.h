// The clipboard's text and its sequence number, which changes with every
// new content. Other formats come with their first user.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tw::platform {

std::uint32_t clipboard_sequence_number();
// The clipboard's text; none when it holds no text.
std::optional<std::string> clipboard_text();
// Puts text on the clipboard, replacing what was there.
void set_clipboard_text(std::string_view text);

}  // namespace tw::platform
