#include "settings/shell/native_dialogs.h"

#include <fmt/format.h>

#include "core/os/log/log.h"
#include "platform/child/child.h"
#include "settings/shell/helper_programs.h"

namespace tw::settings {

DialogRunner native_dialogs(const location::EnvLookup& env) {
  const auto zenity = find_on_path("zenity", env);
  if (!zenity) {
    return [](const DialogRequest& request) -> std::optional<std::filesystem::path> {
      log_line(fmt::format("settings: no dialog program (zenity) is installed; \"{}\" is cancelled",
                           request.title));
      return std::nullopt;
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
