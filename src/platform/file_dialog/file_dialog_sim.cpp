#include <mutex>
#include <utility>

#include "platform/detail/state.h"
#include "platform/file_dialog/file_dialog.h"

namespace tw::platform {

std::optional<std::string> ask_file_dialog(const FileDialogRequest& request) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  s.logs.file_dialogs.push_back(file_dialog_fields(request));
  if (s.file_dialog_answers.empty()) return std::nullopt;
  std::optional<std::string> answer = std::move(s.file_dialog_answers.front());
  s.file_dialog_answers.pop_front();
  return answer;
}

}  // namespace tw::platform
