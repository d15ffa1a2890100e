#include "win/tray/control_window.h"

#include <utility>

#include "platform/window/window.h"

namespace tw::win {
namespace {

// Engine-thread storage: the control window belongs to this thread.
struct ControlState {
  platform::Window window{};
  std::optional<std::filesystem::path> config_path;
};
thread_local ControlState t_control;

}  // namespace

// Until the tray lands: a hidden window of the class, no icon, no timers.
bool create_control_window(bool, std::string_view,
                           std::optional<std::filesystem::path> config_path) {
  t_control.config_path = std::move(config_path);
  auto made = platform::create_window(
      {.class_name = std::string(kControlWindowClass), .title = std::string(kControlWindowClass)});
  if (!made) return false;
  t_control.window = *made;
  return true;
}

void remove_tray_icon(bool) {}

std::optional<std::filesystem::path> stored_config_path() {
  return t_control.config_path;
}

platform::Window control_window() {
  return t_control.window;
}

void refresh_tray_icon() {}

}  // namespace tw::win
