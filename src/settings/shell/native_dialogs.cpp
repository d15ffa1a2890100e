#include "settings/shell/native_dialogs.h"

#include <fmt/format.h>

#include "core/os/files/path_text.h"
#include "core/os/log/log.h"
#include "platform/child/child.h"
#include "platform/file_dialog/file_dialog.h"
#include "settings/shell/helper_programs.h"

namespace tw::settings {
namespace {

// Unowned: the page's window is the browser's, none of ours.
platform::FileDialogRequest system_dialog_request(const DialogRequest& request) {
  platform::FileDialogRequest out{.title = request.title, .file_name = request.file_name};
  switch (request.kind) {
    case DialogKind::kOpenFile:
      out.kind = platform::FileDialogKind::kOpen;
      break;
    case DialogKind::kSaveFile:
      out.kind = platform::FileDialogKind::kSave;
      break;
    case DialogKind::kFolder:
      out.kind = platform::FileDialogKind::kFolder;
      break;
  }
  for (const auto& [name, extensions] : request.filters) out.filters.push_back({name, extensions});
  return out;
}

}  // namespace

DialogRunner native_dialogs(const location::EnvLookup& env) {
  const auto zenity = find_on_path("zenity", env);
  if (!zenity) {
    return [](const DialogRequest& request) -> std::optional<std::filesystem::path> {
      auto chosen = platform::ask_file_dialog(system_dialog_request(request));
      if (!chosen) return std::nullopt;
      auto path = files::path_from_utf8(*chosen);
      if (!path) return std::nullopt;
      return *path;
    };
  }
  return [program = *zenity](const DialogRequest& request) -> std::optional<std::filesystem::path> {
    std::vector<std::string> argv = {program.string()};
    for (std::string& a : zenity_arguments(request)) argv.push_back(std::move(a));
    auto child = platform::spawn_child({.argv = std::move(argv), .capture_output = true});
    if (!child) {
      log_line(fmt::format("settings: the dialog did not open: {}", child.error().text()));
      return std::nullopt;
    }
    // Its output closes when it ends: the person's choice is in.
    const std::string output = (*child)->read_output();
    const auto ended = (*child)->wait_exit(std::chrono::milliseconds::max());
    return zenity_answer(ended ? ended->code : -1, output);
  };
}

}  // namespace tw::settings
