/*
 * Plays the shell with a sim::Desktop whose simulation folder is a private temporary directory.
 * Menu choices and tray clicks are handed to it directly, so the menu's owner and the arrow count
 * have no effect.
 */
#include "platform/contract/support/shell_desktop.h"
#include "platform/sim/desktop.h"
#include "support/temp_dir.h"

namespace tw::platform::contract {

struct ShellDesktop::Impl {
  tw::testing::TempDir folder;
  tw::testing::TempDir channel;
  // Declared last so that it is destroyed first, while the folder given to it still exists.
  sim::Desktop sim;
  Impl() { sim.set_simulation_folder(folder.path()); }
};

ShellDesktop::ShellDesktop() : impl_(std::make_unique<Impl>()) {}
ShellDesktop::~ShellDesktop() = default;

std::optional<std::string> ShellDesktop::shell_missing() const {
  return std::nullopt;
}

void ShellDesktop::pick_in_next_menu(Window, std::uint32_t id, int) {
  // A choice of nothing dismisses the menu.
  impl_->sim.choose_in_menu(sim::MenuChoice{id});
}

Result<void> ShellDesktop::click_tray_icon(Window window, std::uint32_t id) {
  // A failed press is returned as it is, and no release follows it.
  if (auto down = impl_->sim.tray_event(window, id, kWmLButtonDown); !down) return down;
  return impl_->sim.tray_event(window, id, kWmLButtonUp);
}

std::filesystem::path ShellDesktop::bridge_folder() const {
  return impl_->channel.path();
}

}  // namespace tw::platform::contract
