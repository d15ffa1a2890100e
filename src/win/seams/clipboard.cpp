#include "win/seams/clipboard.h"

#include "platform/clipboard/clipboard.h"

namespace tw::win {

std::optional<std::string> read_clipboard_text() {
  return platform::clipboard_text();
}

}  // namespace tw::win
