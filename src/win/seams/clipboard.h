// The clipboard's text as the executor and the text injection read it;
// replaced by the clipboard readers of src/win/clipboard when they land.
// Until then the plain text as the system holds it.
#pragma once

#include <optional>
#include <string>

namespace tw::win {

// The clipboard's text; none when it holds none or cannot be read.
std::optional<std::string> read_clipboard_text();

}  // namespace tw::win
