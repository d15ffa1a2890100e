#include <mutex>
#include <utility>

#include "platform/detail/state.h"
#include "platform/file_dialog/file_dialog.h"

namespace tw::platform {
namespace {

// Logs what a dialog of either form was asked and takes the person's next
// answer; none queued: cancelled.
std::optional<std::string> answer(AskedFileDialog asked) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  s.logs.file_dialogs.push_back(std::move(asked));
  if (s.file_dialog_answers.empty()) return std::nullopt;
  std::optional<std::string> chosen = std::move(s.file_dialog_answers.front());
  s.file_dialog_answers.pop_front();
  return chosen;
}

}  // namespace

std::optional<std::string> ask_file_dialog(const FileDialogRequest& request) {
  return answer(file_dialog_fields(request));
}

std::optional<std::string> ask_save_file(const SaveDialogRequest& request) {
  return answer(save_dialog_fields(request));
}

}  // namespace tw::platform
