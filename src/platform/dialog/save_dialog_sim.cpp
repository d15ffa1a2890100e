/*
 * Answers without a dialog: logs the fields the request turns into and hands back the next queued
 * answer, under the state's lock.
 */
#include <mutex>
#include <utility>

#include "platform/detail/state.h"
#include "platform/dialog/save_dialog.h"

namespace tw::platform {

std::optional<std::string> ask_save_file(const SaveDialogRequest& request) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  s.logs.save_dialogs.push_back(save_dialog_fields(request));
  // An empty queue counts as cancelled, after the request was logged.
  if (s.save_dialog_answers.empty()) return std::nullopt;
  std::optional<std::string> answer = std::move(s.save_dialog_answers.front());
  s.save_dialog_answers.pop_front();
  return answer;
}

}  // namespace tw::platform
