#include "platform/shell/shell_folder.h"

#include <mutex>

#include "platform/detail/state.h"

namespace tw::platform {

std::optional<std::string> shell_folder_path(Window top) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  for (const sim::ShellFolderWindow& w : s.shell_folders) {
    // Other tabs of the same window have hidden views.
    if (w.top == top && w.view_visible) return w.path;
  }
  return std::nullopt;
}

}  // namespace tw::platform
